#pragma once
// Small numeric helpers used across the engine: random integers in a range,
// straight-line remapping and vector projection. Single precision, in the
// order written, like the rest of the math library (FloatMath.h).

#include "foundation/math/IntRect.h"
#include "foundation/math/Vector3.h"

#include <cstdint>

namespace Tarv {

class RandomStream;

// min to max inclusive: min + the integer part of draw * (max - min + 1).
int32_t RandomInt(RandomStream& stream, int32_t min, int32_t max);
int32_t CeilToInt(float x);
// INT32_MIN, which has no positive counterpart, stays as it is.
int32_t Abs(int32_t n);
// a unless b is larger.
inline float Max(float a, float b)
{
    return b > a ? b : a;
}
// The rectangle of `size` whose top-left corner is position + offset.
IntRect MakeRectAtOffset(const Point& position, const Point& offset, const IntSize& size);
// The value at x of the line through (x1, y1) and (x2, y2).
float LinearThrough(float y1, float x1, float y2, float x2, float x);
// The same, kept between y1 and y2.
float RemapClamped(float y1, float x1, float y2, float x2, float x);
// The part of a along b, and what is left of a without it.
Vector3 ProjectVectorOnto(const Vector3& a, const Vector3& b);
Vector3 RejectVectorFrom(const Vector3& b, const Vector3& a);

} // namespace Tarv
