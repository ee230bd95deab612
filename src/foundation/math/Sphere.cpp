/*
 * Builds bounding spheres and tests spheres and capsules for overlap, with touching counted as
 * overlap. The capsule test first tries a sphere around the whole capsule, then measures the exact
 * distance to its segment.
 */
#include "foundation/math/Sphere.h"

#include "archive/Archive.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(Sphere)

Sphere BoundingSphereOfBox(const Vector3& min, const Vector3& max)
{
    // The corners may come in any order, as a capsule's ends do: the midpoint and |half| stay the
    // same. A half of (1, 2, 2) gives radius 3.
    const Vector3 half = (max - min) * 0.5f;
    return Sphere(min + half, Vector3Length(half));
}

bool SpheresIntersect(const Sphere& s1, const Sphere& s2, float& distanceSquared)
{
    distanceSquared = LengthSquared(s2.position - s1.position);
    const float reach = s1.radius + s2.radius;
    return reach * reach >= distanceSquared;
}

float DistanceToSegment(const Vector3& a, const Vector3& b, const Vector3& p)
{
    return Vector3Length(p - ClosestPointOnSegment(p, a, b));
}

bool CapsuleIntersectsSphere(const Capsule& capsule, const Sphere& sphere)
{
    // The quick rejection must cover the capsule's radius too, or spheres
    // touching its rounded ends would be missed.
    Sphere bound = BoundingSphereOfBox(capsule.a, capsule.b);
    bound.radius = bound.radius + capsule.radius;
    float distanceSquared = 0.0f;
    if (!SpheresIntersect(sphere, bound, distanceSquared))
        return false;
    return DistanceToSegment(capsule.a, capsule.b, sphere.position) <= sphere.radius + capsule.radius;
}

} // namespace Tarv
