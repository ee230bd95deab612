/*
 * Keeps galaxy positions split into integer sectors and a float remainder, and measures between
 * them. Moves add to the float part and then normalise, which carries whole sectors into the
 * indices. Offsets come in two kinds: one subtracts the sectors as integers first, the other
 * rounds each absolute coordinate to float and is used by the sphere tests.
 */
#include "foundation/space/GalaxyPosition.h"

#include "archive/Archive.h"
#include "foundation/CheckSum.h"
#include "foundation/math/FloatMath.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyPosition)

namespace {

constexpr double kSectorSizeDouble = 100000.0;

// Products in double, results stored as float: the whole-sector shift is
// exact, only the final store rounds.
void NormalizeAxis(float& local, int32_t& sector)
{
    int32_t sectors = 0;
    if (local < 0.0f) {
        // Truncation rounds toward zero, so one sector is taken off first to land at or above 0.
        // For local -30000, below is -130000 and sectors is -1, leaving 70000 one sector down.
        const float below = local - kSectorSize;
        sectors = TruncateToInt(below / kSectorSize);
    } else if (local > kSectorSize) {
        // A local of exactly 100000 stays as it is. Rounding can produce it: -0.001 moves up to
        // 99999.999, which as a float is 100000.
        sectors = TruncateToInt(local / kSectorSize);
    } else {
        return;
    }
    sector = WrappingAdd(sector, sectors);
    local = static_cast<float>(static_cast<double>(local) - static_cast<double>(sectors) * kSectorSizeDouble);
}

// The sector difference is taken as an integer before the float parts join.
float AxisOffset(int32_t sector, float local, int32_t otherSector, float otherLocal)
{
    // Widened to 64 bits, since two int32 indices can differ by more than an int32 holds. Sector 3
    // at 10 against sector 2 at 99990 gives 100010 - 99990 = 20.
    const auto difference = static_cast<double>(static_cast<int64_t>(sector) - otherSector);
    const auto near = static_cast<float>(difference * kSectorSizeDouble + static_cast<double>(local));
    return near - otherLocal;
}

float Absolute(int32_t sector, float local)
{
    // The float result gets coarse with distance: around sector 1000 neighbouring values are 8
    // units apart.
    return static_cast<float>(static_cast<double>(sector) * kSectorSizeDouble + static_cast<double>(local));
}

// (d - t1 u) + t u, each sum of a product rounded to float once.
float InterpolateAxis(float offset, float t0, float t1, float t)
{
    // t0 and t1 must differ, or this divides by zero. With offset 100, t0 = 2, t1 = 4 and t = 3,
    // perUnit is 50, start is -100 and the result is 50.
    const float perUnit = offset / (t1 - t0);
    const auto start = static_cast<float>(static_cast<double>(offset) - static_cast<double>(t1) * static_cast<double>(perUnit));
    return static_cast<float>(static_cast<double>(start) + static_cast<double>(t) * static_cast<double>(perUnit));
}

} // namespace

void GalaxyPosition::Normalize()
{
    NormalizeAxis(local.x, sectorX);
    NormalizeAxis(local.y, sectorY);
    NormalizeAxis(local.z, sectorZ);
}

void GalaxyPosition::Add(const Vector3& v)
{
    local += v;
    Normalize();
}

GalaxyPosition GalaxyPosition::Offset(const Vector3& v) const
{
    GalaxyPosition moved = *this;
    moved.Add(v);
    return moved;
}

bool GalaxyPosition::operator==(const GalaxyPosition& other) const
{
    // Compares the stored parts exactly, so local 100000 in one sector differs from local 0 in the
    // next, though both are the same point.
    return SameSector(other) && local == other.local;
}

Vector3 GalaxyPosition::GetOffsetAcrossSectors(const GalaxyPosition& other) const
{
    return {AxisOffset(sectorX, local.x, other.sectorX, other.local.x),
            AxisOffset(sectorY, local.y, other.sectorY, other.local.y),
            AxisOffset(sectorZ, local.z, other.sectorZ, other.local.z)};
}

Vector3 GalaxyPosition::GetOffsetToByAbsolute(const GalaxyPosition& other) const
{
    if (SameSector(other))
        return local - other.local;
    return {Absolute(sectorX, local.x) - Absolute(other.sectorX, other.local.x),
            Absolute(sectorY, local.y) - Absolute(other.sectorY, other.local.y),
            Absolute(sectorZ, local.z) - Absolute(other.sectorZ, other.local.z)};
}

GalaxyPosition GalaxyPosition::Interpolate(const GalaxyPosition& p0, float t0, const GalaxyPosition& p1, float t1,
                                           float t)
{
    const Vector3 d = p1.GetOffsetTo(p0);
    const Vector3 along = {InterpolateAxis(d.x, t0, t1, t), InterpolateAxis(d.y, t0, t1, t),
                           InterpolateAxis(d.z, t0, t1, t)};
    // Starts in p0's sector, where the local part may run far past the edge until Normalize
    // carries it over. A t outside t0 to t1 extrapolates.
    GalaxyPosition result = p0;
    result.local = along + p0.local;
    result.Normalize();
    return result;
}

bool GalaxySpheresIntersect(const GalaxySphere& a, const GalaxySphere& b, Vector3& offset, float& distanceSquared)
{
    // Both outputs are written even when the spheres do not meet.
    offset = a.position.GetOffsetToByAbsolute(b.position);
    distanceSquared = LengthSquared(offset);
    const float reach = a.radius + b.radius;
    return distanceSquared <= reach * reach;
}

bool GalaxySphereContains(const GalaxySphere& sphere, const GalaxyPosition& position)
{
    return LengthSquared(position.GetOffsetToByAbsolute(sphere.position)) - sphere.radius * sphere.radius <= 0.0f;
}

} // namespace Tarv
