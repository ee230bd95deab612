/*
 * Turns named templates into sprite clouds around a planet and draws them. BuildDustClouds empties
 * the planet's list, finds the template and hands its clumps to BuildClump, which shares the
 * list's clouds by texture name and fills them with particles. The particles live in this
 * definition's pool and the textures are held through the texture system, so a list has to be
 * cleared here before it is dropped. Load and InitPool come before the first build: without them
 * there is no template to find and no particle to place.
 */
#include "media/scene/DustCloudsDef.h"

#include "foundation/ErrorReport.h"
#include "foundation/math/CoreMath.h"
#include "foundation/math/FloatMath.h"
#include "media/render/Billboard.h"
#include "media/render/FileTexture.h"
#include "media/render/Prim3D.h"
#include "media/render/TextureSystem.h"
#include "media/scene/NamedRecords.h"
#include "media/scene/SceneCamera.h"
#include "media/scene/SceneDataFile.h"
#include "media/scene/SceneEffects.h"
#include "media/scene/SceneEntityCallback.h"
#include "media/scene/SkyboxRenderer.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(DustCloudTextureGroup)
TARV_ARCHIVED_RECORD_MADE_HERE(DustCloudTemplate)

namespace {

// Four clouds of 200 particles make 800, the bound BuildClump puts on the counts it reads from
// data.
constexpr int32_t kMostParticlesPerPlanet = DustCloudList::kMaxClouds * DustCloud::kMaxParticles;

// 1 at nearFade, 0 at farFade, kept in [0, 1].
float FadeAlpha(float distance, float nearFade, float farFade)
{
    // Equal distances leave no span to interpolate over, so the fade becomes a step: full alpha up
    // to and including that distance, none beyond it.
    if (farFade == nearFade)
        return distance > nearFade ? 0.0f : 1.0f;
    return Clamp(RemapClamped(1.0f, nearFade, 0.0f, farFade, distance), 0.0f, 1.0f);
}

} // namespace

DustCloudsDef::~DustCloudsDef() = default;

DustCloudsDef& GetDustCloudsDef()
{
    // Made on the first call and destroyed at program exit together with its pool.
    static DustCloudsDef definition;
    return definition;
}

bool DustCloudsDef::Load()
{
    // Clouds already built are not touched: they keep their own copy of the texture name and no
    // pointer into the templates, so new data shows only after the next BuildDustClouds.
    return ReadSceneDataFile(kFileName, [this](Archive& archive) {
        FieldReader fields(archive);
        fields(u"fullVisibilityDistance", fullVisibilityDistance);
        fields(u"fullAlphaDistance", fullAlphaDistance);
        fields(u"textureGroupCount", u"textureGroup", textureGroups);
        fields(u"templateCount", u"template", templates);
    });
}

void DustCloudsDef::InitPool(int32_t capacity)
{
    pool_.Init(capacity);
}

// Null when no template has the name. The result points into the templates, so it should not be
// kept across a Load.
const DustCloudTemplate* DustCloudsDef::FindDustCloudTemplate(std::u16string_view name) const
{
    return FindRecordByName(templates, name);
}

const DustCloudTextureGroup* DustCloudsDef::FindDustCloudTextureGroup(std::u16string_view name) const
{
    return FindRecordByName(textureGroups, name);
}

// Leaves the cloud as if new, so clearing it again does not release the same texture or destroy
// the same particles twice. The list's count is left to the caller.
void DustCloudsDef::ClearDustCloud(DustCloud& cloud)
{
    GetTextureSystem().ReleaseFileTexture(cloud.texture);
    cloud.texture = nullptr;
    cloud.textureName = FixedString<256>();
    // The cloud holds the pointers to its particles, so they go back to the pool before the vector
    // is emptied.
    for (DustParticle* particle : cloud.particles)
        pool_.Destroy(particle);
    cloud.particles.Clear();
}

void DustCloudsDef::ClearDustClouds(DustCloudList& list)
{
    // Goes over the whole array, not just the first count clouds; unused ones have a null texture
    // and no particles.
    for (DustCloud& cloud : list.clouds)
        ClearDustCloud(cloud);
    list.count = 0;
}

void DustCloudsDef::BuildDustClouds(DustCloudList& list, RandomStream& random, std::u16string_view templateName,
                                    const Entity& planet)
{
    // Clearing comes before the lookup, so an unknown template name leaves the planet without
    // clouds rather than with its old ones.
    ClearDustClouds(list);
    const DustCloudTemplate* found = FindDustCloudTemplate(templateName);
    if (!found) {
        ReportError(u"DustCloud Template not found: %s\n", templateName);
        return;
    }
    const SceneEntityCallback& entities = GetSceneEntities();
    const float radius = entities.GetRadius(planet);
    const float distanceScale = entities.GetOrbitBody(planet).distanceScale;
    for (const DustCloudClumpTemplate& clump : found->clumps) {
        const DustCloudTextureGroup* group = FindDustCloudTextureGroup(clump.textureGroupName.View());
        if (!group) {
            ReportError(u"DustCloud TextureGroup not found: %s\n", clump.textureGroupName.View());
            // A missing group loses just this clump. Its random values are not drawn, so the
            // clumps after it come out differently than with the group present.
            continue;
        }
        BuildClump(clump, *group, list, random, radius, distanceScale);
    }
}

// First maps the group's textures to clouds, then scatters the particles at random over those
// clouds. Clumps of one template add to the same list, so a later clump can find its textures, and
// part of the room, already taken.
void DustCloudsDef::BuildClump(const DustCloudClumpTemplate& clump, const DustCloudTextureGroup& group,
                               DustCloudList& list, RandomStream& random, float radius, float distanceScale)
{
    // The clouds this clump's particles go to, one entry per texture name.
    FixedVector<int32_t, DustCloudList::kMaxClouds> slots;
    for (const FixedString<256>& name : group.textureNames) {
        int32_t cloud = 0;
        while (cloud < list.count && !(list.clouds[cloud].textureName == name.View()))
            ++cloud;
        if (cloud == list.count) {
            // With four clouds in use a new texture gets none, but the loop goes on because a
            // later name may match a cloud that exists.
            if (list.count == DustCloudList::kMaxClouds)
                continue;
            DustCloud& made = list.clouds[list.count++];
            made.textureName = name;
            made.texture = GetTextureSystem().AcquireTexture(true, name.View(), -1);
        }
        // A name repeated in the group takes another entry, which makes its cloud that much
        // likelier to be picked below.
        if (!slots.PushBack(cloud)) {
            ReportError(u"DustCloud TextureGroup %s exceeds the maximum allowed. %d requested but only %d allowed.\n",
                        group.name.View(), group.textureNames.Count(), DustCloudList::kMaxClouds);
            break;
        }
    }
    if (slots.Count() == 0)
        return;

    // The data gives distances beyond the surface in units of the planet's distance scale: a
    // minimum of 2 with scale 1000 and radius 500 starts at 2500 from the centre.
    const float nearDistance = clump.minDistance * distanceScale + radius;
    const float farDistance = clump.maxDistance * distanceScale + radius;
    // The counts are the data file's: neither an instance nor the clump as
    // a whole can place more particles than a planet's clouds hold, so
    // neither loop runs past that.
    const int32_t instances = std::min(clump.instanceCount, kMostParticlesPerPlanet);
    // Widened to 64 bits so that extreme counts cannot overflow. The 1 makes the maximum
    // reachable: 5 to 10 gives a range of 6, and a draw of 0.5 gives 3 + 5 = 8 particles.
    const float range = static_cast<float>(int64_t{clump.maxParticles} - clump.minParticles + 1);
    for (int32_t instance = 0; instance < instances; ++instance) {
        const float centreDistance = nearDistance + random.NextFloat() * (farDistance - nearDistance);
        const Vector3 centre = random.GetRandomUnitVector() * centreDistance;
        int64_t particles = int64_t{TruncateToInt(random.NextFloat() * range)} + clump.minParticles;
        particles = std::min<int64_t>({particles, clump.maxParticles, kMostParticlesPerPlanet});
        for (int64_t p = 0; p < particles; ++p) {
            // The distance is drawn evenly along a random direction, so particles lie denser
            // towards the clump's centre.
            const float offsetDistance = random.NextFloat() * clump.radius;
            const Vector3 position = centre + random.GetRandomUnitVector() * offsetDistance;
            const float size =
                clump.minParticleWidth + random.NextFloat() * (clump.maxParticleWidth - clump.minParticleWidth);
            const auto rotation = static_cast<float>(random.NextFloat() * kTwoPiDouble);
            DustCloud& cloud = list.clouds[slots[random.RandomIndex(slots.Count())]];
            // Tested after the draws, so a full cloud does not shift the random values of later
            // particles. Moving it up would change the layout a given stream produces.
            if (cloud.particles.IsFull())
                continue;
            // Create gives null once the pool is used up, and the particle is then dropped.
            // PushBack has room, as the cloud was just found not full.
            if (DustParticle* made = pool_.Create(DustParticle{position, size, rotation}))
                cloud.particles.PushBack(made);
        }
    }
}

void DustCloudsDef::DrawDustClouds(const Entity& planet, const DustCloudList& list, const SceneCamera& camera) const
{
    const SceneEntityCallback& entities = GetSceneEntities();
    const GalaxyPosition position = entities.GetBasis(planet).position;
    const float distance = Vector3Length(camera.position.GetOffsetTo(position));
    const float radius = entities.GetRadius(planet);
    const float distanceScale = entities.GetOrbitBody(planet).distanceScale;
    const float nearFade = fullVisibilityDistance * distanceScale + radius;
    const float farFade = fullAlphaDistance * distanceScale + radius;
    Color colour = GetSkyboxRenderer().GetDustCloudColor();
    // Replaces just the alpha; the skybox's tint stays. The planet's radius is part of both
    // limits, so the fade is measured from the surface.
    colour.alpha = FadeAlpha(distance, nearFade, farFade);

    // Planet centre relative to the camera, the space the quads are drawn in; the particles'
    // offsets are added to it.
    const Vector3 centre = position.GetOffsetTo(camera.position);
    const BillboardAxes cameraAxes = GetBasisBillboardAxes(camera.orientation);
    const BillboardExtents centred = GetBillboardAnchorExtents(0);
    Prim3D& prim3D = GetPrim3D();
    for (int32_t c = 0; c < list.count; ++c) {
        const DustCloud& cloud = list.clouds[c];
        prim3D.Start(kEffectParticleAdditive, Prim3D::kBatchTriangles, cloud.texture);
        for (const DustParticle* particle : cloud.particles) {
            BillboardAxes axes;
            // Starts from the shared camera axes for each particle, so one sprite's rotation does
            // not carry over to the next.
            RotateBillboardAxes(cameraAxes, camera.orientation, particle->rotation, axes);
            DrawBillboardQuad(colour, ComputeBillboardCorners(axes, centred, particle->size, particle->size),
                              centre + particle->offset);
        }
        prim3D.Stop();
    }
}

} // namespace Tarv
