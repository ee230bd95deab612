#pragma once
// The text list: wrapped or single-line texts in a font and colour, a
// selection of one or more items with a callback, activation by a second
// release within half a second, and a look from the window
// implementation's "Common" definition. Chat logs, lobby lists, file lists
// and the option lists are text lists.

#include "foundation/Timer.h"
#include "foundation/text/DynamicString.h"
#include "ui/ListWindow.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class TextList;

struct TextListItem final : ListWindowItem {
    TextListItem() = default;
    // The wrap flag is set when it equals 1.
    TextListItem(std::u16string_view itemText, int32_t wrapFlag);
    TextListItem(std::u16string_view itemText, int32_t wrapFlag, const Color& itemColour);
    TextListItem(std::u16string_view itemText, int32_t firstValue, int32_t secondValue);
    TextListItem(const TextListItem&) = default;
    TextListItem& operator=(const TextListItem&) = default;

    static TextListItem WithValue1(std::u16string_view itemText, int32_t value);
    static TextListItem WithValue3(std::u16string_view itemText, int32_t value);

    int32_t GetHeight() const override { return height; }
    // 1, or for a fading item what is left of its fade.
    float Alpha() const;

    DynamicString text;
    Color colour = Color::Named(NamedColor::White);
    int32_t value1 = -1;
    int32_t value2 = -1;
    int32_t value3 = 0;
    bool wordWrap = false;
    int32_t height = -1;
    bool fades = false;
    float fadeStartTime = -1.0f;
    float fadeDuration = -1.0f;
};

class TextListCallback {
public:
    virtual void OnSelectionChanged(TextList& list) = 0;

protected:
    ~TextListCallback() = default;
};

class TextList : public ListWindow<TextListItem> {
public:
    // A second release on a selected item within this time activates it.
    static constexpr float kDoubleClickSeconds = 0.5f;

    // The flags are set when they equal 1.
    TextList(const char16_t* windowName, int32_t listFont, int32_t scrollBarFlag, int32_t backdropFlag);
    ~TextList() override;

    // Selecting appends the index (within maxSelectionCount) and scrolls to
    // it; either way the callback, else the parent, hears of it.
    void SetItemSelected(int32_t index, bool selected);
    bool IsItemSelected(int32_t index) const { return selection.Contains(index); }
    // -1 when nothing is selected.
    int32_t GetSelectedIndex() const { return selection.IsEmpty() ? -1 : selection[0]; }
    void ClearSelection() override;
    // The first item of exactly that text, or item 0 when none has it.
    void SelectItemByText(const char16_t* itemText);

    void OnItemRemoved(int32_t index) override;
    void OnItemCursorDown(int32_t, const IntRect&, const Point&, int32_t) override {}
    void OnItemCursorUp(int32_t index, const IntRect& itemArea, const Point& cursor, int32_t button) override;
    void OnItemCursorQuery(int32_t, const IntRect&, const Point&) override {}
    void DrawItem(int32_t index, const IntRect& itemArea, const Point& cursor) override;
    int32_t ComputeItemHeight(int32_t index, int32_t contentWidth) override;
    IntRect AdjustContentArea(const IntRect& rect) override;
    Brush::Margins GetContentMargins() override;

    bool OnCursorDown(const Point& cursor, int32_t button) override;
    bool OnKey(const WindowKeyEvent& event) override;
    bool OnPadDirection(const WindowPadEvent& event) override;
    void Render(const Point& cursor) override;
    void OnAddedToWindowTree() override { JoinFocusWindow(); }

    TextListCallback* callback = nullptr;
    int32_t font;
    DynamicVector<int32_t> selection;
    int32_t maxSelectionCount = -1;
    bool isMultiSelect = false;
    bool noContentMargins = false;
    float lastClickTime = 0.0f;
    int32_t itemSpacing = 0;

private:
    void NotifySelectionChanged();
};

} // namespace Tarv
