/*
 * Implements the integer, rectangle, line and projection helpers, leaving wrap-around addition,
 * truncation and clamping to FloatMath.h.
 */
#include "foundation/math/CoreMath.h"

#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"

#include <cmath>

namespace Tarv {

int32_t RandomInt(RandomStream& stream, int32_t min, int32_t max)
{
    // Widened to 64 bits because max - min + 1 can exceed an int32_t.
    const auto span = static_cast<float>(int64_t{max} - int64_t{min} + 1);
    const float scaled = stream.NextFloat() * span;
    const int32_t value = WrappingAdd(min, TruncateToInt(scaled));
    // Float rounding can lift the product to the whole span, which would give max + 1.
    return value > max ? max : value;
}

int32_t CeilToInt(float x)
{
    return TruncateToInt(std::ceil(static_cast<double>(x)));
}

int32_t Abs(int32_t n)
{
    // Negated as unsigned, since negating INT32_MIN as a signed value overflows.
    return n < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(n)) : n;
}

IntRect MakeRectAtOffset(const Point& position, const Point& offset, const IntSize& size)
{
    IntRect rect;
    rect.left = WrappingAdd(position.x, offset.x);
    rect.top = WrappingAdd(position.y, offset.y);
    rect.right = WrappingAdd(rect.left, size.width);
    rect.bottom = WrappingAdd(rect.top, size.height);
    return rect;
}

float LinearThrough(float y1, float x1, float y2, float x2, float x)
{
    // x1 and x2 must differ, as their difference is the divisor.
    const float slope = (y2 - y1) / (x2 - x1);
    const float intercept = y2 - x2 * slope;
    return slope * x + intercept;
}

float RemapClamped(float y1, float x1, float y2, float x2, float x)
{
    const float value = LinearThrough(y1, x1, y2, x2, x);
    // Clamp needs its bounds in ascending order, so a falling line swaps them.
    return y1 < y2 ? Clamp(value, y1, y2) : Clamp(value, y2, y1);
}

Vector3 ProjectVectorOnto(const Vector3& a, const Vector3& b)
{
    // Dividing by Dot(b, b) means b need not be unit length, but it must not be zero.
    return b * (Dot(a, b) / Dot(b, b));
}

Vector3 RejectVectorFrom(const Vector3& b, const Vector3& a)
{
    return a - ProjectVectorOnto(a, b);
}

} // namespace Tarv
