/*
 * Walks a grid of cells, points every state of each brush at its cell, and then recomputes that
 * brush's quads. Each state takes its own reference to the texture.
 */
#include "media/brushes/BrushLayout.h"

#include "foundation/math/FloatMath.h"
#include "media/brushes/Brush.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BrushLayout)

void BrushLayout::BuildBrushes(SetupBrushCallback& callback) const
{
    int32_t x = startTopLeft.x;
    int32_t y = startTopLeft.y;
    int32_t column = 0;
    const int32_t count = callback.GetBrushCount();
    for (int32_t j = 0; j < count; ++j) {
        if (Brush* brush = callback.GetBrush(j)) {
            for (Brush::StateInfo& state : brush->states) {
                state.SetTexture(textureName.View());
                state.pixelBox = IntRect{x, y, WrappingAdd(x, width), WrappingAdd(y, height)};
            }
            brush->ComputeTextureCoordinates();
        }
        x = WrappingAdd(x, horizontalStride);
        // With rowItemCount 3, brush 3 starts the second row. A count of zero or less never
        // matches, leaving all cells in one row.
        if (++column == rowItemCount) {
            column = 0;
            x = startTopLeft.x;
            y = WrappingAdd(y, verticalStride);
        }
    }
}

} // namespace Tarv
