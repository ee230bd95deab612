#pragma once
// A single-line text editing widget: at most 511 characters, a cursor and
// a selection, horizontal scrolling, a blinking caret, a password mode and
// two character filters (file-name-safe, digits only), edited by keys,
// clicks and drags and through the clipboard. Its look (backdrop, caret
// width, selection margins) is the window implementation's.
//
// Typed characters pass the filters and the owner's AcceptCharacter; pasted
// text passes no filter but the length limit. The owner hears of every
// change made by typing, deleting, cutting or pasting; SetText is silent.

#include "foundation/Timer.h"
#include "foundation/text/FixedString.h"
#include "ui/Window.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class TextEntry;

class TextEntryCallback {
public:
    virtual bool AcceptCharacter(TextEntry& /*entry*/, char16_t /*character*/) { return true; }
    virtual void OnTextChanged(TextEntry& /*entry*/) {}

protected:
    ~TextEntryCallback() = default;
};

class TextEntry : public Window {
public:
    static constexpr int32_t kTextCapacity = 512;
    static constexpr int32_t kMaxLength = kTextCapacity - 1;

    // What one frame shows: the prefix and the shown text before, in and
    // after the selection, each in its rectangle, and the caret.
    struct Layout {
        FixedString<kTextCapacity> texts[4];
        IntRect rects[4];
        bool isFocused = false;
        IntRect caret;
        float caretOpacity = 0.0f;
    };
    enum LayoutPart : int32_t { kPrefix = 0, kBeforeSelection = 1, kSelection = 2, kAfterSelection = 3 };

    // The caret's opacity, fading in and out.
    struct Fade {
        bool rising = false;
        float value = 0.0f;
        bool changed = false;
        RealTimer timer;

        void Advance(float amount);
    };

    explicit TextEntry(const char16_t* windowName);
    ~TextEntry() override;

    // Keeps at most maxLength characters and puts the cursor at the end.
    void SetText(std::u16string_view newText);
    std::u16string_view Text() const { return text.View(); }
    // Limited to 0 .. 511.
    void SetMaxLength(int32_t length);
    int32_t MaxLength() const { return maxLength_; }

    Layout ComputeLayout();
    // The character boundary nearest the point's x.
    int32_t CharacterIndexAt(const Point& point) const;

    bool OnKey(const WindowKeyEvent& event) override;
    bool OnCursorDown(const Point& cursor, int32_t button) override;
    bool OnCursorUp(const Point& cursor, int32_t button) override;
    void OnAnyCursorUp(const Point& cursor, int32_t button) override;
    void OnAreaChanged() override { scrollOffset = 0; }
    void OnAddedToWindowTree() override { JoinFocusWindow(); }
    void Render(const Point& cursor) override;

    int32_t font = 20;
    FixedString<kTextCapacity> text;
    FixedString<kTextCapacity> prefix;
    Color textColour = Color::Named(NamedColor::White);
    bool drawBackdrop = true;
    bool isPassword = false;
    int32_t scrollOffset = 0;
    int32_t cursor = 0;
    int32_t anchor = 0;
    Fade caretBlink;
    TextEntryCallback* callback = nullptr;
    bool isSelectingByDrag = false;
    bool isFileNameSafe = false;
    bool isDigitsOnly = false;

private:
    int32_t Length() const { return text.Length(); }
    bool HasSelection() const { return cursor != anchor; }
    // The shown form of text[from, to): the text, or password characters.
    FixedString<kTextCapacity> Shown(int32_t from, int32_t to) const;
    int32_t Width(std::u16string_view shown) const;
    // The longest beginning of the shown text narrower than the room.
    std::u16string_view Fit(std::u16string_view shown, int32_t room) const;
    int32_t ShownWidth(int32_t from, int32_t to) const { return Width(Shown(from, to).View()); }
    // Where the shown text starts: after the fitted prefix.
    int32_t TextStart() const;
    void ScrollCursorIntoView();
    void MoveLeft(int32_t times, bool extend);
    void MoveRight(int32_t times, bool extend);
    void MoveWord(bool forwards);
    void InsertCharacter(char16_t character, int32_t times);
    bool Refuses(char16_t character);
    bool DeleteSelection();
    void DeleteAt(int32_t index);
    void CopySelection() const;
    void Paste();
    void NotifyChanged();

    int32_t maxLength_ = kMaxLength;
};

} // namespace Tarv
