/*
 * Checks fonts from their definition files through to drawn text. The FontSystem tests load
 * definitions from the bench's file tree and watch device fonts come and go while the definitions
 * stay. The FontMeasure tests work on one font whose characters have a fixed width on the bench's
 * device, so widths, breaks and heights can be worked out by hand. A font measures only once its
 * device font is made, so the fixture does that first. Drawing is checked through the records the
 * device keeps.
 */
#include "media/render/FontSystem.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::AddFontFiles;
using TestKit::FontFile;

// The names run from 0 to 33. The two ends differ: -1 has a name of its own, while the first
// number past the end gives null, which a caller has to check for.
TEST(Font, UsagesAreNamed)
{
    EXPECT_EQ(FontUsageNames().size(), 34u);
    EXPECT_EQ(TestKit::Narrow(GetFontUsageName(0)), "Debugger");
    EXPECT_EQ(TestKit::Narrow(GetFontUsageName(kFontUsageInfoCardKing)), "InfoCardKing");
    EXPECT_EQ(TestKit::Narrow(GetFontUsageName(33)), "GameOverTitle");
    EXPECT_EQ(TestKit::Narrow(GetFontUsageName(-1)), "Invalid");
    EXPECT_EQ(GetFontUsageName(34), nullptr);
}

TEST(FontSystem, DefinitionsLoadAndDeviceFontsFollowTheDevice)
{
    TestKit::RenderBench bench;
    AddFontFiles(bench.root);
    bench.root.AddFile("Font/Face3.ttf", "font");
    // An empty type face registers nothing; one whose file is missing is
    // silent.
    bench.root.AddFile("Font/Label.font", FontFile(18, ""));

    FontSystem fonts;
    TestKit::ReportCapture capture;
    EXPECT_TRUE(fonts.LoadFonts());
    EXPECT_EQ(capture.Text(), "");
    // Held as a reference over UnloadFonts below, which clears the device side of the font in
    // place.
    const Font& chat = *fonts.GetFont(kFontUsageChatListItem);
    EXPECT_EQ(chat.height, 13);
    EXPECT_EQ(TestKit::Narrow(chat.typeFaceName.View()), "Face3");
    EXPECT_TRUE(chat.path.View().ends_with(u"/Font/ChatListItem.font"));
    ASSERT_EQ(bench.device.privateFonts.size(), 1u);
    EXPECT_TRUE(bench.device.privateFonts[0].ends_with(u"/Font/Face3.ttf"));
    EXPECT_EQ(fonts.GetFont(34), nullptr);

    // Loaded while a device exists: device fonts at once, lines of the
    // font's height plus the device's gap. The empty face gets none.
    EXPECT_NE(chat.deviceFont, nullptr);
    // 13 for the font and 2 for the gap.
    EXPECT_EQ(chat.lineHeight, 15);
    EXPECT_EQ(fonts.GetFont(kFontUsageLabel)->deviceFont, nullptr);
    // A font without a type face has 0 here; the unloaded chat font below has -1 instead.
    EXPECT_EQ(fonts.GetFont(kFontUsageLabel)->lineHeight, 0);

    fonts.UnloadFonts();
    EXPECT_EQ(chat.deviceFont, nullptr);
    EXPECT_EQ(chat.lineHeight, -1);
    EXPECT_FALSE(GetCore().HasDeviceChangeCallback(&fonts));
    EXPECT_EQ(chat.height, 13); // the definition stays
}

TEST(FontSystem, AMissingDefinitionIsReportedAndTheOldOneKept)
{
    TestKit::RenderBench bench;
    AddFontFiles(bench.root);
    FontSystem fonts;
    fonts.LoadFonts();
    // The first load supplies the definitions. The second finds Tutorial gone and has to leave the
    // height of 34 from the first.
    fonts.UnloadFonts();

    bench.root.RemoveFile("Font/Tutorial.font");
    bench.root.AddFile("Font/Face1.ttf", "font");
    // Face1 is in the tree but the device refuses it. That is reported, unlike a face whose file
    // is absent, so two messages are expected in all.
    bench.device.refuseFontFiles = true;
    TestKit::ReportCapture capture;
    fonts.LoadFonts();
    const std::string text = capture.Text();
    EXPECT_NE(text.find("Failed to find data file 'Tutorial.font'. (SubPath = Font)\n"), std::string::npos);
    EXPECT_NE(text.find("Failed to add font resource: "), std::string::npos);
    EXPECT_NE(text.find("/Font/Face1.ttf"), std::string::npos);
    EXPECT_EQ(capture.Messages().size(), 2u);
    EXPECT_EQ(fonts.GetFont(kFontUsageTutorial)->height, 34);
    fonts.UnloadFonts();
}

// A font made on the bench's device: 8 pixels a character, lines of 12.
class FontMeasure : public testing::Test {
protected:
    FontMeasure()
    {
        font.typeFaceName = u"Face";
        font.height = 10;
        font.CreateDeviceFont();
    }

    // Declared before the font, so the device is there when the constructor makes the device font
    // and still there when the font is destroyed.
    TestKit::RenderBench bench;
    Font font;
};

TEST_F(FontMeasure, ATrailingSpaceCounts)
{
    EXPECT_EQ(font.lineHeight, 12);
    EXPECT_EQ(font.GetTextWidth(u"ab"), 16);
    // Four characters at 8 pixels make 32, less 8 for the x.
    EXPECT_EQ(font.GetTextWidth(u"ab "), 24); // "ab x" less "x"
    EXPECT_EQ(font.GetTextWidth(u""), 0);
    // Too long for the buffer: the device's own measure, without the space.
    const std::u16string long_(299, u'w');
    // The string has 300 characters, but only the 299 letters count: 2392 pixels, not 2400.
    EXPECT_EQ(font.GetTextWidth(long_ + u" "), 299 * 8);
    Font none;
    EXPECT_EQ(none.GetTextWidth(u"ab"), 0);
}

TEST_F(FontMeasure, LinesBreakAfterTheLastSpaceThatFits)
{
    struct Case {
        std::u16string_view text;
        int32_t width;
        int32_t position;
    };
    // A position is the index where the next line starts; -1 means no break. At 80 pixels ten
    // characters fit, so the space after "alpha beta" is not held against the width, and 11 is the
    // g of "gamma". In the line feed case 8 is the start of "three", so the line feed at 3 stays
    // inside the first piece.
    const Case cases[] = {
        {u"alpha", 80, -1},             // fits
        {u"alpha beta gamma", 80, 11},  // "alpha beta" fits, "gamma" goes on
        {u"alpha beta", 30, 6},         // the first word is taken unmeasured
        {u"one\ntwo three", 56, 8},     // a line feed breaks too
        {u"abcdefghij", 35, 5},         // one long word is cut
        {u"abcdefghij ", 40, -1},       // the only break is the last character
        {u"abc", -1, -1},               // nothing fits
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.FindWrapPosition(c.text, c.width), c.position) << TestKit::Narrow(c.text) << " " << c.width;
}

TEST_F(FontMeasure, HeightsCountLinesAndTheShadow)
{
    const TextFormat wrapped{0, 0, 1, 1, 1};
    // Two lines of 12. The plain format below does not wrap, so the same text counts as one.
    EXPECT_EQ(font.GetWrappedTextHeight(80, wrapped, u"alpha beta gamma"), 24);
    EXPECT_EQ(font.GetWrappedTextHeight(80, GetPlainTextFormat(), u"alpha beta gamma"), 12);
    // One line of 12 and one pixel for the shadow.
    EXPECT_EQ(font.GetWrappedTextHeight(80, GetShadowedTextFormat(), u"alpha"), 13);
    EXPECT_TRUE(bench.TakeDraws().empty()); // measuring draws nothing
}

TEST_F(FontMeasure, ShadowedTextDrawsTwoLayersFirst)
{
    font.DrawWrappedText(nullptr, u"Hi", IntRect{10, 20, 100, 40}, Color{1.0f, 0.5f, 0.25f, 1.0f},
                         GetShadowedTextFormat());
    const Font::DropShadow& shadow = Font::GetDropShadow();
    EXPECT_EQ(shadow.Layer(0).colour, (Color{0.0f, 0.0f, 0.0f, 0.4f}));
    EXPECT_EQ(shadow.Layer(1).colour, (Color{0.0f, 0.0f, 0.0f, 0.8f}));

    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 3u);
    // Back to front: the faint layer 2 pixels off, the darker one 1 pixel off, then the text
    // itself on top. The whole rectangle moves, so its size stays the same.
    const IntRect rects[3] = {{12, 22, 102, 42}, {11, 21, 101, 41}, {10, 20, 100, 40}};
    // Channels are scaled by 255 and rounded: an alpha of 0.4 gives 102, or 0x66, and a green of
    // 0.5 gives 127.5, which goes up to 0x80.
    const uint32_t colours[3] = {0x66000000u, 0xcc000000u, 0xffff8040u};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(draws[i].kind, Platform::DrawRecord::Kind::Text);
        EXPECT_EQ(draws[i].text, u"Hi");
        EXPECT_EQ(draws[i].typeFace, u"Face");
        EXPECT_EQ(draws[i].rect, rects[i]) << i;
        EXPECT_EQ(draws[i].colour, colours[i]) << i;
        EXPECT_EQ(draws[i].placement.vertical, 2);
    }
}

TEST_F(FontMeasure, WrappedTextIsDrawnLineByLine)
{
    font.DrawWrappedText(nullptr, u"alpha beta gamma", IntRect{0, 100, 80, 200}, Color{1, 1, 1, 1},
                         TextFormat{0, 0, 1, 1, 1});
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    // The break at 11 splits the text. The first piece keeps its trailing space, and the second
    // starts one line height lower, at 100 + 12.
    EXPECT_EQ(draws[0].text, u"alpha beta ");
    EXPECT_EQ(draws[0].rect.top, 100);
    EXPECT_EQ(draws[1].text, u"gamma");
    EXPECT_EQ(draws[1].rect.top, 112);
}

} // namespace
} // namespace Tarv
