/*
 * Turns a screen rectangle into a device viewport confined to the back buffer.
 */
#include "media/render/Viewport.h"

#include "foundation/Core.h"

#include <algorithm>

namespace Tarv {

Viewport MakeViewport(const IntRect& rect, float minDepth, float maxDepth)
{
    const Core& core = GetCore();
    const int32_t width = std::max(core.width, 0);
    const int32_t height = std::max(core.height, 0);
    Viewport viewport;
    viewport.x = std::clamp(rect.left, 0, width);
    viewport.y = std::clamp(rect.top, 0, height);
    // Both edges are clamped before subtracting: left -50 and right 100 on a buffer 800 wide give
    // x 0, width 100.
    viewport.width = std::clamp(rect.right, 0, width) - viewport.x;
    viewport.height = std::clamp(rect.bottom, 0, height) - viewport.y;
    viewport.minDepth = minDepth;
    viewport.maxDepth = maxDepth;
    return viewport;
}

} // namespace Tarv
