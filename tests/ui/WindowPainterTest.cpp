/*
 * Checks what the painter stores and the order in which a flush draws it. A test queues items, or
 * adds parts and joins them into a layered item, calls Flush, and takes from the recorder one line
 * of text per draw, headed by "flush". The painter, the cursor and the debug switches come from
 * Get functions and outlive a test, so fixture and tests empty or reset them. Brush states are
 * tested by setting the cursor first and then calling BeginPaintPass. The last test looks instead
 * at the draws that reach a recording device.
 */
#include "files/OpenedFile.h"
#include "media/brushes/Brush.h"
#include "media/render/FontSystem.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"
#include "support/WindowTesting.h"
#include "ui/WindowCursor.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowPainter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// Named brushes without images: the painter's choices are what is checked.
class WindowPainterTest : public testing::Test {
protected:
    WindowPainterTest()
    {
        const char16_t* names[] = {u"Backdrop", u"Thumb", u"Overlay", u"Begin", u"End"};
        for (int32_t i = 0; i < 5; ++i)
            brushes[i].name = names[i];
        // A cursor left over an area by an earlier test would turn the expected Normal brushes
        // into CursorOver or Pressed.
        GetWindowCursor() = WindowCursor{};
    }
    ~WindowPainterTest() override
    {
        // Items still queued point to this fixture's brushes, so they are flushed here, while the
        // members are alive, and do not stay in the painter for the next test.
        painter.Flush();
        painter.EndPaintPass();
        GetWindowCursor() = WindowCursor{};
    }

    // A scroll bar's five layers over the area, one brush each.
    void QueueScrollBar(int32_t key, const IntRect& area, int32_t layerCount = 5)
    {
        std::array<WindowPaintLayer, 5> layers;
        for (int32_t i = 0; i < layerCount; ++i) {
            // Layer i gets a strip one unit high, so a recorded rectangle tells both bar and
            // layer: with area 20,0,30,100 layer 3 is 20,3,30,4.
            const IntRect part{area.left, area.top + i, area.right, area.top + i + 1};
            layers[i] = {kLayerBrush, painter.AddBrushItem(WindowPainter::InitBrushItem(white, part, &brushes[i], 5))};
        }
        painter.PaintLayeredItem(key, std::span(layers.data(), layerCount));
    }

    WindowPainter& painter = GetWindowPainter();
    TestKit::PaintRecorder recorder;
    std::array<Brush, 5> brushes;
    const Color white = Color::Named(NamedColor::White);
};

TEST_F(WindowPainterTest, LikeLayeredItemsAreDrawnLayerByLayer)
{
    QueueScrollBar(2, {0, 0, 10, 100});
    QueueScrollBar(2, {20, 0, 30, 100});
    QueueScrollBar(2, {40, 0, 50, 100});
    painter.Flush();
    std::vector<std::string> expected{"flush"};
    const char* names[] = {"Backdrop", "Thumb", "Overlay", "Begin", "End"};
    for (int32_t layer = 0; layer < 5; ++layer) {
        // The layer is the outer loop: the three bars share a key and are queued next to each
        // other, so the flush draws Backdrop for the three, then Thumb for the three, and so on,
        // 15 lines after the "flush".
        for (int32_t bar = 0; bar < 3; ++bar)
            expected.push_back("L" + std::to_string(layer) + " brush " + names[layer] + "(Normal) " +
                               TestKit::RectText({20 * bar, layer, 20 * bar + 10, layer + 1}));
    }
    EXPECT_EQ(recorder.Take(), expected);
}

TEST_F(WindowPainterTest, AnotherKeyOrAnotherKindSplitsTheRun)
{
    QueueScrollBar(2, {0, 0, 10, 100}, 2);
    QueueScrollBar(3, {20, 0, 30, 100}, 2);
    // Only neighbours form a run: this bar has the first one's key, but the key 3 between them
    // keeps it from joining, as the rectangle does for the last bar.
    QueueScrollBar(2, {40, 0, 50, 100}, 2);
    painter.PaintRectangle(white, {1, 2, 3, 4});
    QueueScrollBar(2, {60, 0, 70, 100}, 2);
    painter.Flush();
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"flush", "L0 brush Backdrop(Normal) 0,0,10,1",
                                        "L1 brush Thumb(Normal) 0,1,10,2",
                                        "L0 brush Backdrop(Normal) 20,0,30,1", "L1 brush Thumb(Normal) 20,1,30,2",
                                        "L0 brush Backdrop(Normal) 40,0,50,1", "L1 brush Thumb(Normal) 40,1,50,2",
                                        "rect 1,2,3,4", "L0 brush Backdrop(Normal) 60,0,70,1",
                                        "L1 brush Thumb(Normal) 60,1,70,2"}));
}

TEST_F(WindowPainterTest, TheFirstItemOfARunSaysHowManyLayersAreDrawn)
{
    // The run's layer count is taken from this item, so layers 1 and 2 of the second bar are
    // stored but not drawn.
    QueueScrollBar(2, {0, 0, 10, 100}, 1);
    QueueScrollBar(2, {20, 0, 30, 100}, 3);
    painter.Flush();
    EXPECT_EQ(recorder.Take(), (std::vector<std::string>{"flush", "L0 brush Backdrop(Normal) 0,0,10,1",
                                                         "L0 brush Backdrop(Normal) 20,0,30,1"}));
}

TEST_F(WindowPainterTest, PartsOfALayeredItemAreNotDrawnByThemselves)
{
    // The Add calls store a record and return its index without making an entry in the paint list;
    // that is why the count below is 1, for the layered item alone.
    const int32_t text = painter.AddTextItem(WindowPainter::InitTextItem(u"Label", white, {0, 0, 50, 10}, 1, {}));
    const int32_t fill = painter.AddRectangleItem(WindowRectangleItem{{5, 5, 6, 6}, white, nullptr});
    const std::array<WindowPaintLayer, 4> layers{
        WindowPaintLayer{kLayerRectangle, fill}, WindowPaintLayer{-1, -1}, WindowPaintLayer{kLayerText, text},
        WindowPaintLayer{kLayerBrush, 3999}}; // names no stored brush
    painter.PaintLayeredItem(7, layers);
    EXPECT_EQ(painter.Count(0), 1);
    painter.Flush();
    // Layers 1 and 3 give no output, yet the text is still L2: a skipped layer keeps its place in
    // the numbering.
    EXPECT_EQ(recorder.Take(),
              (std::vector<std::string>{"flush", "L0 rect 5,5,6,6", "L2 text \"Label\" font 1 0,0,50,10"}));
}

TEST_F(WindowPainterTest, FullTablesRefuseTheirRecordsAndAFullListDropsItsEntry)
{
    for (int32_t i = 0; i < WindowPainter::kTextCapacity; ++i)
        EXPECT_EQ(painter.QueueTextItem(WindowPainter::InitTextItem(u"t", white, {}, 0, {})), i);
    // Queue and Add share one text table, so once the loop has used the last index both return -1.
    EXPECT_EQ(painter.QueueTextItem(WindowPainter::InitTextItem(u"t", white, {}, 0, {})), -1);
    EXPECT_EQ(painter.AddTextItem(WindowPainter::InitTextItem(u"", white, {}, 0, {})), -1);
    painter.Flush();
    recorder.Take();

    // 3999 brushes and a border fill the list; a rectangle is still stored
    // but never drawn.
    for (int32_t i = 0; i < WindowPainter::kPaintListCapacity - 1; ++i)
        painter.QueueBrushItem(WindowPainter::InitBrushItem(white, {}, &brushes[0], 5));
    EXPECT_EQ(painter.PaintRectangleBorder(white, {}, 1), 0);
    // Index 0 shows that the rectangle table, separate from the brushes, had room; only the list
    // entry was lost.
    EXPECT_EQ(painter.PaintRectangle(white, {9, 9, 9, 9}), 0);
    // The loop used 3999 brush records, so this one still gets the last index and the next is
    // refused, though the full list draws neither.
    EXPECT_EQ(painter.QueueBrushItem(WindowPainter::InitBrushItem(white, {}, &brushes[0], 5)),
              WindowPainter::kBrushCapacity - 1);
    EXPECT_EQ(painter.QueueBrushItem(WindowPainter::InitBrushItem(white, {}, &brushes[0], 5)), -1);
    EXPECT_EQ(painter.Count(0), WindowPainter::kPaintListCapacity);
    painter.Flush();
    const std::vector<std::string> lines = recorder.Take();
    EXPECT_EQ(lines.size(), 1u + WindowPainter::kPaintListCapacity);
    EXPECT_EQ(lines.back(), "border 1 0,0,0,0");
}

TEST_F(WindowPainterTest, AfterAFlushEveryCountIsZeroAndTheHighestCountsAreKept)
{
    for (int32_t i = 0; i < 3; ++i)
        painter.PaintRectangle(white, {});
    painter.PaintText(u"a", {}, white, 0, 0, 0);
    painter.Flush();
    painter.PaintRectangle(white, {});
    painter.Flush();
    for (int32_t i = 0; i < WindowPainter::kCountCount; ++i)
        EXPECT_EQ(painter.Count(i), 0) << i;
    // Index 0 is the paint list and 5 the rectangles. The first flush held three rectangles and a
    // text, four list entries, and the later flush of one does not lower that mark. The checks ask
    // for "at least", since other tests may have raised the marks of the same painter.
    EXPECT_GE(painter.HighWaterMark(0), 4);
    EXPECT_GE(painter.HighWaterMark(5), 3);
    EXPECT_EQ(painter.Mode(), WindowPainter::kModeNone);
}

TEST_F(WindowPainterTest, TheBrushStateFollowsEnablementCursorAndFocus)
{
    GetWindowCursor().position = {15, 15};
    GetWindowCursor().buttonsDown[0] = true;
    painter.BeginPaintPass(nullptr);
    const IntRect under{10, 10, 20, 20};
    const IntRect away{30, 30, 40, 40};
    struct Case {
        IntRect area;
        bool enabled, focused, hot;
        const char* state;
    };
    // Being disabled beats the held button, and hot gives Pressed even away from the cursor and
    // with the focus. In the last case the cursor's x of 15 equals the left edge, which does not
    // count as under the cursor.
    const Case cases[] = {
        {under, true, false, false, "Pressed"},  {under, false, false, false, "Disabled"},
        {away, true, true, false, "Focused"},    {away, true, false, false, "Normal"},
        {away, true, true, true, "Pressed"},     {{15, 10, 20, 20}, true, false, false, "Normal"}, // on the edge
    };
    for (const Case& c : cases)
        painter.QueueBrushItem(WindowPainter::InitBrushItemWithState(white, c.area, c.enabled, c.focused, c.hot,
                                                                     &brushes[0], 5));
    painter.Flush();
    const std::vector<std::string> lines = recorder.Take();
    // There is one line more than there are cases, for the leading "flush". A wrong size must end
    // the test here, as the loop below indexes by it.
    ASSERT_EQ(lines.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(lines[i + 1].find(std::string("(") + cases[i].state + ")"), std::string::npos) << lines[i + 1];

    // Without the button the cursor only hovers.
    GetWindowCursor().buttonsDown[0] = false;
    painter.BeginPaintPass(nullptr);
    painter.QueueBrushItem(WindowPainter::InitBrushItem(white, under, &brushes[0], 5));
    painter.Flush();
    EXPECT_EQ(recorder.Take().back(), "brush Backdrop(CursorOver) 10,10,20,20");
}

TEST_F(WindowPainterTest, TheBrushTargetsListBrushesUnderTheCursorAndAllDrawn)
{
    WindowDebugSwitches& switches = GetWindowDebugSwitches();
    switches.showBrushesUnderCursor = true;
    switches.showBrushesRendered = true;
    // The box is left, top, right, bottom while the list prints position and size, so 4,8,20,40
    // reads Tex[4,8,16,32]. A box that was not set shows as -1,-1,0,0, as for Overlay.
    brushes[1].states[kBrushStateCursorOver].pixelBox = {4, 8, 20, 40};
    GetWindowCursor().position = {15, 15};
    painter.BeginPaintPass(nullptr);
    painter.PaintBrush(&brushes[1], {10, 10, 30, 20}, white);
    painter.PaintBrush(&brushes[2], {50, 50, 60, 60}, white);
    painter.Flush();
    painter.EndPaintPass();
    ASSERT_EQ(switches.brushesUnderCursor.Count(), 1);
    EXPECT_EQ(TestKit::Narrow(switches.brushesUnderCursor[0].text.View()),
              "Thumb(CursorOver) Area[10,10,20,10] Tex[4,8,16,32]");
    ASSERT_EQ(switches.brushesRendered.Count(), 2);
    EXPECT_EQ(TestKit::Narrow(switches.brushesRendered[1].text.View()),
              "Overlay(Normal) Area[50,50,10,10] Tex[-1,-1,0,0]");
    switches = WindowDebugSwitches{};
}

TEST_F(WindowPainterTest, TheBrushListsStopGrowingUntilTheOverlayEmptiesThem)
{
    WindowDebugSwitches& switches = GetWindowDebugSwitches();
    switches.showBrushesRendered = true;
    for (int32_t frame = 0; frame < 3; ++frame) {
        painter.BeginPaintPass(nullptr);
        for (int32_t i = 0; i < 600; ++i)
            painter.PaintBrush(&brushes[0], {}, white);
        painter.Flush();
        painter.EndPaintPass();
    }
    // A new pass does not empty the list: it holds 600 entries after the first frame, is full at
    // 1000 during the second, and the third adds none.
    EXPECT_EQ(switches.brushesRendered.Count(), 1000);
    switches = WindowDebugSwitches{};
}

TEST_F(WindowPainterTest, ALoggedFlushWritesItsCountsAndEachItem)
{
    TestKit::ScratchFolder folder;
    brushes[0].states[kBrushStateNormal].fileName = u"Frame.tga";
    OpenedFile* log = OpenFile(folder.WideFile("window.log"), FileAccess::Write, FileMode::Text);
    ASSERT_NE(log, nullptr);
    painter.BeginPaintPass(log);
    painter.PaintBrush(&brushes[0], {0, 0, 5, 5}, white);
    painter.PaintText(u"Hi", {}, white, 0, 0, 0);
    painter.PaintRectangle(white, {});
    painter.PaintRectangleBorder(white, {}, 2);
    const std::array<Point, 2> points{Point{0, 0}, Point{5, 5}};
    painter.PaintLine(points, white);
    painter.Flush();
    painter.EndPaintPass();
    ASSERT_TRUE(CloseFile(log));
    // The five paint items are one each of brush, text, rectangle, border and line. The text file
    // starts with a byte order mark and ends its lines with CR LF.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("window.log")),
              "\xEF\xBB\xBF\r\nWindowPainter -> Flush\r\nPaintItems      : 5\r\nLayeredItems    : 0\r\n"
              "Brushes         : 1\r\nBrushesAdditive : 0\r\nFontText        : 1\r\nRectangle       : 1\r\n"
              "RectangleBorder : 1\r\nLine            : 1\r\n\r\nBrush:Backdrop (Frame.tga)\r\nFontText:Hi\r\n"
              "Rectangle\r\nRectangleBorder\r\nLine\r\n");
}

// A brush with an image, a text in a loaded font, a filled rectangle.
TEST(WindowPainterDeviceTest, TheRecordingDeviceReceivesTheItemsInOrder)
{
    TestKit::RenderBench bench;
    bench.root.AddFile("Textures/Frame.tga", "image");
    Brush brush;
    brush.name = u"Frame";
    // The same image goes into each state, so the draw does not depend on which state the cursor
    // selects.
    for (Brush::StateInfo& state : brush.states) {
        state.SetTexture(u"Frame.tga");
        state.pixelBox = {0, 0, 16, 16};
    }
    brush.ComputeTextureCoordinates();
    TestKit::AddFontFiles(bench.root);
    GetFontSystem().LoadFonts();

    WindowPainter& painter = GetWindowPainter();
    painter.PaintBrush(&brush, {10, 10, 26, 26}, Color::Named(NamedColor::White));
    painter.PaintText(u"Hello", {0, 30, 100, 50}, Color::Named(NamedColor::Red), kFontUsageLabel, 0, 1);
    painter.PaintRectangle(Color::Named(NamedColor::Blue), {0, 60, 10, 70});
    // Drops whatever was recorded during set-up, so the next take holds the flush alone.
    bench.TakeDraws();
    painter.Flush();
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    // The variant text has no shadow: one text draw.
    EXPECT_EQ(TestKit::SummarizeDraws(draws), "Prim2D.fx RenderWithPixelShader pass 0 buffers [Frame.tga] x1\n"
                                              "  pass -1 text [-] x1\n"
                                              "Prim2D.fx RenderWithPixelShader pass 0 buffers [-] x1\n");
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(TestKit::Narrow(draws[1].text), "Hello");
    EXPECT_EQ(draws[1].rect, (IntRect{0, 30, 100, 50}));
    EXPECT_EQ(draws[2].screenVertices.size(), 4u);

    // Fonts and textures are released while bench, declared first, still exists.
    GetFontSystem().UnloadFonts();
    brush.ReleaseTextures();
}

} // namespace
} // namespace Tarv
