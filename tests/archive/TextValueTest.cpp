#include "archive/TextValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Tarv {
namespace {

std::string Reference(float value, int32_t precision)
{
    char text[kNumberCapacity];
    const auto result = std::to_chars(text, text + sizeof(text), static_cast<double>(value), std::chars_format::fixed,
                                      precision);
    return std::string(text, result.ptr);
}

std::string Formatted(float value, int32_t precision)
{
    char text[kNumberCapacity];
    return std::string(text, FormatFixed(text, value, precision));
}

// The float form works in integers; it must give "%f"'s text (to_chars of
// the value as a double) for every float. (Checked for all 2^32 patterns
// when it was written; here a sample and the edges.)
TEST(TextValue, FixedFloatsMatchTheReferenceText)
{
    const uint32_t seed = 0x2545F491u;
    uint32_t bits = seed;
    for (int i = 0; i < 200000; ++i) {
        bits = bits * 1664525u + 1013904223u;
        const auto value = std::bit_cast<float>(bits);
        for (const int32_t precision : {2, 6})
            ASSERT_EQ(Formatted(value, precision), Reference(value, precision)) << "bits " << bits << " seed " << seed;
    }
    const float edges[] = {0.0f, -0.0f, 0.0078125f, 0.0000005f, -0.0000005f, 0.125f, 0.005f, 1e-45f, 16777216.0f,
                           17592186044415.0f, 17592186044416.0f, 3.4028235e38f, 1.0f / 3.0f,
                           std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::quiet_NaN()};
    for (const float value : edges)
        for (const int32_t precision : {2, 6})
            EXPECT_EQ(Formatted(value, precision), Reference(value, precision)) << value;
    EXPECT_EQ(Formatted(100.0f, 6), "100.000000");
    EXPECT_EQ(Formatted(0.123f, 2), "0.12");
}

} // namespace
} // namespace Tarv
