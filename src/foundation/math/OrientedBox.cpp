#include "foundation/math/OrientedBox.h"

#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

namespace {

// The radius from the absolute cosines of the box's axes with the axis
// projected on, in axis order.
float RadiusFrom(const float (&cosines)[3], const float (&halfExtent)[3])
{
    return cosines[0] * halfExtent[0] + cosines[1] * halfExtent[1] + cosines[2] * halfExtent[2];
}

float ProjectedRadius(const OrientedBox& box, const Vector3& axis)
{
    const float cosines[3] = {AbsFloat(Dot(box.axis[0], axis)), AbsFloat(Dot(box.axis[1], axis)),
                              AbsFloat(Dot(box.axis[2], axis))};
    return RadiusFrom(cosines, box.halfExtent);
}

// False when the gap along an axis, its projected radii given, separates
// the boxes; otherwise lowers smallest to the overlap along it.
bool OverlapWith(const Vector3& offset, const Vector3& axis, float aRadius, float bRadius, float& smallest)
{
    const float gap = AbsFloat(Dot(offset, axis)) - (aRadius + bRadius);
    if (gap >= 0.0f)
        return false;
    smallest = Min(smallest, AbsFloat(gap));
    return true;
}

bool OverlapAlong(const OrientedBox& a, const OrientedBox& b, const Vector3& offset, const Vector3& axis,
                  float& smallest)
{
    return OverlapWith(offset, axis, ProjectedRadius(a, axis), ProjectedRadius(b, axis), smallest);
}

} // namespace

BoxOwnRadii OwnRadiiOf(const OrientedBox& box)
{
    BoxOwnRadii radii;
    for (int32_t i = 0; i < 3; ++i)
        radii.along[i] = ProjectedRadius(box, box.axis[i]);
    return radii;
}

bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream, Vector3& direction,
                    float& depth)
{
    return BoxesIntersect(a, OwnRadiiOf(a), b, OwnRadiiOf(b), simulationStream, direction, depth);
}

bool BoxesIntersect(const OrientedBox& a, const BoxOwnRadii& aRadii, const OrientedBox& b, const BoxOwnRadii& bRadii,
                    RandomStream& simulationStream, Vector3& direction, float& depth)
{
    const Vector3 offset = a.centre - b.centre;
    if (Vector3Length(offset) <= 1.0f) {
        direction = simulationStream.NextFloat() > 0.5f ? a.axis[0] : -a.axis[0];
        depth = std::max(b.halfExtent[0], a.halfExtent[0]);
        return true;
    }
    float smallest = kLargestFloat;
    // cosine[i][j]: |a's axis i . b's axis j|, the same product either way
    // round, so each face axis reads those of the other box from here.
    float cosine[3][3];
    for (int32_t j = 0; j < 3; ++j) {
        const float column[3] = {AbsFloat(Dot(a.axis[0], b.axis[j])), AbsFloat(Dot(a.axis[1], b.axis[j])),
                                 AbsFloat(Dot(a.axis[2], b.axis[j]))};
        for (int32_t i = 0; i < 3; ++i)
            cosine[i][j] = column[i];
        if (!OverlapWith(offset, b.axis[j], RadiusFrom(column, a.halfExtent), bRadii.along[j], smallest))
            return false;
    }
    for (int32_t i = 0; i < 3; ++i) {
        if (!OverlapWith(offset, a.axis[i], aRadii.along[i], RadiusFrom(cosine[i], b.halfExtent), smallest))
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
