#pragma once
// The "Exhaust" points of one mesh, kept by the ship definition that owns
// the mesh: found when its first exhaust effect attaches, emptied when its
// last one lets go. Apart from the effect, so definitions hold it without
// the effect class.

#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

struct ExhaustPointCache {
    static constexpr int32_t kMaxPoints = 10;

    // Mesh point indices, in point order.
    FixedVector<int32_t, kMaxPoints> points;
    // The exhaust effects attached to it.
    int32_t useCount = 0;
};

} // namespace Tarv
