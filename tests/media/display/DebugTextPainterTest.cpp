/*
 * Checks where debug text lists are drawn: the backdrop and its outline, the column fills, and the
 * texts themselves. The tests build a list, call the static DebugTextRender functions, and let
 * Take sort the device's draw records into filled rectangles and texts. The fixture loads the
 * fonts the text is drawn with and sets the back buffer size that the alignments are measured
 * against. Since Take consumes the records, it has to follow each draw whose result is wanted.
 */
#include "media/display/DebugTextPainter.h"

#include "foundation/DebugTextRender.h"
#include "media/display/DisplayManager.h"
#include "media/render/FontSystem.h"
#include "platform/RecordingDisplayPlatform.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// A filled rectangle as the 2D renderer wrote it: corners 0 and 2 of its
// quad, half a pixel back.
struct FilledRect {
    IntRect rect;
    // Packed ARGB, in the form the vertices carry it.
    uint32_t colour = 0;
};

// Lets EXPECT_EQ compare whole vectors of fills, so that order and count are checked too.
bool operator==(const FilledRect& a, const FilledRect& b)
{
    return a.rect == b.rect && a.colour == b.colour;
}

void PrintTo(const FilledRect& fill, std::ostream* out)
{
    *out << "(" << fill.rect.left << ", " << fill.rect.top << ", " << fill.rect.right << ", " << fill.rect.bottom
         << ") colour " << std::hex << fill.colour;
}

// The text is narrowed to a plain string, so expectations can be written as ordinary literals and
// printed.
struct DrawnText {
    std::string text;
    IntRect rect;
};

bool operator==(const DrawnText& a, const DrawnText& b)
{
    return a.text == b.text && a.rect == b.rect;
}

void PrintTo(const DrawnText& text, std::ostream* out)
{
    *out << "'" << text.text << "' at (" << text.rect.left << ", " << text.rect.top << ", " << text.rect.right << ", "
         << text.rect.bottom << ")";
}

// The alpha is replaced before packing, which gives the translucent backdrop colour: black at
// 0.64.
uint32_t Packed(NamedColor name, float alpha)
{
    Color colour = Color::Named(name);
    colour.alpha = alpha;
    return colour.ToARGB();
}

// The debug font is 10 high: lines of 12 pixels on the recording device,
// 13 with the drop shadow; 8 pixels a character. The back buffer is 800 x
// 600.
class DebugTextPainterTest : public testing::Test {
protected:
    DebugTextPainterTest()
    {
        // The font files have to be in the bench's root before LoadFonts looks for them.
        TestKit::AddFontFiles(bench.root);
        GetFontSystem().LoadFonts();
        display.current.backBufferWidth = 800;
        display.current.backBufferHeight = 600;
    }
    // Runs before the members are destroyed, so the bench still exists while the fonts are
    // unloaded.
    ~DebugTextPainterTest() override { GetFontSystem().UnloadFonts(); }

    // Every rectangle filled, in order, and the texts drawn in the line's
    // colour (the shadow's layers left out).
    void Take(uint32_t textColour)
    {
        // A test may call Take several times, and each call must show only the latest draw.
        fills.clear();
        texts.clear();
        for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
            if (draw.kind == Platform::DrawRecord::Kind::Text) {
                // The shadow draws the same text again in other colours; the filter keeps one
                // entry for each text.
                if (draw.colour == textColour)
                    texts.push_back(DrawnText{TestKit::Narrow(draw.text), draw.rect});
                continue;
            }
            // Four vertices make a quad. The condition v + 3 < size keeps an incomplete group from
            // being read.
            for (size_t v = 0; v + 3 < draw.screenVertices.size(); v += 4) {
                const Platform::ScreenSpaceVertex& a = draw.screenVertices[v];
                const Platform::ScreenSpaceVertex& c = draw.screenVertices[v + 2];
                // Adding 0.5 undoes the renderer's shift before truncating: a corner written at
                // 7.5 is pixel 8 again.
                fills.push_back(FilledRect{IntRect{static_cast<int32_t>(a.x + 0.5f), static_cast<int32_t>(a.y + 0.5f),
                                                   static_cast<int32_t>(c.x + 0.5f), static_cast<int32_t>(c.y + 0.5f)},
                                           a.colour});
            }
        }
    }

    TestKit::RenderBench bench;
    Platform::RecordingDisplayPlatform platform;
    // Built from the platform, so it has to be declared after it.
    DisplayManager display{platform};
    std::vector<FilledRect> fills;
    std::vector<DrawnText> texts;
};

TEST_F(DebugTextPainterTest, SplitLinesLineUpInTwoColumns)
{
    DebugTextRender::StringList lines;
    const Color yellow = Color::Named(NamedColor::Yellow);
    const Color navy = Color::Named(NamedColor::Navy);
    DebugTextRender::AddString(lines, yellow, navy, u"Speed:%d", 12);
    DebugTextRender::AddString(lines, yellow, navy, u"%s", u"Hull");
    // The block is 40 + 16 = 56 wide and 2 * 13 = 26 high, so from (10, 20) it reaches (66, 46).
    // The backdrop goes 2 further on each side, from (8, 18) to (68, 48).
    DebugTextRender::DrawStrings(Point{10, 20}, lines, DebugTextRender::kAlignLeft, true, u':');
    Take(yellow.ToARGB());

    const uint32_t black = Packed(NamedColor::Black, 0.64f);
    const uint32_t white = Packed(NamedColor::White, 1.0f);
    // The left column is as wide as "Speed" (40), the right one as "12" (16);
    // two lines of 13.
    const std::vector<FilledRect> expectedFills = {
        {{8, 18, 68, 48}, black},                                                        // the backdrop, 2 around
        {{8, 18, 68, 19}, white}, {{67, 18, 68, 48}, white}, {{8, 47, 68, 48}, white}, // its outline
        {{8, 18, 9, 48}, white},
        {{10, 20, 50, 33}, navy.ToARGB()}, // each line's left part
        {{10, 33, 42, 46}, navy.ToARGB()},
    };
    EXPECT_EQ(fills, expectedFills);
    // The right column starts at 50, where the widest left part ends. Hull has no separator, so
    // all of it stands in the left column, 4 * 8 = 32 wide.
    const std::vector<DrawnText> expectedTexts = {
        {"Speed", {10, 20, 50, 33}}, {"12", {50, 20, 66, 33}}, {"Hull", {10, 33, 42, 46}}};
    EXPECT_EQ(texts, expectedTexts);

    // Unsplit, the separator stays in the text.
    DebugTextRender::DrawStrings(Point{10, 20}, lines, DebugTextRender::kAlignLeft, false, u':');
    Take(yellow.ToARGB());
    ASSERT_EQ(texts.size(), 2u);
    // One column now: eight characters of 8 pixels reach from 10 to 74.
    EXPECT_EQ(texts[0], (DrawnText{"Speed:12", {10, 20, 74, 33}}));
}

TEST_F(DebugTextPainterTest, BlocksArePlacedByTheirAlignment)
{
    DebugTextRender::StringList lines;
    DebugTextRender::Print(lines, u"%s", u"Speed:12");
    DebugTextRender::Print(lines, u"%s", u"Hull");
    struct Case {
        int32_t alignment;
        Point corner;
    };
    // A block of 56 x 26 placed from (10, 20) on 800 x 600.
    const Case cases[] = {{DebugTextRender::kAlignLeft, {10, 20}},
                          {DebugTextRender::kAlignRight, {800 - 10 - 56, 20}},
                          {DebugTextRender::kAlignCentre, {400 + 10 - 56, 20}},
                          {DebugTextRender::kAlignBottom, {10, 600 - 26 - 20}}};
    // For the right and bottom alignments the point is a distance from that edge: 800 - 10 - 56
    // gives x 734, and 600 - 26 - 20 gives y 554.
    for (const Case& c : cases) {
        DebugTextRender::DrawStrings(Point{10, 20}, lines, c.alignment, true, u':');
        Take(Color::Named(NamedColor::White).ToARGB());
        ASSERT_FALSE(fills.empty());
        // The backdrop is filled first. It starts 2 before the block's corner and ends at 56 + 2 =
        // 58 and 26 + 2 = 28 past it.
        EXPECT_EQ(fills[0].rect, (IntRect{c.corner.x - 2, c.corner.y - 2, c.corner.x + 58, c.corner.y + 28}))
            << "alignment " << c.alignment;
    }
}

TEST_F(DebugTextPainterTest, AnEmptyListDrawsOnlyTheBackdrop)
{
    DebugTextRender::StringList lines;
    DebugTextRender::DrawStrings(Point{30, 40}, lines, DebugTextRender::kAlignLeft, true, u':');
    Take(0);
    ASSERT_EQ(fills.size(), 5u); // the backdrop and its outline
    // The block itself is 0 x 0 at (30, 40), so only the border of 2 on each side is left, a 4 x 4
    // square.
    EXPECT_EQ(fills[0].rect, (IntRect{28, 38, 32, 42}));
    EXPECT_TRUE(texts.empty());
}

TEST_F(DebugTextPainterTest, MeasuringCountsTheWidestTextAndEveryLine)
{
    DebugTextRender::StringList lines;
    DebugTextRender::Print(lines, u"%s", u"ab");
    DebugTextRender::Print(lines, u"%s", u"abcd: e");
    DebugTextRender::Print(lines, u"%s", u"");
    // The widest text has seven characters, 7 * 8 = 56, with its separator counted like any other
    // character. Three lines of 13 make 39.
    EXPECT_EQ(DebugTextRender::MeasureStrings(lines), (IntSize{56, 39}));
}

} // namespace
} // namespace Tarv
