/*
 * Checks a text list inside a parent that counts what it hears: how the area is split, how items
 * are measured, and how selection, scrolling and painting follow. Cursor releases, keys and direct
 * calls all end in the same selection, and a change is reported to the callback if there is one,
 * else to the parent. Item heights add up to the total that sets the scroll bar's range, and the
 * bar's position decides the first visible item. Time comes from the bench's clock, so double
 * releases are exact.
 */
#include "support/WindowTesting.h"
#include "ui/FocusWindow.h"
#include "ui/InterfaceColors.h"
#include "ui/TextList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// The parent hears of activations and of selection changes the list has no
// callback for.
class ListHolder final : public Window {
public:
    ListHolder() : Window(u"holder") {}
    ~ListHolder() override { RemoveAllChildren(); }
    void OnChildActivated(Window&) override { ++activations; }
    void OnChildSelectionChanged(Window&) override { ++selectionChanges; }

    int32_t activations = 0;
    int32_t selectionChanges = 0;
};

// A list 200 x 140 at (100, 100) in font 1 (lines of 13, items of 14). The
// scroll bar (16 wide) sits inside the backdrop's content margins (right 3,
// top 4, bottom 5); the items go in the rest, less the "Common" content
// margins (2, 1, 2, 1): (102, 101) .. (282, 239), 138 high.
class TextListTest : public testing::Test {
protected:
    TextListTest()
    {
        holder.AddChild(list);
        list.SetArea({100, 100, 300, 240});
    }

    // The letters start over after 26 items; the tests that look at texts stay below that, so each
    // text is unique there. The last argument, 0, means no wrapping.
    void AddItems(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            list.AddItem(TextListItem(u"item" + std::u16string(1, char16_t(u'A' + i % 26)), 0));
    }
    // Unscrolled, item i starts at 101 + 14 * i, so 105 hits item 0, 120 item 1 and 135 item 2.
    void Release(int32_t y) { list.OnCursorUp({150, y}, 0); }

    TestKit::WindowBench bench;
    ListHolder holder;
    TextList list{u"list", kFontUsageListItem, 1, 1};
};

TEST_F(TextListTest, TheScrollBarAndTheItemsShareTheArea)
{
    // The bar ends at 300 - 3 = 297 and starts 16 before it, at 281; vertically it runs from 100 +
    // 4 to 240 - 5. The content area gives up the bar's width alone: 300 - 16 = 284.
    EXPECT_EQ(list.scrollBar.area, (IntRect{281, 104, 297, 235}));
    EXPECT_EQ(list.contentArea, (IntRect{100, 100, 284, 240}));
    EXPECT_EQ(list.GetContentArea(), (IntRect{102, 101, 282, 239}));
    EXPECT_EQ(list.scrollBar.parent, &list);
    // With both last arguments 0 the list has no bar: the content takes the whole area and the bar
    // gets no parent.
    TextList bare(u"bare", kFontUsageListItem, 0, 0);
    bare.SetArea({0, 0, 50, 50});
    EXPECT_EQ(bare.contentArea, (IntRect{0, 0, 50, 50}));
    EXPECT_EQ(bare.scrollBar.parent, nullptr);
}

TEST_F(TextListTest, ItemHeightsComeFromTheFontAndWrapping)
{
    list.AddItem(TextListItem(u"plain", 0));
    // 176 pixels (180 less the 4 of the text offset) hold 22 characters: the
    // wrapped text takes two lines of 13, and 1 for its shadow.
    list.AddItem(TextListItem(u"aaaaaaaaaa bbbbbbbbbb cccccccccc", 1));
    list.AddItem(TextListItem(u"", 1));
    // The spacing counts for items added from here on: the earlier ones keep their heights and the
    // next is 14 + 3 = 17. An empty wrapped item is still one line high.
    list.itemSpacing = 3;
    list.AddItem(TextListItem(u"spaced", 0));
    EXPECT_EQ(list.items[0].height, 14);
    EXPECT_EQ(list.items[1].height, 27);
    EXPECT_EQ(list.items[2].height, 14);
    EXPECT_EQ(list.items[3].height, 17);
    EXPECT_EQ(list.totalHeight, 14 + 27 + 14 + 17);
    EXPECT_EQ(list.scrollBar.maximum, list.totalHeight);
    // The content, 72 high, is shorter than the view's 138, so the page is the content's height.
    EXPECT_EQ(list.scrollBar.pageSize, 72);
}

TEST_F(TextListTest, TheTenThousandAndFirstItemReplacesTheLast)
{
    for (int32_t i = 0; i < TextList::kMaxItems; ++i)
        list.AddItem(TextListItem::WithValue1(u"x", i));
    // The list is full, so this item takes index 9999. The total height does not grow, because the
    // replaced item's 14 go out as the new one's come in.
    list.AddItem(TextListItem::WithValue1(u"new", -5));
    ASSERT_EQ(list.items.Count(), TextList::kMaxItems);
    EXPECT_EQ(list.items[9998].value1, 9998);
    EXPECT_EQ(list.items[9999].value1, -5);
    EXPECT_EQ(list.totalHeight, 14 * TextList::kMaxItems);
}

TEST_F(TextListTest, ASecondReleaseWithinHalfASecondActivatesTheItem)
{
    AddItems(3);
    bench.ticks.SetSeconds(10.0);
    Release(120); // item 1 (115 .. 129)
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_EQ(holder.activations, 0);
    // 0.4 seconds after the first release counts as a second one. The release at 11.0 comes 0.6
    // after that and only selects.
    bench.ticks.SetSeconds(10.4);
    Release(120);
    EXPECT_EQ(holder.activations, 1);
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    bench.ticks.SetSeconds(11.0);
    Release(120);
    EXPECT_EQ(holder.activations, 1);
    // Releasing another item moves the single selection.
    Release(135);
    EXPECT_EQ(list.selection.Count(), 1);
    EXPECT_EQ(list.GetSelectedIndex(), 2);
}

TEST_F(TextListTest, AMultiSelectListTogglesWithinItsLimit)
{
    AddItems(4);
    list.isMultiSelect = true;
    list.maxSelectionCount = 2;
    Release(105);
    Release(120);
    Release(135); // beyond the limit: nothing added
    EXPECT_EQ(list.selection.Count(), 2);
    EXPECT_FALSE(list.IsItemSelected(2));
    Release(105); // deselects
    EXPECT_EQ(list.GetSelectedIndex(), 1);
}

TEST_F(TextListTest, WithoutACallbackTheParentHearsOfSelections)
{
    AddItems(2);
    list.SetItemSelected(0, true);
    list.ClearSelection();
    EXPECT_EQ(holder.selectionChanges, 2);
    // Repeating a selection still notifies, though the item is listed once, so the three calls
    // below count 3 and a single deselection is enough.
    struct Counter final : TextListCallback {
        void OnSelectionChanged(TextList&) override { ++count; }
        int32_t count = 0;
    } counter;
    list.callback = &counter;
    list.SetItemSelected(1, true);
    list.SetItemSelected(1, true); // listed once
    list.SetItemSelected(1, false);
    EXPECT_EQ(counter.count, 3);
    EXPECT_FALSE(list.IsItemSelected(1));
    list.SetItemSelected(1, true);
    EXPECT_EQ(holder.selectionChanges, 2);
    // Removing any item empties the selection.
    list.RemoveItem(0);
    EXPECT_EQ(list.GetSelectedIndex(), -1);
    // The counter is a local and goes before the list does, so the list must not keep pointing at
    // it.
    list.callback = nullptr;
}

TEST_F(TextListTest, SelectingByTextFallsBackToTheFirstItem)
{
    AddItems(3);
    list.SelectItemByText(u"itemC");
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    list.SelectItemByText(u"nothing");
    EXPECT_EQ(list.GetSelectedIndex(), 0);
    // A null text clears the selection, unlike an unknown text, which selects item 0.
    list.SelectItemByText(nullptr);
    EXPECT_EQ(list.GetSelectedIndex(), -1);
}

TEST_F(TextListTest, UpAndDownMoveASingleSelection)
{
    AddItems(3);
    // With nothing selected there is nothing to move, so the key is not handled. At the last item
    // it is handled but changes nothing.
    EXPECT_FALSE(list.OnKey({kWindowKeyDown, 0, 1}));
    list.SetItemSelected(1, true);
    EXPECT_TRUE(list.OnKey({kWindowKeyDown, 0, 1}));
    EXPECT_EQ(list.selection.Count(), 1);
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_TRUE(list.OnKey({kWindowKeyDown, 0, 1}));
    EXPECT_EQ(list.GetSelectedIndex(), 2);
    EXPECT_TRUE(list.OnKey({kWindowKeyUp, 0, 1}));
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    EXPECT_FALSE(list.OnKey({kWindowKeyEnter, 0, 1}));
}

// The list scrolls just far enough. An item below the view is aligned at the bottom: position 224
// - 138 = 86, which falls in item 6, whose top is 6 * 14 = 84. An item above is aligned at the
// top: 2 * 14 = 28.
TEST_F(TextListTest, SelectingAnItemOutOfViewScrollsToIt)
{
    AddItems(20); // 280 high in a view of 138
    list.SetItemSelected(15, true);
    // Item 15 spans 210 .. 224: its bottom at the view's bottom.
    EXPECT_EQ(list.scrollBar.position, 224 - 138);
    EXPECT_EQ(list.firstVisibleIndex, 6);
    EXPECT_EQ(list.firstVisibleTop, 84);
    list.SetItemSelected(2, true);
    EXPECT_EQ(list.scrollBar.position, 28);
}

TEST_F(TextListTest, TheWheelScrollsByTheCommonStep)
{
    AddItems(20);
    Window top(u"top");
    top.SetArea({0, 0, 800, 600});
    // The holder needs an area that contains the point for the wheel to be routed through it to
    // the list. Two notches of 12 give 24, which is inside item 1 (14 .. 28).
    holder.SetArea({0, 0, 800, 600});
    top.AddChild(holder);
    EXPECT_TRUE(top.RouteInput(kWindowInputScrollWheelMoved, u"Wheel", Point{150, 150}, 0, -2.0f, 0, nullptr));
    EXPECT_EQ(list.scrollBar.position, 24);
    EXPECT_EQ(list.firstVisibleIndex, 1);
    // top is a local and goes before the fixture's holder, so the two are parted first.
    top.RemoveChild(holder);
}

TEST_F(TextListTest, ANewAreaRemeasuresWrappedItemsAndKeepsTheScrollInRange)
{
    list.AddItem(TextListItem(u"aaaaaaaaaa bbbbbbbbbb cccccccccc", 1));
    AddItems(10);
    // Starts from the far end, so that a total that shrinks would leave the position out of range.
    // The total goes from 27 + 140 to 40 + 140, and to 14 + 140 once the text fits on one line.
    list.scrollBar.SetPosition(list.totalHeight);
    const int32_t before = list.items[0].height;
    // 76 pixels for the text: each ten-letter word takes a line of its own.
    list.SetArea({100, 100, 200, 240});
    EXPECT_EQ(before, 27);
    EXPECT_EQ(list.items[0].height, 3 * 13 + 1);
    EXPECT_LE(list.scrollBar.position, list.totalHeight);
    list.SetArea({100, 100, 600, 240});
    EXPECT_EQ(list.items[0].height, 14);
    EXPECT_LE(list.scrollBar.position, list.totalHeight);
    EXPECT_EQ(list.scrollBar.maximum, list.totalHeight);
}

// The backdrop and the bar's layers come in the first flush; the items need a clip rectangle and
// so a flush of their own. The clip is written as left, top, width and height, the other
// rectangles by their edges. Texts start 4 right of the items' edge, at 106.
TEST_F(TextListTest, ItemsArePaintedInTheirOwnFlushUnderTheContentViewport)
{
    AddItems(2);
    SetInterfaceColorSource(nullptr);
    list.SetItemSelected(1, true);
    PaintWindowTree(holder);
    const std::vector<std::string> lines = bench.recorder.Take();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "flush", "brush ListBack(Normal) 100,100,300,240", "L0 brush VBack(Normal) 281,104,297,235",
                         "L1 brush Thumb(Normal) 281,112,297,227", "L2 brush Overlay(Normal) 281,114,297,225",
                         "L3 brush ArrowBegin(Normal) 281,104,297,114", "L4 brush ArrowEnd(Normal) 281,225,297,235",
                         "flush clip 102,101,180,138", "text \"itemA\" font 1 106,101,282,115",
                         "brush ListSelected(Normal) 102,115,282,129", "text \"itemB\" font 1 106,115,282,129",
                         "flush"}));
}

TEST_F(TextListTest, WithoutClippingAPartlyHiddenTopItemIsNotDrawn)
{
    AddItems(20);
    list.clipItems = false;
    list.scrollBar.SetPosition(7); // item 0 half scrolled out
    // The position was set straight on the bar; this brings the first visible item in line with
    // it. Item 0 then spans 94 .. 108, above the view's top at 101, and item 1 starts at 108.
    list.UpdateFirstVisible();
    list.RenderOverChildren({0, 0});
    GetWindowPainter().Flush();
    const std::vector<std::string> lines = bench.recorder.Take();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[1], "text \"itemB\" font 1 106,108,282,122");
    // Clipped, it is drawn, reaching above the view.
    list.clipItems = true;
    // The clipped items are flushed by the list itself, so the lines can be taken without a flush
    // here.
    list.RenderOverChildren({0, 0});
    EXPECT_EQ(bench.recorder.Take()[2], "text \"itemA\" font 1 106,94,282,108");
}

// The holder itself takes no focus, so the three focusables are the first bar, the list and the
// list's own bar. The press moves the focus; the selection waits for the release.
TEST_F(TextListTest, ClickingTheListGivesItTheFocusAndSelects)
{
    AddItems(3);
    Window dialog(u"dialog");
    FocusWindow focus(dialog, nullptr);
    ScrollBar first(u"first", kScrollBarVertical);
    dialog.AddChild(first);
    dialog.AddChild(holder);
    // The list and its scroll bar joined after the first widget.
    ASSERT_EQ(focus.focusables.Count(), 3);
    EXPECT_TRUE(first.IsFocused());
    EXPECT_TRUE(list.OnCursorDown({150, 120}, 0));
    EXPECT_TRUE(list.IsFocused());
    EXPECT_TRUE(list.OnCursorUp({150, 120}, 0));
    EXPECT_EQ(list.GetSelectedIndex(), 1);
    dialog.RemoveAllChildren();
}

} // namespace
} // namespace Tarv
