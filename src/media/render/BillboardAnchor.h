#pragma once
// Where a billboard quad lies around its anchor point: extents in units of
// the quad's width and height, left and right along the billboard's right
// axis, top and bottom along its up axis. Anchors 0 to 8 are the centre,
// the middles of the left and right edges, the top-left corner, the middle
// of the top edge, the top-right, bottom-right corners, the middle of the
// bottom edge and the bottom-left corner.

#include <cstdint>

namespace Tarv {

struct BillboardExtents {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;

    friend bool operator==(const BillboardExtents&, const BillboardExtents&) = default;
};

inline constexpr int32_t kBillboardAnchorCount = 9;

// Any anchor outside 0 to 8 gives the centre's extents.
BillboardExtents GetBillboardAnchorExtents(int32_t anchor);

} // namespace Tarv
