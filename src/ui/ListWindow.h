/*
 * Stacks items of differing heights in a scrollable column and works out which of them are in
 * view. Adding, removing and measuring items all end in UpdateScrollRange, which clamps the scroll
 * position and has UpdateFirstVisible store the first item in view and its top. WalkItems starts
 * from those stored values, so painting and cursor events work with the same rectangles. Derived
 * classes supply the heights, the drawing and the reactions through the virtual methods. Whatever
 * moves scrollBar.position must see that UpdateFirstVisible runs afterwards, or the walk starts at
 * the wrong item.
 */
#pragma once
// The generic vertical list: items of their own heights laid out in a
// content area, an optional internal vertical scroll bar whose positions
// are pixels of the list's total height, and one walk over the visible
// items that serves painting, clicks and hover. TextList (TextList.h) is
// its text instance.
//
// A list keeps at most kMaxItems: adding one more replaces the last. Item
// heights count as 0 or more and the total height stops at the int range,
// so a list of any items keeps finite, ordered positions.

#include "foundation/containers/DynamicVector.h"
#include "foundation/math/FloatMath.h"
#include "media/render/Viewport.h"
#include "ui/ScrollBar.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/WindowImpl.h"
#include "ui/WindowPainter.h"

#include <algorithm>
#include <cstdint>

namespace Tarv {

class ListWindowItem {
public:
    virtual ~ListWindowItem() = default;
    virtual int32_t GetHeight() const = 0;
};

// T needs a writable height field as well as GetHeight. The list stores the measured height in the
// field but adds up what GetHeight answers, so the two have to agree or the total and the item
// positions drift apart.
template <class T>
class ListWindow : public Window, public ScrollBarCallback {
public:
    static constexpr int32_t kMaxItems = 10000;

    enum WalkMode : int32_t { kWalkPaint = 0, kWalkCursorDown = 1, kWalkCursorUp = 2, kWalkCursorQuery = 3 };

    // The flags are set when they equal 1.
    ListWindow(const char16_t* windowName, int32_t scrollBarFlag, int32_t backdropFlag)
        : Window(windowName), hasScrollBar(scrollBarFlag == 1), drawBackdrop(backdropFlag == 1),
          scrollBar(u"InternalScrollBar", kScrollBarVertical)
    {
        // The scroll bar holds the scroll position even when the list shows none; then it is
        // merely left out of the window tree, and the wheel still goes through it.
        scrollBar.callback = this;
        if (hasScrollBar)
            AddChild(scrollBar);
    }
    // The scroll bar is a member and is destroyed before the Window base, so it has to leave the
    // tree here.
    ~ListWindow() override { RemoveAllChildren(); }

    virtual void OnItemCursorDown(int32_t index, const IntRect& itemArea, const Point& cursor, int32_t button) = 0;
    virtual void OnItemCursorUp(int32_t index, const IntRect& itemArea, const Point& cursor, int32_t button) = 0;
    virtual void OnItemCursorQuery(int32_t index, const IntRect& itemArea, const Point& cursor) = 0;
    virtual void DrawItem(int32_t index, const IntRect& itemArea, const Point& cursor) = 0;
    // Called while the item is still in the list, so the index can be used to read it.
    virtual void OnItemRemoved(int32_t /*index*/) {}
    // RemoveAllItems calls this after the items are gone, and makes no OnItemRemoved calls, so an
    // override must not look up the old selection in items.
    virtual void ClearSelection() {}
    virtual int32_t ComputeItemHeight(int32_t index, int32_t contentWidth) = 0;
    virtual IntRect AdjustContentArea(const IntRect& rect) { return rect; }
    virtual Brush::Margins GetContentMargins() { return {}; }

    // Appends a copy and answers the stored item.
    T& AddItem(const T& item)
    {
        if (items.Count() >= kMaxItems)
            RemoveItem(kMaxItems - 1);
        T& added = items.PushBack(item);
        const int32_t index = items.Count() - 1;
        // Measured only after the append, because ComputeItemHeight finds the item by its index.
        added.height = std::max(0, ComputeItemHeight(index, ContentWidth()));
        totalHeight = SaturateToInt(int64_t{totalHeight} + added.height);
        UpdateScrollRange();
        return items[index];
    }
    // Nothing for an index outside the items.
    void RemoveItem(int32_t index)
    {
        if (index < 0 || index >= items.Count())
            return;
        OnItemRemoved(index);
        // OnItemRemoved is free to change the list, so the index is checked again before it is
        // used.
        if (index >= items.Count())
            return;
        // The height has to be taken off before RemoveAt, while the item can still be read.
        totalHeight = std::max(0, totalHeight - items[index].GetHeight());
        items.RemoveAt(index);
        UpdateScrollRange();
    }
    // Every item goes, the scroll position returns to the top.
    void RemoveAllItems()
    {
        items.Clear();
        ClearSelection();
        totalHeight = 0;
        scrollBar.position = 0;
        UpdateScrollRange();
    }

    void UpdateScrollRange()
    {
        scrollBar.minimum = 0;
        // The maximum is the whole height, without the page taken off. The page never exceeds it:
        // a total of 60 in a view of 200 gives a page of 60.
        scrollBar.maximum = totalHeight;
        scrollBar.position = std::clamp(scrollBar.position, 0, totalHeight);
        const IntRect content = GetContentArea();
        scrollBar.pageSize = std::min(WrappingSubtract(content.bottom, content.top), totalHeight);
        UpdateFirstVisible();
    }
    // Finds the first item whose bottom lies below the scroll position. With three items of height
    // 20 and position 25, item 0 ends at 20 and is passed over, item 1 ends at 40 and is chosen
    // with top 20. When no item qualifies, the index equals the count and a walk visits nothing.
    void UpdateFirstVisible()
    {
        int64_t top = 0;
        firstVisibleIndex = items.Count();
        firstVisibleTop = SaturateToInt(top);
        for (int32_t i = 0; i < items.Count(); ++i) {
            const int64_t bottom = top + items[i].GetHeight();
            if (bottom > scrollBar.position) {
                firstVisibleIndex = i;
                firstVisibleTop = SaturateToInt(top);
                return;
            }
            top = bottom;
        }
        firstVisibleTop = SaturateToInt(top);
    }
    void UpdateAllItemHeights()
    {
        const int32_t width = ContentWidth();
        // Summed in 64 bits and cut to the int range once at the end; 10000 items of the largest
        // int height still fit.
        int64_t total = 0;
        for (int32_t i = 0; i < items.Count(); ++i) {
            items[i].height = std::max(0, ComputeItemHeight(i, width));
            total += items[i].height;
        }
        totalHeight = SaturateToInt(total);
        UpdateScrollRange();
    }
    IntRect GetContentArea() { return AdjustContentArea(contentArea); }
    int32_t ContentWidth() { return WrappingSubtract(GetContentArea().right, GetContentArea().left); }

    // Scrolls the least that shows the whole item.
    void ScrollToItem(int32_t index)
    {
        const IntRect content = GetContentArea();
        const int32_t view = WrappingSubtract(content.bottom, content.top);
        if (view < 1 || index < 0 || index >= items.Count())
            return;
        int64_t before = 0;
        for (int32_t i = 0; i < index; ++i)
            before += items[i].GetHeight();
        // The space left in the view once the item is in it. With a view of 50, items of height 20
        // and the list at the top, item 3 starts at 60 and rest is 30, so the position becomes 60
        // - 30 = 30 and the item fills the last 20 pixels.
        const int64_t rest = int64_t{view} - items[index].GetHeight();
        if (before < firstVisibleTop)
            scrollBar.SetPosition(SaturateToInt(before));
        else if (before >= firstVisibleTop + rest)
            scrollBar.SetPosition(SaturateToInt(before - rest));
        else
            return;
        scrollBar.NotifyChanged();
    }

    void OnScrollBarChanged(ScrollBar&) override { UpdateFirstVisible(); }

    void OnAreaChanged() override
    {
        // The bar stands at the right edge, moved in by the margins, while contentArea gives up
        // only the bar's thickness; any further inset is up to AdjustContentArea. The heights are
        // measured again afterwards because they may depend on the width.
        if (hasScrollBar) {
            const Brush::Margins m = GetContentMargins();
            const int32_t t = scrollBar.thickness;
            scrollBar.SetArea(IntRect{WrappingSubtract(WrappingSubtract(area.right, t), m.right),
                                      WrappingAdd(area.top, m.top), WrappingSubtract(area.right, m.right),
                                      WrappingSubtract(area.bottom, m.bottom)});
            contentArea = IntRect{area.left, area.top, WrappingSubtract(area.right, t), area.bottom};
        } else {
            contentArea = area;
        }
        UpdateAllItemHeights();
    }
    bool OnCursorDown(const Point& cursor, int32_t button) override
    {
        WalkItems(kWalkCursorDown, cursor, button);
        return true;
    }
    bool OnCursorUp(const Point& cursor, int32_t button) override
    {
        WalkItems(kWalkCursorUp, cursor, button);
        return true;
    }
    bool OnCursorQuery(const Point& cursor) override
    {
        WalkItems(kWalkCursorQuery, cursor, -1);
        return true;
    }
    bool OnScrollWheel(const Point&, float amount) override
    {
        scrollBar.ScrollByWheel(amount);
        return true;
    }
    void RenderOverChildren(const Point& cursor) override
    {
        WindowPainter& painter = GetWindowPainter();
        if (clipItems) {
            // The first flush sends out what was painted earlier, so the clip does not touch it.
            // The items are then painted, the clip is set and the second flush draws them under
            // it, so the order of these calls matters. An empty content area skips the items.
            painter.Flush();
            const Viewport clip = MakeViewport(GetContentArea(), 0.0f, 1.0f);
            if (clip.width > 0 && clip.height > 0) {
                WalkItems(kWalkPaint, cursor, -1);
                painter.SetClipViewport(clip);
                painter.Flush();
                painter.SetClipViewport(std::nullopt);
            }
        } else {
            WalkItems(kWalkPaint, cursor, -1);
        }
        if (GetWindowDebugSwitches().showWindowAreas)
            painter.PaintRectangleBorder(Color::Named(NamedColor::White), GetContentArea(), 2);
    }

    // The common list backdrop under the items and the scroll bar, when the
    // list draws one.
    void DrawBackdrop()
    {
        if (!drawBackdrop)
            return;
        IntRect backdrop = contentArea;
        if (hasScrollBar)
            backdrop.right = WrappingAdd(backdrop.right, scrollBar.thickness);
        GetWindowImpl().DrawTextListBackdrop(*this, backdrop);
    }

    // Paints, or offers the cursor to, the visible items from the first.
    void WalkItems(int32_t mode, const Point& cursor, int32_t button)
    {
        const IntRect c = GetContentArea();
        // Screen position of the first visible item. With top 20, position 25 and a content area
        // starting at 100, y is 95, so the item begins 5 pixels above the area.
        int64_t y = int64_t{firstVisibleTop} + c.top - scrollBar.position;
        if (y >= c.bottom)
            return;
        for (int32_t i = std::max(0, firstVisibleIndex); i < items.Count(); ++i) {
            // The bottom is taken before the item's handler runs, so a handler that changes the
            // list does not shift this step; the count is read anew for the next one.
            const int64_t bottom = y + items[i].GetHeight();
            const IntRect itemArea{c.left, SaturateToInt(y), c.right, SaturateToInt(bottom)};
            // Without clipping, an item that begins above the content area is left out entirely,
            // for painting and for the cursor alike.
            if (clipItems || y >= c.top) {
                if (mode == kWalkPaint)
                    DrawItem(i, itemArea, cursor);
                else if (RectContains(itemArea, cursor))
                    OfferCursor(mode, i, itemArea, cursor, button);
            }
            y = bottom;
            if (y >= c.bottom)
                return;
        }
    }

    bool clipItems = true;
    bool hasScrollBar;
    bool drawBackdrop;
    ScrollBar scrollBar;
    IntRect contentArea;
    DynamicVector<T> items;
    int32_t totalHeight = 0;
    // Both values stay -1 until the first UpdateFirstVisible; WalkItems raises the index to 0.
    int32_t firstVisibleIndex = -1;
    int32_t firstVisibleTop = -1;

private:
    void OfferCursor(int32_t mode, int32_t index, const IntRect& itemArea, const Point& cursor, int32_t button)
    {
        if (mode == kWalkCursorDown)
            OnItemCursorDown(index, itemArea, cursor, button);
        else if (mode == kWalkCursorUp)
            OnItemCursorUp(index, itemArea, cursor, button);
        else
            OnItemCursorQuery(index, itemArea, cursor);
    }
};

} // namespace Tarv
