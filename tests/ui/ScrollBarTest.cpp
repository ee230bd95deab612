#include "support/WindowTesting.h"
#include "ui/FocusWindow.h"
#include "ui/ScrollBar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

class Changes final : public ScrollBarCallback {
public:
    void OnScrollBarChanged(ScrollBar& bar) override { positions.push_back(bar.position); }
    std::vector<int32_t> positions;
};

// A vertical bar 16 x 200 at (100, 50) over 0 .. 100 with a page of 20.
// The backdrop's content margins (top 10, bottom 10) make the arrows 10
// long, so the track runs from 60 to 240: 180 pixels. The thumb is
// ceil(180 * 20 / 100) = 36 long and moves over 144 pixels for the 80
// positions from 0 to 80.
class ScrollBarTest : public testing::Test {
protected:
    ScrollBarTest()
    {
        bar.callback = &changes;
        bar.SetArea({100, 50, 116, 250});
        bar.maximum = 100;
        bar.pageSize = 20;
    }

    void Press(int32_t y) { bar.OnCursorDown({108, y}, 0); }
    void Release() { bar.OnAnyCursorUp({0, 0}, 0); }

    TestKit::WindowBench bench;
    ScrollBar bar{u"bar", kScrollBarVertical};
    Changes changes;
};

TEST_F(ScrollBarTest, TheGeometryFollowsTheBackdropMarginsAndThePosition)
{
    ScrollBarGeometry g = bar.Geometry();
    EXPECT_EQ(g.track, (IntRect{100, 60, 116, 240}));
    EXPECT_EQ(g.beginArrow, (IntRect{100, 50, 116, 60}));
    EXPECT_EQ(g.endArrow, (IntRect{100, 240, 116, 250}));
    EXPECT_EQ(g.thumb, (IntRect{100, 60, 116, 96}));
    // Half way: 60 + 144 * 40 / 80.
    bar.position = 40;
    EXPECT_EQ(bar.Geometry().thumb, (IntRect{100, 132, 116, 168}));
    // A page of 1 would give a 2-pixel thumb: the overlay's 8-pixel image is
    // the least.
    bar.pageSize = 1;
    bar.position = 99;
    EXPECT_EQ(bar.Geometry().thumb, (IntRect{100, 232, 116, 240}));
    // The whole range in view: the thumb is the track.
    bar.pageSize = 100;
    EXPECT_EQ(bar.Geometry().thumb, g.track);
}

TEST_F(ScrollBarTest, TheHitTestNamesThePartAlongTheBar)
{
    bar.position = 40; // thumb 132 .. 168
    const std::pair<int32_t, int32_t> cases[] = {
        {50, kScrollBarBeginArrow}, {60, kScrollBarBeginArrow},  {61, kScrollBarTrackBefore},
        {131, kScrollBarTrackBefore}, {132, kScrollBarThumb},   {168, kScrollBarThumb},
        {169, kScrollBarTrackAfter}, {239, kScrollBarTrackAfter}, {240, kScrollBarEndArrow}};
    for (const auto& [y, part] : cases)
        EXPECT_EQ(bar.HitTest({500, y}), part) << y;
}

TEST_F(ScrollBarTest, ArrowsStepALineAndTheTrackAPage)
{
    bar.position = 40;
    Press(55); // begin arrow: 5 % of 100
    Release();
    Press(245);
    Release();
    Press(100); // track before the thumb: a page
    Release();
    Press(200);
    Release();
    EXPECT_EQ(changes.positions, (std::vector<int32_t>{35, 40, 20, 40}));
    // Without a page the track steps a line too.
    bar.pageSize = 0;
    bar.ScrollForward(true);
    EXPECT_EQ(bar.position, 45);
}

TEST_F(ScrollBarTest, ASmallRangeStepsOneAndPositionsStayInRange)
{
    bar.maximum = 10;
    bar.pageSize = 0;
    bar.position = 1;
    bar.ScrollBack(false); // 5 % of 10 is 0: at least 1
    EXPECT_EQ(bar.position, 0);
    bar.ScrollBack(false);
    EXPECT_EQ(bar.position, 0);
    bar.pageSize = 4;
    bar.position = 5;
    bar.ScrollForward(true);
    EXPECT_EQ(bar.position, 6); // 10 - 4
}

TEST_F(ScrollBarTest, TheWheelMovesByItsStepAgainstTheTurn)
{
    bar.wheelStep = 12;
    bar.position = 40;
    EXPECT_TRUE(bar.OnScrollWheel({0, 0}, 1.0f));
    EXPECT_EQ(bar.position, 28);
    bar.OnScrollWheel({0, 0}, -2.5f); // 40 - (-30)
    EXPECT_EQ(bar.position, 58);
    bar.OnScrollWheel({0, 0}, -100.0f);
    EXPECT_EQ(bar.position, 80);
    bar.OnScrollWheel({0, 0}, 1e30f);
    EXPECT_EQ(bar.position, 0);
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsAfterADelayAtFiftyStepsASecond)
{
    // Over 0 .. 1000 without a page a line is 50.
    bar.maximum = 1000;
    bar.pageSize = 0;
    bench.ticks.SetSeconds(10.0);
    const Point overEnd{108, 245};
    bar.OnCursorDown(overEnd, 0);
    EXPECT_EQ(bar.position, 50);
    bench.ticks.SetSeconds(10.1);
    bar.Render(overEnd);
    bench.ticks.SetSeconds(10.4);
    bar.Render(overEnd);
    EXPECT_EQ(bar.position, 50);
    // Past the delay, steps are due every 0.02 seconds from the last frame
    // before it (10.4): one at 10.41, then 10.42 .. 10.50 at 10.51.
    bench.ticks.SetSeconds(10.41);
    bar.Render(overEnd);
    EXPECT_EQ(bar.position, 100);
    bench.ticks.SetSeconds(10.51);
    bar.Render(overEnd);
    EXPECT_EQ(bar.position, 350);
    // After a stall, 11 steps are caught up and the rest is let go.
    bench.ticks.SetSeconds(20.0);
    bar.Render(overEnd);
    EXPECT_EQ(bar.position, 900);
    EXPECT_EQ(bar.repeatTime, 20.0f);
}

TEST_F(ScrollBarTest, MovingOffThePressedArrowStopsTheRepeatAndBackOnResumesIt)
{
    bar.maximum = 1000;
    bar.pageSize = 0;
    bench.ticks.SetSeconds(10.0);
    bar.OnCursorDown({108, 245}, 0);
    bench.ticks.SetSeconds(11.0);
    bar.Render({108, 200}); // over the track
    bar.Render({300, 245}); // beside the bar
    EXPECT_EQ(bar.position, 50);
    bar.Render({108, 245});
    EXPECT_EQ(bar.position, 50 + 11 * 50);
    // A release anywhere ends it.
    Release();
    bench.ticks.SetSeconds(12.0);
    bar.Render({108, 245});
    EXPECT_EQ(bar.position, 600);
}

TEST_F(ScrollBarTest, DraggingLessThanAPositionIsKeptUntilAWholeOneIsReached)
{
    // 144 pixels for 80 positions: one pixel is 0.56 of a position.
    bar.DragBy(1);
    EXPECT_EQ(bar.position, 0);
    EXPECT_FLOAT_EQ(bar.dragRemainder, 1.0f / 144.0f);
    bar.DragBy(1);
    EXPECT_EQ(bar.position, 1);
    EXPECT_FLOAT_EQ(bar.dragRemainder, 2.0f / 144.0f - 1.0f / 80.0f);
    bar.DragBy(72); // half the way: 40 positions more
    EXPECT_EQ(bar.position, 41);
    bar.DragBy(10000);
    EXPECT_EQ(bar.position, 80);
}

TEST_F(ScrollBarTest, ADragFollowsTheCursorFromFrameToFrame)
{
    Press(70); // on the thumb (60 .. 96)
    EXPECT_TRUE(bar.isDragging);
    bar.Render({108, 142}); // 72 pixels down
    EXPECT_EQ(bar.position, 40);
    EXPECT_EQ(bar.Geometry().thumb, (IntRect{100, 132, 116, 168}));
    Release();
    bar.Render({108, 240});
    EXPECT_EQ(bar.position, 40);
}

TEST_F(ScrollBarTest, AnEmptyRangeFillsTheTrackAndIgnoresDrags)
{
    bar.maximum = 0;
    bar.pageSize = 0;
    EXPECT_EQ(bar.Geometry().thumb, bar.Geometry().track);
    bar.DragBy(50);
    EXPECT_EQ(bar.position, 0);
    // A page beyond the range, a range inverted: still finite and in order.
    bar.minimum = 50;
    bar.maximum = -50;
    bar.pageSize = INT32_MAX;
    bar.DragBy(INT32_MAX);
    bar.ScrollForward(true);
    bar.ScrollByWheel(-1e30f);
    EXPECT_EQ(bar.position, 50);
}

TEST_F(ScrollBarTest, KeysPageOnlyWhileFocused)
{
    EXPECT_FALSE(bar.OnKey({kWindowKeyDown, 0, 1}));
    Window dialog(u"dialog");
    FocusWindow focus(dialog, nullptr);
    dialog.AddChild(bar);
    EXPECT_TRUE(bar.IsFocused());
    EXPECT_TRUE(bar.OnKey({kWindowKeyDown, 0, 1}));
    EXPECT_EQ(bar.position, 20);
    EXPECT_TRUE(bar.OnKey({kWindowKeyUp, 0, 1}));
    EXPECT_EQ(bar.position, 0);
    EXPECT_FALSE(bar.OnKey({kWindowKeyLeft, 0, 1}));
    dialog.RemoveChild(bar);
}

TEST_F(ScrollBarTest, PadDirectionsNeedPadNavigation)
{
    const WindowPadEvent down{0, 0, false, 0, -1};
    EXPECT_FALSE(bar.OnPadDirection(down));
    bar.padNavigation = true;
    EXPECT_TRUE(bar.OnPadDirection(down));
    EXPECT_TRUE(bar.OnPadDirection({0, 0, false, 1, 0}));
    EXPECT_EQ(changes.positions, (std::vector<int32_t>{20, 25}));
    EXPECT_FALSE(bar.OnPadDirection({1, 0, false, 0, 1}));
}

TEST_F(ScrollBarTest, ItPaintsOneLayeredItemOfFiveBrushes)
{
    bar.Render({0, 0});
    GetWindowPainter().Flush();
    // The thumb reaches 2 pixels over its ends (its content margins); the
    // track and thumb are framed vertically, the rest drawn exactly.
    EXPECT_EQ(bench.recorder.Take(),
              (std::vector<std::string>{"flush", "L0 brush VBack(Normal) 100,50,116,250",
                                        "L1 brush Thumb(Normal) 100,58,116,98",
                                        "L2 brush Overlay(Normal) 100,60,116,96",
                                        "L3 brush ArrowBegin(Normal) 100,50,116,60",
                                        "L4 brush ArrowEnd(Normal) 100,240,116,250"}));
    // Dragging shows the dragging variants.
    Press(70);
    bar.Render({108, 70});
    GetWindowPainter().Flush();
    const std::vector<std::string> lines = bench.recorder.Take();
    EXPECT_EQ(lines[2], "L1 brush ThumbDrag(Normal) 100,58,116,98");
    EXPECT_EQ(lines[3], "L2 brush OverlayDrag(Normal) 100,60,116,96");
}

TEST_F(ScrollBarTest, AHorizontalBarRunsAlongX)
{
    ScrollBar across(u"across", kScrollBarHorizontal);
    across.SetArea({0, 0, 200, 16});
    across.maximum = 100;
    across.pageSize = 50;
    across.position = 50;
    const ScrollBarGeometry g = across.Geometry();
    EXPECT_EQ(g.beginArrow, (IntRect{0, 0, 10, 16}));
    EXPECT_EQ(g.endArrow, (IntRect{190, 0, 200, 16}));
    EXPECT_EQ(g.thumb, (IntRect{100, 0, 190, 16}));
    EXPECT_EQ(across.HitTest({5, 900}), kScrollBarBeginArrow);
}

} // namespace
} // namespace Tarv
