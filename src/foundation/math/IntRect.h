#pragma once
// Integer rectangles and points of the interface. Differences wrap at 32
// bits instead of overflowing.

#include <cstdint>

namespace Tarv {

struct IntRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

struct IntSize {
    int32_t width = 0;
    int32_t height = 0;
};

// A screen point of the interface.
struct Point {
    int32_t x = 0;
    int32_t y = 0;
};

inline bool operator==(const IntRect& a, const IntRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline bool operator==(const IntSize& a, const IntSize& b)
{
    return a.width == b.width && a.height == b.height;
}

inline bool operator==(const Point& a, const Point& b)
{
    return a.x == b.x && a.y == b.y;
}

IntSize RectSize(const IntRect& r);
// Integer division, rounding toward the top left for positive sizes.
Point RectCenter(const IntRect& r);
Point RectTopRight(const IntRect& r);
Point RectBottomRight(const IntRect& r);
Point RectBottomLeft(const IntRect& r);
// Both corners moved by p.
IntRect OffsetRect(const IntRect& r, const Point& p);
// Rectangles that share only an edge overlap.
bool RectsOverlap(const IntRect& a, const IntRect& b);
// The point lies inside the rectangle, its edges included.
bool RectContains(const IntRect& r, const Point& p);
// The point lies inside the rectangle, not on an edge.
bool RectContainsStrictly(const IntRect& r, const Point& p);

} // namespace Tarv
