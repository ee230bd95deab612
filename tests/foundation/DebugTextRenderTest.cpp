/*
 * Checks how debug text is collected into a list of coloured lines and handed to a painter. Print,
 * PrintPlain and AddString append formatted lines, and DrawStrings passes the whole list on as one
 * block with position, alignment and separator. DebugTextCapture stands in as the painter while it
 * lives, so it must exist before the draw under test.
 */
#include "foundation/DebugTextRender.h"
#include "support/DebugTextCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(DebugTextRender, LinesKeepTheirTextAndColours)
{
    DebugTextRender::StringList lines;
    DebugTextRender::Print(lines, u"%s", u"100%d done");
    DebugTextRender::PrintPlain(lines, Color::Named(NamedColor::Red), u"%d lines", 2);
    const Color pink = Color::Named(NamedColor::Pink);
    // The 300 characters are cut to 255 when the line is stored.
    DebugTextRender::AddString(lines, pink, pink, u"%s", std::u16string(300, u'x'));
    ASSERT_EQ(lines.Count(), 3);
    // Formatted once: a percent sign in the text stays as it is.
    EXPECT_EQ(TestKit::Narrow(lines[0].text.View()), "100%d done");
    EXPECT_EQ(lines[0].colour, Color::Named(NamedColor::White));
    // Print leaves the backdrop fully transparent, whereas AddString takes one explicitly.
    EXPECT_EQ(lines[0].backdrop, (Color{0.0f, 0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(lines[1].colour, Color::Named(NamedColor::Red));
    EXPECT_EQ(lines[2].text.Length(), 255);
    EXPECT_EQ(lines[2].backdrop, pink);

    // Drawn by the installed painter; without one, nothing happens.
    DebugTextRender::DrawStrings(Point{5, 5}, lines, DebugTextRender::kAlignLeft, true, u':');
    TestKit::DebugTextCapture capture;
    DebugTextRender::DrawStrings(Point{5, 6}, lines, DebugTextRender::kAlignBottom, false, u' ');
    // The draw made before the capture existed left no trace, so only the second one counts.
    ASSERT_EQ(capture.blocks.size(), 1u);
    EXPECT_EQ(capture.blocks[0].position, (Point{5, 6}));
    EXPECT_EQ(capture.blocks[0].alignment, DebugTextRender::kAlignBottom);
    EXPECT_EQ(capture.blocks[0].lines.size(), 3u);
}

TEST(DebugTextRender, TheMemoryReportSaysThereIsNone)
{
    TestKit::DebugTextCapture capture;
    DebugTextRender::ShowMemoryReport();
    ASSERT_EQ(capture.blocks.size(), 1u);
    const TestKit::DebugTextCapture::Block& block = capture.blocks[0];
    EXPECT_EQ(block.position, (Point{5, 5}));
    EXPECT_EQ(block.alignment, DebugTextRender::kAlignLeft);
    // With splitting on, the separator tells where a line is divided into columns.
    EXPECT_TRUE(block.split);
    EXPECT_EQ(block.separator, u':');
    EXPECT_EQ(block.Texts(), (std::vector<std::string>{
                                 "No Memory Info Available! (ENGINE_DEFINE__COMPILE_IN_DEBUG_MEMORY_FUNCTIONS not "
                                 "#defined)"}));
    EXPECT_EQ(block.lines[0].colour, Color::Named(NamedColor::Red));
    // Opaque black, unlike the transparent backdrop that Print gives.
    EXPECT_EQ(block.lines[0].backdrop, (Color{0.0f, 0.0f, 0.0f, 1.0f}));
}

} // namespace
} // namespace Tarv
