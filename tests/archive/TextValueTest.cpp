#include "archive/TextScanner.h"
#include "archive/TextValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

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

// A fixed-seed stream of pseudo-random numbers for the tables below.
struct XorShift {
    uint64_t state;
    uint64_t operator()()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return state;
    }
};

// The number at the start of `text`, which must end at the marker "|".
template <class T>
T ScannedUpToMarker(const std::string& text)
{
    T value{};
    const std::string padded = text + std::string(TextScanner::kReadPast, '\0'); // readable past the text
    TextScanner scanner(std::string_view(padded.data(), text.size()));
    EXPECT_TRUE(scanner.Number(value)) << text;
    EXPECT_TRUE(scanner.Literal("|")) << "the number did not end where from_chars ends it: " << text;
    return value;
}

// Decimals with a point are read without from_chars where the result is
// sure (see TextValue.cpp); every one must still be what from_chars gives,
// bit for bit, and end where it ends: midpoints between floats, 19 digits,
// values near the ends of the float range, and random ones.
TEST(TextValue, DecimalsReadAsFromCharsReadsThem)
{
    std::vector<std::string> texts = {"0.000000", "-0.000000", "16777217.0", "16777219.0", "-16777217.5",
                                      "0.000000000000000001", "1234567890.123456789", "123456789012345678.9",
                                      "9007199254740993.0", "340282346638528859811704183484516925440.0",
                                      "340282356779733661637539395458142568448.0", "0.1", "100.000000", "1.",
                                      // a character that is no digit among the six bytes after the point
                                      "1.5 2.500000 3.5", "0.12345:7", "0.1234/67", "0.123456e1", "2.000000\x7f"};
    XorShift next{0x9E3779B97F4A7C15u};
    for (int i = 0; i < 20000; ++i) {
        std::string text = next() % 4 == 0 ? "-" : "";
        const int whole = 1 + static_cast<int>(next() % 12);
        const int decimals = 1 + static_cast<int>(next() % 12);
        for (int d = 0; d < whole; ++d)
            text += static_cast<char>('0' + next() % 10);
        text += '.';
        for (int d = 0; d < decimals; ++d)
            text += static_cast<char>('0' + next() % 10);
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        float expectedFloat = 0.0f;
        double expectedDouble = 0.0;
        const auto floatEnd = std::from_chars(text.data(), text.data() + text.size(), expectedFloat);
        const auto doubleEnd = std::from_chars(text.data(), text.data() + text.size(), expectedDouble);
        if (floatEnd.ec != std::errc() || doubleEnd.ec != std::errc())
            continue; // out of range: scanf's forms, tested with the archive
        const auto end = static_cast<size_t>(floatEnd.ptr - text.data());
        const std::string marked = text.substr(0, end) + "|" + text.substr(end);
        EXPECT_EQ(std::bit_cast<uint32_t>(ScannedUpToMarker<float>(marked)), std::bit_cast<uint32_t>(expectedFloat))
            << text;
        EXPECT_EQ(std::bit_cast<uint64_t>(ScannedUpToMarker<double>(marked)), std::bit_cast<uint64_t>(expectedDouble))
            << text;
    }
}

// The integer at the whole of `text`, where the byte past it is a digit
// that must not be taken.
template <class T>
T ScannedToTheEnd(const std::string& text)
{
    T value{};
    const std::string padded = text + "7" + std::string(TextScanner::kReadPast - 1, ' ');
    TextScanner scanner(std::string_view(padded.data(), text.size()));
    EXPECT_TRUE(scanner.Number(value)) << text;
    return value;
}

// Integers of every length up to 21 digits, with and without a sign, ended
// by a character or by the end of the text: each is its exact value; an
// int takes -2^31 up to 2^32 - 1 (as the stored bits of either).
TEST(TextValue, IntegersReadAsWritten)
{
    XorShift next{0x2545F4914F6CDD1Du};
    for (int i = 0; i < 20000; ++i) {
        const int length = 1 + i % 21;
        std::string text = i % 3 == 0 ? "-" : "";
        __int128 expected = 0;
        for (int d = 0; d < length; ++d) {
            const auto digit = static_cast<int>(next() % 10);
            text += static_cast<char>('0' + digit);
            expected = expected * 10 + digit;
        }
        if (text[0] == '-')
            expected = -expected;
        if (expected >= -(__int128{1} << 31) && expected < (__int128{1} << 32)) {
            const auto bits = static_cast<int32_t>(static_cast<uint32_t>(expected));
            EXPECT_EQ(ScannedUpToMarker<int32_t>(text + "|"), bits) << text;
            EXPECT_EQ(ScannedToTheEnd<int32_t>(text), bits) << text;
        }
        if (expected >= std::numeric_limits<int64_t>::min() && expected <= std::numeric_limits<int64_t>::max()) {
            EXPECT_EQ(ScannedUpToMarker<int64_t>(text + "|"), static_cast<int64_t>(expected)) << text;
            EXPECT_EQ(ScannedToTheEnd<int64_t>(text), static_cast<int64_t>(expected)) << text;
        }
    }
}

} // namespace
} // namespace Tarv
