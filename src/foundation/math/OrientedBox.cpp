#include "foundation/math/OrientedBox.h"

#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tarv {

namespace {

// |x| with its sign bit cleared (one mask), where AbsFloat compares and
// branches. They differ only on a negative zero (AbsFloat keeps it) and
// on a not-a-number's sign. Neither shows here: a zero's sign changes no
// product, sum or comparison the test makes except a zero sum's own sign,
// which is only compared; a gap that is not a number compares false both
// ways round, so it neither separates nor lowers the smallest overlap; and
// the depth and direction are taken only from gaps below zero.
float Magnitude(float x)
{
    return std::fabs(x);
}

// Three axes side by side, one a lane (the fourth idle): a lane's product
// or sum is that of its floats alone, to the bit, as nothing is
// contracted or reordered, so each lane holds what the axis's test works
// out alone.
using Lanes = float __attribute__((vector_size(16)));
using LaneMask = int32_t __attribute__((vector_size(16)));

// Magnitude in each lane.
Lanes AbsLanes(Lanes v)
{
    return std::bit_cast<Lanes>(std::bit_cast<LaneMask>(v) & std::numeric_limits<int32_t>::max());
}

// The float in every lane.
Lanes Every(float x)
{
    return Lanes{x, x, x, x};
}

// The box's axes side by side, lane i holding axis i's components (the
// fourth lane idle at 0).
void SideBySide(const OrientedBox& box, Lanes (&sides)[3])
{
    sides[0] = Lanes{box.axis[0].x, box.axis[1].x, box.axis[2].x, 0.0f};
    sides[1] = Lanes{box.axis[0].y, box.axis[1].y, box.axis[2].y, 0.0f};
    sides[2] = Lanes{box.axis[0].z, box.axis[1].z, box.axis[2].z, 0.0f};
}

// A box's axes' components and half extents, each in every lane, and
// its axes side by side: set out once for the nine cross axes.
struct LanesOf {
    explicit LanesOf(const OrientedBox& box)
    {
        for (int32_t k = 0; k < 3; ++k) {
            axis[k][0] = Every(box.axis[k].x);
            axis[k][1] = Every(box.axis[k].y);
            axis[k][2] = Every(box.axis[k].z);
            halfExtent[k] = Every(box.halfExtent[k]);
        }
        SideBySide(box, sideBySide);
    }

    Lanes axis[3][3];
    Lanes halfExtent[3];
    Lanes sideBySide[3];
};

// Dot(v, axis) for the axis of each lane, as Dot sums it, v's components
// given in every lane.
Lanes DotLanes(const Lanes (&v)[3], const Lanes& x, const Lanes& y, const Lanes& z)
{
    return v[0] * x + v[1] * y + v[2] * z;
}

// ProjectedRadius of the box along the axis of each lane. Inline: a call
// passes its lanes through memory.
[[gnu::always_inline]] inline Lanes ProjectedRadii(const LanesOf& box, const Lanes& x, const Lanes& y, const Lanes& z)
{
    return AbsLanes(DotLanes(box.axis[0], x, y, z)) * box.halfExtent[0] +
           AbsLanes(DotLanes(box.axis[1], x, y, z)) * box.halfExtent[1] +
           AbsLanes(DotLanes(box.axis[2], x, y, z)) * box.halfExtent[2];
}

// The tests along Cross(b's axis j, a's axis i), i from 0 to 2, each
// skipped for nearly parallel edges: false when one separates the boxes,
// otherwise smallest lowered to their overlaps in axis order.
bool OverlapAlongCrossAxes(const LanesOf& a, const LanesOf& b, int32_t j, const Lanes (&offset)[3], float& smallest)
{
    const Lanes* const bAxis = b.axis[j];
    const Lanes* const aAxes = a.sideBySide;
    // Cross(bAxis, aAxis), term by term as Cross writes it.
    const Lanes x = bAxis[1] * aAxes[2] - bAxis[2] * aAxes[1];
    const Lanes y = bAxis[2] * aAxes[0] - aAxes[2] * bAxis[0];
    const Lanes z = aAxes[1] * bAxis[0] - bAxis[1] * aAxes[0];
    // Nearly parallel edges give no reliable separating axis; the idle
    // lane's axis is zero, so it is never tested.
    const LaneMask tested = AbsLanes(x * x + y * y + z * z - 1.0f) < 0.1f;
    if (!(tested[0] || tested[1] || tested[2]))
        return true;
    const Lanes gap = AbsLanes(DotLanes(offset, x, y, z)) - (ProjectedRadii(a, x, y, z) + ProjectedRadii(b, x, y, z));
    for (int32_t lane = 0; lane < 3; ++lane) {
        if (!tested[lane])
            continue;
        if (gap[lane] >= 0.0f)
            return false;
        smallest = Min(smallest, Magnitude(gap[lane]));
    }
    return true;
}

// The gaps along the axes of the three lanes, in lane order: false when
// one separates the boxes (not below 0), otherwise smallest lowered to
// each overlap in turn.
bool OverlapWithLanes(const Lanes& gap, float& smallest)
{
    for (int32_t lane = 0; lane < 3; ++lane) {
        if (gap[lane] >= 0.0f)
            return false;
        smallest = Min(smallest, Magnitude(gap[lane]));
    }
    return true;
}

// The tests along b's three axes, then a's, each axis's gap worked out
// in a lane of its own with the products and sums Dot and a radius's sum
// make, in their order. cosine[i] lane j (a's axis i with b's axis j)
// gives the radius of a along b's axes; the same products with the lanes
// the other way round give that of b along a's.
bool OverlapAlongFaceAxes(const Lanes (&offset)[3], const OrientedBox& a, const BoxOwnRadii& aRadii,
                          const OrientedBox& b, const BoxOwnRadii& bRadii, float& smallest)
{
    Lanes bAxes[3];
    SideBySide(b, bAxes);
    Lanes cosine[3];
    for (int32_t i = 0; i < 3; ++i) {
        cosine[i] = AbsLanes(Every(a.axis[i].x) * bAxes[0] + Every(a.axis[i].y) * bAxes[1] +
                             Every(a.axis[i].z) * bAxes[2]);
    }
    const Lanes aAlongB = cosine[0] * Every(a.halfExtent[0]) + cosine[1] * Every(a.halfExtent[1]) +
                          cosine[2] * Every(a.halfExtent[2]);
    const Lanes bOwn{bRadii.along[0], bRadii.along[1], bRadii.along[2], 0.0f};
    if (!OverlapWithLanes(AbsLanes(DotLanes(offset, bAxes[0], bAxes[1], bAxes[2])) - (aAlongB + bOwn), smallest))
        return false;
    Lanes aAxes[3];
    SideBySide(a, aAxes);
    Lanes transposed[3];
    for (int32_t j = 0; j < 3; ++j) {
        transposed[j] = AbsLanes(aAxes[0] * Every(b.axis[j].x) + aAxes[1] * Every(b.axis[j].y) +
                                 aAxes[2] * Every(b.axis[j].z));
    }
    const Lanes bAlongA = transposed[0] * Every(b.halfExtent[0]) + transposed[1] * Every(b.halfExtent[1]) +
                          transposed[2] * Every(b.halfExtent[2]);
    const Lanes aOwn{aRadii.along[0], aRadii.along[1], aRadii.along[2], 0.0f};
    return OverlapWithLanes(AbsLanes(DotLanes(offset, aAxes[0], aAxes[1], aAxes[2])) - (aOwn + bAlongA), smallest);
}

} // namespace

BoxOwnRadii OwnRadiiOf(const OrientedBox& box)
{
    // cosine[k] lane i: |axis i . axis k|, the products and sums Dot makes
    // (the same bits either way round); each lane sums its radius in axis
    // order.
    Lanes axes[3];
    SideBySide(box, axes);
    Lanes cosine[3];
    for (int32_t k = 0; k < 3; ++k)
        cosine[k] = AbsLanes(DotLanes(axes, Every(box.axis[k].x), Every(box.axis[k].y), Every(box.axis[k].z)));
    const Lanes along = cosine[0] * Every(box.halfExtent[0]) + cosine[1] * Every(box.halfExtent[1]) +
                        cosine[2] * Every(box.halfExtent[2]);
    BoxOwnRadii radii;
    for (int32_t i = 0; i < 3; ++i)
        radii.along[i] = along[i];
    return radii;
}

bool BoxesShareCentre(const Vector3& offset)
{
    return Vector3Length(offset) <= 1.0f;
}

bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream, Vector3& direction,
                    float& depth)
{
    return BoxesIntersect(a, OwnRadiiOf(a), b, OwnRadiiOf(b), simulationStream, direction, depth);
}

bool BoxesIntersect(const OrientedBox& a, const BoxOwnRadii& aRadii, const OrientedBox& b, const BoxOwnRadii& bRadii,
                    RandomStream& simulationStream, Vector3& direction, float& depth)
{
    return BoxesIntersectAt(a.centre - b.centre, a, aRadii, b, bRadii, simulationStream, direction, depth);
}

bool BoxesIntersectAt(const Vector3& offset, const OrientedBox& a, const BoxOwnRadii& aRadii, const OrientedBox& b,
                      const BoxOwnRadii& bRadii, RandomStream& simulationStream, Vector3& direction, float& depth)
{
    if (BoxesShareCentre(offset)) {
        direction = simulationStream.NextFloat() > 0.5f ? a.axis[0] : -a.axis[0];
        depth = std::max(b.halfExtent[0], a.halfExtent[0]);
        return true;
    }
    float smallest = kLargestFloat;
    const Lanes offsetLanes[3] = {Every(offset.x), Every(offset.y), Every(offset.z)};
    if (!OverlapAlongFaceAxes(offsetLanes, a, aRadii, b, bRadii, smallest))
        return false;
    const LanesOf aLanes(a);
    const LanesOf bLanes(b);
    for (int32_t j = 0; j < 3; ++j) {
        if (!OverlapAlongCrossAxes(aLanes, bLanes, j, offsetLanes, smallest))
            return false;
    }
    depth = smallest;
    direction = NormalizedVector3(offset) * smallest;
    return true;
}

} // namespace Tarv
