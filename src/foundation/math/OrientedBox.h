#pragma once
// Oriented boxes and their separating-axis overlap test.

#include "foundation/math/Vector3.h"

namespace Tarv {

class RandomStream;

struct OrientedBox {
    Vector3 centre;
    float halfExtent[3] = {};
    Vector3 axis[3]; // unit length
};

// A box's projected radius along each of its own axes, as the overlap test
// works it out. It depends on the axes and half extents alone, so a box
// that keeps them while it moves takes it once.
struct BoxOwnRadii {
    float along[3] = {};
};
BoxOwnRadii OwnRadiiOf(const OrientedBox& box);

// Whether boxes whose centres lie offset apart share their centre, so that
// their test draws from the simulation stream; the test draws in no other
// case.
bool BoxesShareCentre(const Vector3& offset);
// True when the boxes overlap; direction then points from b toward a with
// the length of depth, the smallest overlap found. Boxes whose centres lie
// within 1 unit have no usable direction: one draw from the simulation
// stream picks a's first axis or its negation, and the depth is the larger
// of the first half extents.
bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream, Vector3& direction,
                    float& depth);
// The same test, to the bit, with each box's own radii taken beforehand.
bool BoxesIntersect(const OrientedBox& a, const BoxOwnRadii& aRadii, const OrientedBox& b, const BoxOwnRadii& bRadii,
                    RandomStream& simulationStream, Vector3& direction, float& depth);
// The same test, to the bit, of boxes whose centres lie offset apart (a's
// less b's): the boxes' own centres are not read, so a box kept about any
// centre can be placed without a copy.
bool BoxesIntersectAt(const Vector3& offset, const OrientedBox& a, const BoxOwnRadii& aRadii, const OrientedBox& b,
                      const BoxOwnRadii& bRadii, RandomStream& simulationStream, Vector3& direction, float& depth);

} // namespace Tarv
