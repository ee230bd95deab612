/*
 * Derives sizes, centres, corners and moved copies of integer rectangles, and tests them for
 * overlap or for holding a point. RectCenter builds on RectSize, and both use the wrapping
 * helpers, as OffsetRect does.
 */
#include "foundation/math/IntRect.h"

#include "foundation/math/FloatMath.h"

namespace Tarv {

IntSize RectSize(const IntRect& r)
{
    return {WrappingSubtract(r.right, r.left), WrappingSubtract(r.bottom, r.top)};
}

Point RectCenter(const IntRect& r)
{
    // Halving the size avoids the sum left + right: edges 10 and 15 give 10 + 5 / 2 = 12.
    const IntSize size = RectSize(r);
    return {WrappingAdd(r.left, size.width / 2), WrappingAdd(r.top, size.height / 2)};
}

Point RectTopRight(const IntRect& r)
{
    return {r.right, r.top};
}

Point RectBottomRight(const IntRect& r)
{
    return {r.right, r.bottom};
}

Point RectBottomLeft(const IntRect& r)
{
    return {r.left, r.bottom};
}

IntRect OffsetRect(const IntRect& r, const Point& p)
{
    return {WrappingAdd(r.left, p.x), WrappingAdd(r.top, p.y), WrappingAdd(r.right, p.x), WrappingAdd(r.bottom, p.y)};
}

bool RectsOverlap(const IntRect& a, const IntRect& b)
{
    // Strict comparisons let touching edges count: a ending at 10 is apart from b starting at 11,
    // not at 10.
    const bool left = a.left < b.left && a.right < b.left;
    const bool right = b.right < a.left && b.right < a.right;
    const bool above = a.top < b.top && a.bottom < b.top;
    const bool below = b.bottom < a.top && b.bottom < a.bottom;
    return !(left || right || above || below);
}

bool RectContains(const IntRect& r, const Point& p)
{
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

bool RectContainsStrictly(const IntRect& r, const Point& p)
{
    return p.x > r.left && p.x < r.right && p.y > r.top && p.y < r.bottom;
}

} // namespace Tarv
