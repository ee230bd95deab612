/*
 * Keeps a selection of item indices and changes it on clicks, keys, pad directions and requests by
 * text. The handlers go through SetItemSelected and ClearSelection, which each notify, so a single
 * action that replaces the selection is reported twice, first without the old item and then with
 * the new one. Item heights and drawing rest on the list's font and the window implementation.
 */
#include "ui/TextList.h"

#include "media/render/FontSystem.h"
#include "ui/FocusWindow.h"
#include "ui/WindowImpl.h"

#include <algorithm>

namespace Tarv {

// Only a flag of exactly 1 turns wrapping on.
TextListItem::TextListItem(std::u16string_view itemText, int32_t wrapFlag) : text(itemText), wordWrap(wrapFlag == 1)
{
}

TextListItem::TextListItem(std::u16string_view itemText, int32_t wrapFlag, const Color& itemColour)
    : text(itemText), colour(itemColour), wordWrap(wrapFlag == 1)
{
}

TextListItem::TextListItem(std::u16string_view itemText, int32_t firstValue, int32_t secondValue)
    : text(itemText), value1(firstValue), value2(secondValue)
{
}

// A text with a single integer would construct an item that takes the integer as its wrapFlag, so
// value1 is set here by name.
TextListItem TextListItem::WithValue1(std::u16string_view itemText, int32_t value)
{
    TextListItem item;
    item.text = DynamicString(itemText);
    item.value1 = value;
    return item;
}

TextListItem TextListItem::WithValue3(std::u16string_view itemText, int32_t value)
{
    TextListItem item;
    item.text = DynamicString(itemText);
    item.value3 = value;
    return item;
}

float TextListItem::Alpha() const
{
    if (!fades)
        return 1.0f;
    // Also keeps the division below from a zero duration; such an item is gone at once.
    if (!(fadeDuration > 0.0f))
        return 0.0f;
    // With a duration of 2 s, an item is at 0.75 half a second after its start.
    return std::clamp(1.0f - (RealTimer::Now() - fadeStartTime) / fadeDuration, 0.0f, 1.0f);
}

TextList::TextList(const char16_t* windowName, int32_t listFont, int32_t scrollBarFlag, int32_t backdropFlag)
    : ListWindow(windowName, scrollBarFlag, backdropFlag), font(listFont)
{
    tabStop = true;
    GetWindowImpl().InitTextListMetrics(*this);
}

TextList::~TextList()
{
    RemoveAllChildren();
}

void TextList::NotifySelectionChanged()
{
    // The parent hears of a change only when no callback is set.
    if (callback)
        callback->OnSelectionChanged(*this);
    else if (parent)
        parent->OnChildSelectionChanged(*this);
}

void TextList::SetItemSelected(int32_t index, bool selected)
{
    if (selected) {
        // A negative maxSelectionCount means no limit. When the selection is full or already holds
        // the index, nothing is added, but the list still scrolls and notifies. The index is not
        // checked here, so callers must pass one within items.
        const bool room = maxSelectionCount < 0 || selection.Count() < maxSelectionCount;
        if (room && !selection.Contains(index))
            selection.PushBack(index);
        ScrollToItem(index);
    } else {
        selection.Remove(index);
    }
    NotifySelectionChanged();
}

void TextList::ClearSelection()
{
    selection.Clear();
    NotifySelectionChanged();
}

void TextList::SelectItemByText(const char16_t* itemText)
{
    ClearSelection();
    if (!itemText || items.IsEmpty())
        return;
    // The first match wins, and a text that matches nothing selects the first item.
    int32_t found = 0;
    for (int32_t i = 0; i < items.Count(); ++i) {
        if (items[i].text.View() == View(itemText)) {
            found = i;
            break;
        }
    }
    SetItemSelected(found, true);
}

void TextList::OnItemRemoved(int32_t)
{
    // The selection holds indices, which could point at other items after a removal.
    ClearSelection();
}

void TextList::OnItemCursorUp(int32_t index, const IntRect&, const Point&, int32_t)
{
    const float now = RealTimer::Now();
    const float previous = lastClickTime;
    lastClickTime = now;
    if (IsItemSelected(index)) {
        if (isMultiSelect)
            SetItemSelected(index, false);
        // The first click selects the item and a quick second one finds it selected, which
        // activates it. The click time is shared by the whole list, but a quick click on an
        // unselected item only selects it.
        if (now - previous < kDoubleClickSeconds && parent)
            parent->OnChildActivated(*this);
        return;
    }
    if (!isMultiSelect)
        ClearSelection();
    SetItemSelected(index, true);
}

void TextList::DrawItem(int32_t index, const IntRect& itemArea, const Point&)
{
    GetWindowImpl().DrawListItem(*this, index, itemArea);
}

int32_t TextList::ComputeItemHeight(int32_t index, int32_t contentWidth)
{
    const TextListItem& item = items[index];
    Font* listFont = GetFontSystem().GetFont(font);
    // A single line takes one pixel more than the font's line height: 16 with an itemSpacing of 2
    // gives 19. Without a font the height is 1 plus the spacing.
    int32_t height = listFont ? listFont->lineHeight + 1 : 1;
    if (listFont && item.wordWrap && !item.text.View().empty()) {
        WindowImpl& impl = GetWindowImpl();
        height = listFont->GetWrappedTextHeight(WrappingSubtract(contentWidth, impl.GetItemTextOffsetFromLeft()),
                                                impl.GetListItemTextFormat(item), item.text.View());
    }
    return WrappingAdd(height, itemSpacing);
}

IntRect TextList::AdjustContentArea(const IntRect& rect)
{
    return noContentMargins ? rect : GetWindowImpl().ShrinkByTextListContentMargins(rect);
}

Brush::Margins TextList::GetContentMargins()
{
    return GetWindowImpl().GetTextListBackdropMargins();
}

bool TextList::OnCursorDown(const Point& cursor, int32_t button)
{
    if (focusWindow)
        focusWindow->TakeFocus(*this);
    return ListWindow::OnCursorDown(cursor, button);
}

bool TextList::OnKey(const WindowKeyEvent& event)
{
    if (selection.Count() != 1 || (event.kind != kWindowKeyUp && event.kind != kWindowKeyDown))
        return false;
    const int32_t selected = selection[0];
    const int32_t next = event.kind == kWindowKeyUp ? selected - 1 : selected + 1;
    if (next >= 0 && next < items.Count()) {
        // One selected item moves, in either direction.
        SetItemSelected(selected, false);
        // Done after the old item is removed: with a maxSelectionCount of 1, the reverse order
        // would find no room for the new item and then leave nothing selected.
        SetItemSelected(next, true);
    }
    return true;
}

bool TextList::OnPadDirection(const WindowPadEvent& event)
{
    if (!padNavigation || event.source != 0)
        return false;
    // The clamp below needs a last index of at least 0.
    if (items.IsEmpty())
        return true;
    // Worked out before ClearSelection discards the index it starts from; the clamp stops the move
    // at either end.
    const int32_t next = std::clamp(GetSelectedIndex() + event.dy, 0, items.Count() - 1);
    ClearSelection();
    SetItemSelected(next, true);
    return true;
}

void TextList::Render(const Point&)
{
    DrawBackdrop();
}

} // namespace Tarv
