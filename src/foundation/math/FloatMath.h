#pragma once
// Scalar helpers of the math library. The simulation runs in lockstep on
// several machines, so every formula here and in the vector, matrix and
// quaternion headers is written in the order it is evaluated, in single
// precision unless a comment says otherwise. The library functions are
// evaluated in double and rounded to float once, which keeps the float
// results stable across library versions that differ in the last bit of a
// double.

#include <cmath>
#include <cstdint>

namespace Tarv {

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;
inline constexpr float kLargestFloat = 3.4028235e38f;
// Degrees to radians and back, formed in double from the single-precision
// pi; files give angles in degrees, memory holds radians.
inline constexpr double kRadiansPerDegree = static_cast<double>(kPi) / 180.0;
inline constexpr double kDegreesPerRadian = 180.0 / static_cast<double>(kPi);
// A full turn formed in double from the single-precision pi.
inline constexpr double kTwoPiDouble = 2.0 * static_cast<double>(kPi);

float Acos(float a);
float Asin(float a);
float Atan2(float y, float x);
float Pow(float base, float exponent);
// Inline, as the particles' and the vectors' arithmetic uses them per
// element.
inline float Cos(float a)
{
    return static_cast<float>(std::cos(static_cast<double>(a)));
}
inline float Sin(float a)
{
    return static_cast<float>(std::sin(static_cast<double>(a)));
}
inline float Sqrt(float a)
{
    return static_cast<float>(std::sqrt(static_cast<double>(a)));
}

inline float AbsFloat(float a)
{
    return a < 0.0f ? -a : a;
}

// The integer part, as the x86 conversion gives it: values outside the int
// range and NaN give INT32_MIN instead of undefined behaviour.
inline int32_t TruncateToInt(double value)
{
    // 2^31: every double strictly between -2^31 - 1 and 2^31 truncates into range.
    constexpr double kLimit = 2147483648.0;
    if (!(value > -kLimit - 1.0 && value < kLimit))
        return INT32_MIN;
    return static_cast<int32_t>(value);
}
inline int32_t FloorToInt(float a)
{
    return TruncateToInt(std::floor(static_cast<double>(a)));
}

// 1 with the sign of a; -0 gives -1.
inline float Sign(float a)
{
    return std::copysign(1.0f, a);
}

inline bool NearlyEqual(float a, float b, float tolerance)
{
    return AbsFloat(a - b) < tolerance;
}

template <class T>
T Clamp(T value, T min, T max)
{
    if (min > value)
        return min;
    if (max < value)
        return max;
    return value;
}

inline float Min(float a, float b)
{
    return b < a ? b : a;
}

inline bool IsOdd(int32_t n)
{
    return n % 2 != 0;
}

// Brings value into [min, max] by whole range widths. A range with
// max < min has no width and leaves the value as it is.
int32_t WrapIntoRange(int32_t value, int32_t max, int32_t min);

// The length of the chord at `distance` from the centre of a circle.
float ChordLength(float radius, float distance);

// The modifier rule: a summed modifier m scales a value by 1 + m when m is
// not negative and divides it by 1 - m when it is, so -1 halves and +1
// doubles.
inline float ModifierFactor(float m)
{
    return m >= 0.0f ? 1.0f + m : 1.0f / (1.0f - m);
}
inline float ApplyBonusModifier(float value, float m)
{
    return m >= 0.0f ? value * (1.0f + m) : value / (1.0f - m);
}

// Adds in 32 bits with wrap-around, without signed overflow.
inline int32_t WrappingAdd(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t WrappingSubtract(int32_t a, int32_t b)
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The nearest int: values beyond the range give its end, NaN the low end.
inline int32_t SaturateToInt(int64_t value)
{
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
}
inline int32_t SaturateToInt(double value)
{
    if (!(value > static_cast<double>(INT32_MIN)))
        return INT32_MIN;
    return value < static_cast<double>(INT32_MAX) ? static_cast<int32_t>(value) : INT32_MAX;
}

} // namespace Tarv
