/*
 * Walks the windows once, giving each a cell-sized rectangle at a running corner that then moves
 * by the stride.
 */
#include "ui/WindowGrid.h"

#include "foundation/math/FloatMath.h"

namespace Tarv {

void LayOutWindowGrid(std::span<Window* const> windows, const WindowGridLayout& layout)
{
    const Point start{WrappingAdd(layout.contentOrigin.x, layout.topLeftOffset.x),
                      WrappingAdd(layout.contentOrigin.y, layout.topLeftOffset.y)};
    Point at = start;
    int32_t inRow = 0;
    for (Window* window : windows) {
        const Point end{WrappingAdd(at.x, layout.cellSize.x), WrappingAdd(at.y, layout.cellSize.y)};
        window->SetArea(IntRect{at.x, at.y, end.x, end.y});
        at.x = WrappingAdd(at.x, layout.stride.x);
        ++inRow;
        // Counted after placing: with perRow 3 the fourth window starts at start.x again, one
        // stride.y lower.
        if (layout.perRow <= 0 || inRow >= layout.perRow) {
            at.x = start.x;
            at.y = WrappingAdd(at.y, layout.stride.y);
            inRow = 0;
        }
    }
}

} // namespace Tarv
