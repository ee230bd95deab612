/*
 * Checks a colour of four floats: lookup by name index, packing to a 32-bit number and hex text,
 * and blending. Packing clamps and rounds to a byte per channel, so the tests allow an error after
 * a round trip through text. Failed lookups and failed parses are compared with a copy taken
 * beforehand, to show that the colour is untouched.
 */
#include "foundation/math/Color.h"
#include "foundation/text/WideString.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tarv {
namespace {

void ExpectColor(const Color& actual, const Color& expected)
{
    EXPECT_FLOAT_EQ(actual.red, expected.red);
    EXPECT_FLOAT_EQ(actual.green, expected.green);
    EXPECT_FLOAT_EQ(actual.blue, expected.blue);
    EXPECT_FLOAT_EQ(actual.alpha, expected.alpha);
}

TEST(Color, NamedColorsByIndex)
{
    // The named values are rounded to two decimals: AliceBlue has red 240 / 255 = 0.941, stored as
    // 0.94. Computing them exactly from the bytes would fail here.
    struct Case {
        uint32_t index;
        Color expected;
    };
    const Case cases[] = {
        {0, {0.94f, 0.97f, 1.0f, 1.0f}},    // AliceBlue (240, 248, 255)
        {7, {0.0f, 0.0f, 0.0f, 1.0f}},      // Black
        {9, {0.0f, 0.0f, 1.0f, 1.0f}},      // Blue
        {16, {1.0f, 0.5f, 0.31f, 1.0f}},    // Coral, just before the missing CornflowerBlue
        {17, {1.0f, 0.97f, 0.86f, 1.0f}},   // Cornsilk
        {32, {0.56f, 0.74f, 0.55f, 1.0f}},  // DarkSeaGreen with blue 139
        {50, {0.0f, 0.5f, 0.0f, 1.0f}},     // Green (0, 128, 0)
        {108, {1.0f, 0.75f, 0.8f, 1.0f}},   // Pink (255, 192, 203)
        {112, {1.0f, 0.0f, 0.0f, 1.0f}},    // Red
        {135, {1.0f, 1.0f, 1.0f, 1.0f}},    // White
        {137, {1.0f, 1.0f, 0.0f, 1.0f}},    // Yellow
        {138, {0.6f, 0.8f, 0.2f, 1.0f}},    // YellowGreen (154, 205, 50)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Color color;
        color.SetToNamedColor(c.index);
        ExpectColor(color, c.expected);
    }
    EXPECT_EQ(Color::Named(NamedColor::Aqua), Color::Named(NamedColor::Cyan));
    EXPECT_EQ(Color::Named(NamedColor::Fuchsia), Color::Named(NamedColor::Magenta));
    // The enumerator has to keep step with the table index, also right after the gap in the names.
    EXPECT_EQ(Color::Named(NamedColor::Cornsilk), Color::Named(static_cast<NamedColor>(17)));
}

TEST(Color, UnknownIndexLeavesTheColour)
{
    const Color before{0.1f, 0.2f, 0.3f, 0.4f};
    // 138 is the last known index, so 139 is the first one past the end.
    for (uint32_t index : {139u, 1000u, 0xFFFFFFFFu}) {
        Color color = before;
        color.SetToNamedColor(index);
        EXPECT_EQ(color, before) << index;
    }
}

TEST(Color, NamedColourWithAlpha)
{
    Color color{0.3f, 0.3f, 0.3f, 0.3f};
    color.SetToNamedColorWithAlpha(NamedColor::Red, 0.5f);
    ExpectColor(color, {1.0f, 0.0f, 0.0f, 0.5f});
    // Unlike SetToNamedColor, this call does not keep the old colour for an unknown index: red
    // drops from 1 to 0, and alpha ends at 0.25 rather than the 0.5 passed in.
    color.SetToNamedColorWithAlpha(139, 0.5f);
    ExpectColor(color, {0.0f, 0.0f, 0.0f, 0.25f});
}

TEST(Color, PackingClampsAndRounds)
{
    struct Case {
        Color color;
        uint32_t argb;
        const char16_t* hex;
    };
    // Alpha is the highest byte and blue the lowest. Channels are clamped to 0..1 before scaling,
    // so 1.2 gives ff and -0.3 gives 00; 0.01 * 255 + 0.5 = 3.05 is cut to 3.
    const Case cases[] = {
        {{0.5f, 0.5f, 0.5f, 1.0f}, 0xFF808080u, u"ff808080"}, // 0.5 * 255 + 0.5 = 128
        {{1.2f, -0.3f, 0.999f, 2.0f}, 0xFFFF00FFu, u"ffff00ff"},
        {{1.0f, 0.0f, 0.0f, 1.0f}, 0xFFFF0000u, u"ffff0000"},
        {{0.0f, 0.0f, 0.0f, 0.0f}, 0u, u"0"},
        {{0.0f, 0.0f, 0.01f, 0.0f}, 0x3u, u"3"}, // no leading zeros
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.color.ToARGB(), c.argb);
        EXPECT_TRUE(Equals(c.color.ToHexText(), c.hex));
    }
}

TEST(Color, HexTextReadsBack)
{
    Color color;
    ASSERT_TRUE(color.FromHexText(u"ff00ff00"));
    ExpectColor(color, {0.0f, 1.0f, 0.0f, 1.0f});

    const Color before = color;
    EXPECT_FALSE(color.FromHexText(u"not hex"));
    EXPECT_EQ(color, before);

    // The range runs past both ends of 0..1 so that clamping is covered as well; at -0.25 red
    // reads back as 0 and green, 1.25, as 1.
    for (float v = -0.25f; v <= 1.25f; v += 0.01f) {
        const Color original{v, 1.0f - v, v * 0.5f, 1.0f};
        Color read;
        ASSERT_TRUE(read.FromHexText(original.ToHexText()));
        const auto clamp = [](float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); };
        // Rounding to a byte costs about half a step of 1/255, so a whole step leaves room for
        // float error.
        EXPECT_LE(std::fabs(read.red - clamp(original.red)), 1.0f / 255.0f) << v;
        EXPECT_LE(std::fabs(read.green - clamp(original.green)), 1.0f / 255.0f) << v;
        EXPECT_LE(std::fabs(read.blue - clamp(original.blue)), 1.0f / 255.0f) << v;
        EXPECT_FLOAT_EQ(read.alpha, 1.0f);
    }
}

TEST(Color, Blends)
{
    const Color first{0.0f, 0.0f, 0.0f, 0.0f};
    const Color middle{1.0f, 0.5f, 0.25f, 1.0f};
    const Color last{0.0f, 1.0f, 1.0f, 0.5f};

    ExpectColor(Color::Lerp(first, middle, 0.5f), {0.5f, 0.25f, 0.125f, 0.5f});
    ExpectColor(Color::Lerp(first, middle, 2.0f), {2.0f, 1.0f, 0.5f, 2.0f}); // t is not clamped

    ExpectColor(Color::LerpThroughMiddle(first, middle, last, 0.0f), first);
    // Each half of t covers one full blend: 0.25 is halfway from first to middle, and 0.75 is
    // halfway from middle to last.
    ExpectColor(Color::LerpThroughMiddle(first, middle, last, 0.25f), Color::Lerp(first, middle, 0.5f));
    ExpectColor(Color::LerpThroughMiddle(first, middle, last, 0.5f), middle);
    ExpectColor(Color::LerpThroughMiddle(first, middle, last, 0.75f), Color::Lerp(middle, last, 0.5f));
    ExpectColor(Color::LerpThroughMiddle(first, middle, last, 1.0f), last);
}

} // namespace
} // namespace Tarv
