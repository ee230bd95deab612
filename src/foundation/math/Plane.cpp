/*
 * Builds planes with d = -(normal . p): unit normal (0, 1, 0) through height 5 gives d = -5.
 */
#include "foundation/math/Plane.h"

namespace Tarv {

namespace {

Plane PlaneThrough(const Vector3& unitNormal, const Vector3& p)
{
    return {unitNormal.x, unitNormal.y, unitNormal.z, -Dot(unitNormal, p)};
}

} // namespace

Plane PlaneFromNormalAndPoint(const Vector3& normal, const Vector3& p)
{
    return PlaneThrough(NormalizedVector3(normal), p);
}

Plane PlaneFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    // Points (0, 0, 0), (1, 0, 0), (0, 1, 0) give normal (0, 0, -1); swapping p1 and p2 flips it.
    return PlaneThrough(NormalizedVector3(Cross(p2 - p0, p1 - p0)), p0);
}

} // namespace Tarv
