#include "media/render/BillboardAnchor.h"

namespace Tarv {

namespace {

constexpr BillboardExtents kAnchorExtents[kBillboardAnchorCount] = {
    {-0.5f, 0.5f, 0.5f, -0.5f}, // centre
    {0.0f, 0.5f, 1.0f, -0.5f},  // middle of the left edge
    {-1.0f, 0.5f, 0.0f, -0.5f}, // middle of the right edge
    {0.0f, 0.0f, 1.0f, -1.0f},  // top-left corner
    {-0.5f, 0.0f, 0.5f, -1.0f}, // middle of the top edge
    {-1.0f, 0.0f, 0.0f, -1.0f}, // top-right corner
    {-1.0f, 1.0f, 0.0f, 0.0f},  // bottom-right corner
    {-0.5f, 1.0f, 0.5f, 0.0f},  // middle of the bottom edge
    {0.0f, 1.0f, 1.0f, 0.0f},   // bottom-left corner
};

} // namespace

BillboardExtents GetBillboardAnchorExtents(int32_t anchor)
{
    if (anchor < 0 || anchor >= kBillboardAnchorCount)
        return kAnchorExtents[0];
    return kAnchorExtents[anchor];
}

} // namespace Tarv
