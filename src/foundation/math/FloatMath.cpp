/*
 * Holds the math functions kept out of line, plus integer range wrapping and a chord length built
 * on Acos and Sin.
 */
#include "foundation/math/FloatMath.h"

#include <cmath>

namespace Tarv {

float Acos(float a)
{
    return static_cast<float>(std::acos(static_cast<double>(a)));
}

float Asin(float a)
{
    return static_cast<float>(std::asin(static_cast<double>(a)));
}

float Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float Pow(float base, float exponent)
{
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

int32_t WrapIntoRange(int32_t value, int32_t max, int32_t min)
{
    if (max < min)
        return value;
    // Equal to stepping by whole widths, without the loop or its overflow.
    const int64_t width = static_cast<int64_t>(max) - min + 1;
    int64_t offset = (static_cast<int64_t>(value) - min) % width;
    // The remainder takes the sign of the dividend: -3 in [0, 9] gives -3, and adding the width 10
    // gives 7.
    if (offset < 0)
        offset += width;
    return static_cast<int32_t>(min + offset);
}

float ChordLength(float radius, float distance)
{
    if (radius <= 0.0f)
        return 0.0f;
    // Keeps rounding or a distance beyond the radius inside Acos's domain; radius 5 at distance 3
    // gives 2 * 5 * 0.8 = 8.
    const float ratio = Clamp(distance / radius, -1.0f, 1.0f);
    return 2.0f * radius * Sin(Acos(ratio));
}

} // namespace Tarv
