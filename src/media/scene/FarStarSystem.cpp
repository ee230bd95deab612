/*
 * Turns the numbers of a data file into points along rotated spiral arms and deals them at random
 * into fixed-size sets. Load fills info first and then has Generate work from it. Generate only
 * appends, so Reload has to empty the sets before loading again.
 */
#include "media/scene/FarStarSystem.h"

#include "foundation/math/FloatMath.h"
#include "media/scene/SceneDataFile.h"

#include <algorithm>

namespace Tarv {

void FarStarSystem::ArchiveInfo::Read(Archive& archive)
{
    archive.ReadInt(u"numArms", numArms);
    archive.ReadInt(u"numPointsOnArm", numPointsOnArm);
    archive.ReadFloat(u"deltaAngle", deltaAngle);
    archive.ReadFloat(u"deltaAngleMult", deltaAngleMult);
    archive.ReadFloat(u"deltaDist", deltaDist);
    archive.ReadFloat(u"deltaDistMult", deltaDistMult);
    archive.ReadFloat(u"randomDist", randomDist);
    archive.ReadFloat(u"maxPointWidth", maxPointWidth);
    archive.ReadFloat(u"minPointWidth", minPointWidth);
    archive.ReadFloat(u"starPseudoCameraSpaceMultiplier", starPseudoCameraSpaceMultiplier);
    archive.ReadFloat(u"planetPseudoCameraSpaceMultiplier", planetPseudoCameraSpaceMultiplier);
    archive.ReadFloat(u"starCoronaWidth", starCoronaWidth);
    archive.ReadFloat(u"starIconWidth", starIconWidth);
}

bool FarStarSystem::Load(RandomStream& random)
{
    if (!ReadSceneDataFile(kFileName, [this](Archive& archive) { info.Read(archive); }))
        return false;
    Generate(random);
    return true;
}

void FarStarSystem::Reload(RandomStream& random)
{
    for (PointVector& set : sets)
        set.Clear();
    Load(random);
}

void FarStarSystem::Generate(RandomStream& random)
{
    const ArchiveInfo& a = info;
    // The counts are the file's: generation ends once the three sets are
    // full, as nothing more could be kept.
    if (a.numPointsOnArm <= 0)
        return;
    for (int32_t arm = 0; arm < a.numArms && !AllFull(); ++arm) {
        const float theta = static_cast<float>(arm) / static_cast<float>(a.numArms) * kTwoPi;
        const float cosTheta = Cos(theta);
        const float sinTheta = Sin(theta);
        float dist = 0.0f;
        float angle = 0.0f;
        for (int32_t p = 0; p < a.numPointsOnArm && !AllFull(); ++p) {
            // The step is added before the factor is applied, so the first point is already off
            // the centre: with deltaDist 2 and deltaDistMult 1.5 the distances run 3, 7.5, 14.25.
            dist = (dist + a.deltaDist) * a.deltaDistMult;
            angle = (angle + a.deltaAngle) * a.deltaAngleMult;
            float jitter[3];
            for (float& j : jitter)
                j = -a.randomDist + random.NextFloat() * (2.0f * a.randomDist);
            const float x = Cos(angle) * dist + jitter[0];
            const float y = jitter[1];
            const float z = Sin(angle) * dist + jitter[2];
            Point point;
            // Turns the arm about the y axis by theta. With four arms, arm 1 has cosine 0 and sine
            // 1, so (x, y, z) becomes (z, y, -x).
            point.position = {x * cosTheta + z * sinTheta, y, -x * sinTheta + z * cosTheta};
            // The width starts at the maximum and stops one step short of the minimum: with 10
            // points the last is 0.9 of the way.
            point.width = a.maxPointWidth + (a.minPointWidth - a.maxPointWidth) *
                                                (static_cast<float>(p) / static_cast<float>(a.numPointsOnArm));
            // The minimum keeps a random value of exactly 1 from giving index 3. A point dealt to
            // a full set is dropped, not moved to another.
            const int32_t k = std::min(TruncateToInt(random.NextFloat() * 3.0f), kSetCount - 1);
            if (!sets[k].IsFull())
                sets[k].PushBack(point);
        }
    }
}

bool FarStarSystem::AllFull() const
{
    return std::all_of(sets.begin(), sets.end(), [](const PointVector& set) { return set.IsFull(); });
}

} // namespace Tarv
