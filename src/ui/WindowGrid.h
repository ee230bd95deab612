#pragma once
// Lays windows out as a grid of equal cells, row by row (the theme and
// colour pickers' buttons): the first cell at the content origin plus the
// offset, each next one a stride further (the stride runs from one cell's
// top-left corner to the next one's, gaps included), a new row after
// perRow cells. A perRow of 0 or less puts each window in a row of its
// own. Each window gets its area through SetArea, so its children are laid
// out again.

#include "foundation/math/IntRect.h"
#include "ui/Window.h"

#include <cstdint>
#include <span>

namespace Tarv {

struct WindowGridLayout {
    Point contentOrigin;
    Point cellSize;
    Point stride;
    Point topLeftOffset;
    int32_t perRow = 0;
};

void LayOutWindowGrid(std::span<Window* const> windows, const WindowGridLayout& layout);

} // namespace Tarv
