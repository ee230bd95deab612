#pragma once
// A fixed two-dimensional array: rows of W elements, H rows, held in place.

#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"

#include <cassert>
#include <cstdint>

namespace Tarv {

template <class T, int32_t W, int32_t H>
class FixedGrid {
    static_assert(W > 0 && H > 0);

public:
    static constexpr int32_t kWidth = W;
    static constexpr int32_t kHeight = H;

    FixedGrid() = default;
    FixedGrid(const FixedGrid&) = default;
    FixedGrid& operator=(const FixedGrid&) = default;
    virtual ~FixedGrid() = default;

    static constexpr int32_t IndexOf(int32_t x, int32_t y) { return x + y * W; }
    // The cell (column, row) of an index in row order; division truncates
    // toward zero.
    static constexpr Point GetCellOfIndex(int32_t index) { return Point{index % W, index / W}; }

    T& At(int32_t x, int32_t y)
    {
        assert(x >= 0 && x < W && y >= 0 && y < H);
        return cells[IndexOf(x, y)];
    }
    const T& At(int32_t x, int32_t y) const
    {
        assert(x >= 0 && x < W && y >= 0 && y < H);
        return cells[IndexOf(x, y)];
    }

    FixedArray<T, W * H> cells;
};

} // namespace Tarv
