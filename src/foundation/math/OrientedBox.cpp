#include "foundation/math/OrientedBox.h"

#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

namespace {

float ProjectedRadius(const OrientedBox& box, const Vector3& axis)
{
    return AbsFloat(Dot(box.axis[0], axis)) * box.halfExtent[0] + AbsFloat(Dot(box.axis[1], axis)) * box.halfExtent[1] +
           AbsFloat(Dot(box.axis[2], axis)) * box.halfExtent[2];
}

// False when the axis separates the boxes; otherwise lowers smallest to
// the overlap along it.
bool OverlapAlong(const OrientedBox& a, const OrientedBox& b, const Vector3& offset, const Vector3& axis,
                  float& smallest)
{
    const float gap = AbsFloat(Dot(offset, axis)) - (ProjectedRadius(a, axis) + ProjectedRadius(b, axis));
    if (gap >= 0.0f)
        return false;
    smallest = Min(smallest, AbsFloat(gap));
    return true;
}

} // namespace

bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream, Vector3& direction,
                    float& depth)
{
    const Vector3 offset = a.centre - b.centre;
    if (Vector3Length(offset) <= 1.0f) {
        direction = simulationStream.NextFloat() > 0.5f ? a.axis[0] : -a.axis[0];
        depth = std::max(b.halfExtent[0], a.halfExtent[0]);
        return true;
    }
    float smallest = kLargestFloat;
    for (const Vector3& axis : b.axis) {
        if (!OverlapAlong(a, b, offset, axis, smallest))
            return false;
    }
    for (const Vector3& axis : a.axis) {
        if (!OverlapAlong(a, b, offset, axis, smallest))
            return false;
    }
    for (const Vector3& bAxis : b.axis) {
        for (const Vector3& aAxis : a.axis) {
            const Vector3 axis = Cross(bAxis, aAxis);
            // Nearly parallel edges give no reliable separating axis.
            if (!(AbsFloat(LengthSquared(axis) - 1.0f) < 0.1f))
                continue;
            if (!OverlapAlong(a, b, offset, axis, smallest))
                return false;
        }
    }
    depth = smallest;
    direction = NormalizedVector3(offset) * smallest;
    return true;
}

} // namespace Tarv
