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

// True when the boxes overlap; direction then points from b toward a with
// the length of depth, the smallest overlap found. Boxes whose centres lie
// within 1 unit have no usable direction: one draw from the simulation
// stream picks a's first axis or its negation, and the depth is the larger
// of the first half extents.
bool BoxesIntersect(const OrientedBox& a, const OrientedBox& b, RandomStream& simulationStream, Vector3& direction,
                    float& depth);

} // namespace Tarv
