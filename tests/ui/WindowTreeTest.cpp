/*
 * Checks how a window tree routes input, paints, lays out its children and keeps the keyboard
 * focus. The windows are mostly probes that write "name:operation" to one shared log, so the log's
 * order is the order of calls. Input enters at the root and is offered to the topmost window
 * first, and RouteInput returns whether a window took it; painting runs from parent to child. A
 * FocusWindow is bound to an owner, and focusable widgets added below that owner join its tab
 * order. Windows and containers point to each other, so tests also cover removal and destruction.
 */
#include "support/FakeTicks.h"
#include "support/TestSupport.h"
#include "support/WindowProbe.h"
#include "ui/FocusWindow.h"
#include "ui/MainWindow.h"
#include "ui/WindowCursor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::WindowProbe;

// Keeps the entries whose operation is exactly the given one. The colon check makes the match
// whole: "CursorUp" does not pick up "first:AnyCursorUp", where a y stands before the ending.
std::vector<std::string> Only(const std::vector<std::string>& log, const std::string& operation)
{
    std::vector<std::string> kept;
    for (const std::string& line : log) {
        // A line must be longer than the operation, or the subtractions below would wrap round,
        // the sizes being unsigned.
        if (line.size() > operation.size() && line.compare(line.size() - operation.size(), operation.size(),
                                                           operation) == 0 &&
            line[line.size() - operation.size() - 1] == ':')
            kept.push_back(line);
    }
    return kept;
}

// A panel with two overlapping buttons under a root that does not take
// clicks itself, like the main window.
class WindowTreeTest : public testing::Test {
protected:
    WindowTreeTest()
    {
        root.consumesCursorClicks = false;
        root.takesClicks = false;
        root.SetArea({0, 0, 800, 600});
        panel.SetArea({100, 100, 300, 300});
        // The two buttons share the square from 150,150 to 200,200, so 160,160 lies in both and
        // 120,120 only in first.
        first.SetArea({110, 110, 200, 200});
        second.SetArea({150, 150, 250, 250});
        root.AddChild(panel);
        panel.AddChild(first);
        panel.AddChild(second);
        log.clear();
    }

    bool Route(WindowInputKind kind, Point at, float wheel = 0.0f)
    {
        return root.RouteInput(kind, u"Test", at, 0, wheel, 0, nullptr);
    }

    std::vector<std::string> log;
    WindowProbe root{u"root", log};
    WindowProbe panel{u"panel", log};
    WindowProbe first{u"first", log};
    WindowProbe second{u"second", log};
};

TEST_F(WindowTreeTest, InputGoesToTheTopmostWindowUnderTheCursorFirst)
{
    // Both buttons hold (160, 160); the later child is on top and takes it.
    EXPECT_TRUE(Route(kWindowInputCursorDown, {160, 160}));
    EXPECT_EQ(log, (std::vector<std::string>{"second:CursorDown"}));

    // Where only the first holds the cursor, the second is not asked.
    log.clear();
    EXPECT_TRUE(Route(kWindowInputCursorDown, {120, 120}));
    EXPECT_EQ(log, (std::vector<std::string>{"first:CursorDown"}));

    // Edges are inside.
    log.clear();
    EXPECT_TRUE(Route(kWindowInputCursorDown, {250, 250}));
    EXPECT_EQ(log, (std::vector<std::string>{"second:CursorDown"}));
}

TEST_F(WindowTreeTest, AClickNoWindowTakesFallsThrough)
{
    // Outside the panel only the root is asked, and it does not take clicks.
    EXPECT_FALSE(Route(kWindowInputCursorDown, {50, 50}));
    EXPECT_EQ(log, (std::vector<std::string>{"root:CursorDown"}));
}

TEST_F(WindowTreeTest, AHiddenWindowHidesItsSubtreeFromPaintingAndRouting)
{
    panel.SetVisible(false);
    // first was not hidden itself; IsVisible also looks at the windows above it.
    EXPECT_FALSE(first.IsVisible());
    root.Paint({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"root:Render", "root:RenderOver"}));

    log.clear();
    EXPECT_FALSE(Route(kWindowInputCursorDown, {160, 160}));
    EXPECT_FALSE(Route(kWindowInputCursorQuery, {160, 160}));
    EXPECT_EQ(log, (std::vector<std::string>{"root:CursorDown", "root:CursorQuery"}));
}

TEST_F(WindowTreeTest, PaintingGoesParentFirstThenChildrenInOrderThenOverChildren)
{
    root.Paint({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"root:Render", "panel:Render", "first:Render", "first:RenderOver",
                                             "second:Render", "second:RenderOver", "panel:RenderOver",
                                             "root:RenderOver"}));
}

// A parent that disables its children.
class DisablingPanel final : public WindowProbe {
public:
    using WindowProbe::WindowProbe;
    bool IsWindowEnabled(Window&) override { return false; }
};

TEST_F(WindowTreeTest, ADisabledWindowIsHoveredButGetsNoClicksWheelOrPad)
{
    DisablingPanel holder(u"holder", log);
    WindowProbe inner(u"inner", log);
    holder.takesClicks = false;
    holder.SetArea({400, 100, 600, 300});
    inner.SetArea({400, 100, 600, 300});
    root.AddChild(holder);
    holder.AddChild(inner);
    // Ready to take cursor and wheel, so the refusals below come from its being disabled and not
    // from its own answers.
    inner.claimsCursor = true;
    inner.takesWheel = true;
    log.clear();

    // inner asks its parent, which says no; so it and its own children are
    // out of reach of clicks and the wheel.
    EXPECT_FALSE(inner.IsEnabled());
    EXPECT_FALSE(Route(kWindowInputCursorDown, {500, 200}));
    EXPECT_FALSE(Route(kWindowInputScrollWheelMoved, {500, 200}, 1.0f));
    const WindowPadEvent pad{0, 0, false, 0, 1};
    EXPECT_FALSE(root.RouteInput(kWindowInputPad, u"Pad", std::nullopt, 0, 0.0f, 0, &pad));
    EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("inner", 0) == 0; }));

    // The hover query still reaches it.
    log.clear();
    EXPECT_TRUE(Route(kWindowInputCursorQuery, {500, 200}));
    EXPECT_EQ(log, (std::vector<std::string>{"inner:CursorQuery"}));
    root.RemoveChild(holder);
}

TEST_F(WindowTreeTest, OneCursorUpReachesADeepButtonOncePerWindowOnThePath)
{
    // The route passes root, panel and second; each broadcasts to its
    // visible subtree, so second hears it three times and first twice.
    EXPECT_TRUE(Route(kWindowInputCursorUp, {160, 160}));
    const std::vector<std::string> anyUp = Only(log, "AnyCursorUp");
    EXPECT_EQ(std::count(anyUp.begin(), anyUp.end(), "second:AnyCursorUp"), 3);
    // first is not on the route but lies below root and panel, so it hears their two broadcasts;
    // root hears only its own.
    EXPECT_EQ(std::count(anyUp.begin(), anyUp.end(), "first:AnyCursorUp"), 2);
    EXPECT_EQ(std::count(anyUp.begin(), anyUp.end(), "root:AnyCursorUp"), 1);
}

TEST_F(WindowTreeTest, PreCursorQueryReachesEveryVisibleEnabledWindowWithoutACursor)
{
    // No point is passed, so no window is left out for its area, and as none takes the query it
    // runs through the whole tree.
    EXPECT_FALSE(root.RouteInput(kWindowInputPreCursorQuery, u"PreCursorQuery", std::nullopt, -1, 0.0f, 0, nullptr));
    EXPECT_EQ(log, (std::vector<std::string>{"second:PreCursorQuery", "first:PreCursorQuery", "panel:PreCursorQuery",
                                             "root:PreCursorQuery"}));
}

TEST_F(WindowTreeTest, AConsumedInputIsTimedOnTheWindowThatTookIt)
{
    TestKit::FakeTicks ticks;
    ticks.SetSeconds(42.5);
    Route(kWindowInputCursorDown, {160, 160});
    EXPECT_EQ(second.lastInputTimes[kWindowInputCursorDown], 42.5f);
    // -1 marks a kind of input the window has not consumed yet. panel lay on the route too, but
    // second took the press, so panel is not stamped.
    EXPECT_EQ(panel.lastInputTimes[kWindowInputCursorDown], -1.0f);
    EXPECT_EQ(second.lastInputTimes[kWindowInputCursorUp], -1.0f);
}

TEST_F(WindowTreeTest, AddingAChildLaysItOutBeforeItJoinsTheTree)
{
    WindowProbe box(u"box", log);
    WindowProbe inside(u"inside", log);
    box.AddChild(inside);
    // Drops the entries from building box, so what follows comes from joining panel alone.
    // Relayout appears for box only, while Added also reaches inside.
    log.clear();
    panel.AddChild(box);
    EXPECT_EQ(log, (std::vector<std::string>{"box:Relayout", "box:Added", "inside:Added"}));
    panel.RemoveChild(box);
}

TEST_F(WindowTreeTest, SetAreaLaysOutEveryChild)
{
    panel.SetArea({0, 0, 10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"panel:AreaChanged", "first:Relayout", "second:Relayout"}));
}

TEST_F(WindowTreeTest, SetAlphaOverwritesEveryDescendant)
{
    first.alpha = 0.25f;
    // The value replaces a child's own alpha instead of being multiplied with it: first ends at
    // 0.5, not 0.125.
    panel.SetAlpha(0.5f);
    EXPECT_EQ(first.alpha, 0.5f);
    EXPECT_EQ(second.alpha, 0.5f);
    EXPECT_EQ(root.alpha, 1.0f);
    EXPECT_EQ(first.WindowColor(), (Color{1.0f, 1.0f, 1.0f, 0.5f}));
}

TEST_F(WindowTreeTest, RemovingAChildKeepsTheOthersInOrder)
{
    WindowProbe third(u"third", log);
    panel.AddChild(third);
    panel.RemoveChild(first);
    EXPECT_EQ(first.parent, nullptr);
    ASSERT_EQ(panel.children.Count(), 2);
    EXPECT_EQ(panel.children[0], &second);
    EXPECT_EQ(panel.children[1], &third);
    // Not a child: nothing happens.
    panel.RemoveChild(first);
    EXPECT_EQ(panel.children.Count(), 2);
    panel.RemoveAllChildren();
    EXPECT_EQ(second.parent, nullptr);
    EXPECT_EQ(third.parent, nullptr);
}

TEST_F(WindowTreeTest, AWindowDestroyedInATreeLeavesIt)
{
    {
        // The inner block ends the probe's life while it is still a child; its destruction must
        // take it out of panel, or the Paint and Route below would follow a dangling pointer.
        WindowProbe passing(u"passing", log);
        panel.AddChild(passing);
        ASSERT_EQ(panel.children.Count(), 3);
    }
    ASSERT_EQ(panel.children.Count(), 2);
    // Painting and routing no longer reach it.
    root.Paint({0, 0});
    Route(kWindowInputCursorDown, {160, 160});
}

TEST_F(WindowTreeTest, AddingAChildOfAnotherParentMovesIt)
{
    WindowProbe other(u"other", log);
    // first still has panel as its parent; the call takes it out of that list as well, which
    // leaves panel with second alone.
    other.AddChild(first);
    EXPECT_EQ(first.parent, &other);
    EXPECT_EQ(panel.children.Count(), 1);
    EXPECT_EQ(other.children.Count(), 1);
}

TEST_F(WindowTreeTest, TheTreeDumpShowsStateNameAndAlphaWithHiddenChildrenCounted)
{
    // Away from panel, so its line is White and not the colour for a window under the cursor.
    GetWindowCursor().position = {0, 0};
    second.SetVisible(false);
    DebugTextRender::StringList lines;
    // The 1 is the starting depth, at two spaces a level: panel is indented by two, its children
    // by four. The hidden second gets no line of its own, just the count.
    panel.DumpTree(lines, 1);
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(TestKit::Narrow(lines[0].text.View()), "  [E][.]:panel (A=1.00)");
    EXPECT_EQ(TestKit::Narrow(lines[1].text.View()), "    [E][.]:first (A=1.00)");
    EXPECT_EQ(TestKit::Narrow(lines[2].text.View()), "    Hidden Children x1");
    EXPECT_EQ(lines[0].colour, Color::Named(NamedColor::White));
    EXPECT_EQ(lines[0].backdrop, Color::Named(NamedColor::Black));
}

TEST_F(WindowTreeTest, TheTreeDumpMarksTheWindowUnderTheCursorAndFlashesAnInput)
{
    TestKit::FakeTicks ticks;
    GetWindowCursor().position = {160, 160};
    DebugTextRender::StringList lines;
    second.DumpTree(lines, 0);
    EXPECT_EQ(lines[0].colour, Color::Named(NamedColor::YellowGreen));

    // A release consumed now flashes red; half a second later the line is
    // half way back.
    GetWindowCursor().position = {0, 0};
    // With the cursor out of the way only the flash colours the line; the route uses the point
    // given to it, not the cursor's position.
    Route(kWindowInputCursorUp, {160, 160});
    ticks.Advance(0.5);
    lines.Clear();
    second.DumpTree(lines, 0);
    // Half a second gives a factor of 0.5, so the fade from Red to White takes one second.
    EXPECT_EQ(lines[0].colour, Color::Lerp(Color::Named(NamedColor::Red), Color::Named(NamedColor::White), 0.5f));
}

TEST(MainWindowTest, TheProxyCoversTheMainWindowAndNeitherTakesClicks)
{
    MainWindow& main = GetMainWindow();
    main.SetArea({0, 0, 1024, 768});
    EXPECT_EQ(main.Proxy().area, (IntRect{0, 0, 1024, 768}));
    EXPECT_EQ(main.Proxy().parent, &main);
    EXPECT_FALSE(main.RouteInput(kWindowInputCursorDown, u"CursorDown", Point{10, 10}, 0, 0.0f, 0, nullptr));
    EXPECT_EQ(TestKit::Narrow(main.name), "MainWindow");
    EXPECT_EQ(TestKit::Narrow(main.Proxy().name), "ProxyTopLevelChild");
}

// A dialog owning a tab order of three widgets.
class FocusTest : public WindowTreeTest, public FocusWindowCallback {
protected:
    FocusTest()
    {
        for (WindowProbe* widget : {&a, &b, &c}) {
            widget->focusable = true;
            widget->SetArea({0, 0, 10, 10});
        }
        dialog.SetArea({0, 0, 100, 100});
        dialog.AddChild(a);
        dialog.AddChild(b);
        dialog.AddChild(c);
        root.AddChild(dialog);
    }

    WindowProbe dialog{u"dialog", log};
    // Declared after dialog, which it is bound to, and before the widgets, so it exists when the
    // constructor body adds them and goes after them on destruction.
    FocusWindow focus{dialog, this};
    WindowProbe a{u"a", log};
    WindowProbe b{u"b", log};
    WindowProbe c{u"c", log};
};

TEST_F(FocusTest, WidgetsJoinTheirOwnersContainerInTreeOrder)
{
    ASSERT_EQ(focus.focusables.Count(), 3);
    EXPECT_EQ(focus.focusables[0], &a);
    EXPECT_EQ(focus.focusables[2], &c);
    EXPECT_EQ(a.focusWindow, &focus);
    EXPECT_EQ(dialog.focusWindow, &focus);
    EXPECT_TRUE(a.IsFocused());
}

TEST_F(FocusTest, TheFocusedWidgetIsTheOneAtTheIndexWhenItCanHoldTheFocus)
{
    focus.focusIndex = 4; // modulo the count
    EXPECT_EQ(focus.GetFocusedWindow(), &b);
    b.SetVisible(false);
    // The index still points to b; a widget that cannot hold the focus gives null, not its
    // neighbour.
    EXPECT_EQ(focus.GetFocusedWindow(), nullptr);
    focus.focusIndex = -1;
    EXPECT_EQ(focus.GetFocusedWindow(), nullptr);
    focus.TakeFocus(c);
    EXPECT_EQ(focus.focusIndex, 2);
    EXPECT_TRUE(c.IsFocused());
}

TEST_F(FocusTest, MovingTheFocusSkipsWidgetsThatCannotHoldItAndWraps)
{
    b.SetVisible(false);
    // Indexes are a 0, b 1, c 2: forward from 0 passes over 1 to 2, forward again wraps to 0, and
    // back from 0 wraps to 2.
    EXPECT_TRUE(focus.MoveFocus(true));
    EXPECT_EQ(focus.GetFocusedWindow(), &c);
    EXPECT_TRUE(focus.MoveFocus(true));
    EXPECT_EQ(focus.GetFocusedWindow(), &a);
    EXPECT_TRUE(focus.MoveFocus(false));
    EXPECT_EQ(focus.GetFocusedWindow(), &c);
}

TEST_F(FocusTest, ARemovedWidgetLeavesTheListButKeepsItsContainer)
{
    // The two entries left are a and c. b keeps its pointer to the container but does not get back
    // into the tab order by being added again.
    dialog.RemoveChild(b);
    EXPECT_EQ(focus.focusables.Count(), 2);
    EXPECT_EQ(b.focusWindow, &focus);
    // Added again it does not join a second time.
    dialog.AddChild(b);
    EXPECT_EQ(focus.focusables.Count(), 2);
}

TEST_F(FocusTest, WidgetsForgetAContainerThatIsGone)
{
    WindowProbe owner(u"owner", log);
    WindowProbe widget(u"widget", log);
    widget.focusable = true;
    {
        // owner and widget outlive this container, so its destructor has to clear their pointers
        // to it. It is built without a callback.
        FocusWindow shortLived(owner, nullptr);
        owner.AddChild(widget);
        EXPECT_EQ(widget.focusWindow, &shortLived);
    }
    EXPECT_EQ(widget.focusWindow, nullptr);
    EXPECT_EQ(owner.focusWindow, nullptr);
    EXPECT_FALSE(widget.IsFocused());
}

} // namespace
} // namespace Tarv
