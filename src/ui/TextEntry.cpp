/*
 * Edits a line of text in place: OnKey maps keys to edits and cursor moves, and the edits shift
 * characters within the buffer of text, update cursor and anchor, scroll and tell the callback.
 * cursor and anchor bound the selection in either order and are equal when nothing is selected;
 * scrollOffset is the first character shown. Measuring goes through Shown, so a password entry is
 * laid out and clicked by the widths of its marks. OnCursorDown starts a drag selection, which
 * Render extends each frame until OnAnyCursorUp.
 */
#include "ui/TextEntry.h"

#include "foundation/ClipboardText.h"
#include "media/display/InputDevices.h"
#include "media/render/FontSystem.h"
#include "ui/FocusWindow.h"
#include "ui/WindowImpl.h"

#include <algorithm>
#include <cstring>

namespace Tarv {

namespace {

// The printable characters that Windows forbids in file names; control characters are refused for
// every entry.
constexpr std::u16string_view kFileNameUnsafe = u"\\\"*/:<>?|";

// Letters and digits form words; everything else separates them. Letters
// beyond ASCII count as letters, whatever the machine's locale says.
bool IsWordCharacter(char16_t c)
{
    // 0x00D7 and 0x00F7 are the multiplication and division signs, which stand among the Latin
    // letters that begin at 0x00C0.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 0x00C0 && c != 0x00D7 && c != 0x00F7);
}

} // namespace

void TextEntry::Fade::Advance(float amount)
{
    // The direction turns at either end, and changed is true only for the step that gets there.
    // Any overshoot is dropped: 0.9 plus 0.3 stops at 1.0 and the next step falls, so one long
    // frame turns the fade at most once.
    if (rising) {
        value = std::min(1.0f, value + amount);
        changed = value >= 1.0f;
        rising = !changed;
    } else {
        value = std::max(0.0f, value - amount);
        changed = value <= 0.0f;
        rising = changed;
    }
}

TextEntry::TextEntry(const char16_t* windowName) : Window(windowName) {}

TextEntry::~TextEntry()
{
    RemoveAllChildren();
}

void TextEntry::SetMaxLength(int32_t length)
{
    // Text that is already longer is not cut; the limit takes effect at the next SetText,
    // insertion or paste.
    maxLength_ = std::clamp(length, 0, kMaxLength);
}

void TextEntry::SetText(std::u16string_view newText)
{
    text = newText.substr(0, static_cast<size_t>(maxLength_));
    cursor = Length();
    anchor = cursor;
    ScrollCursorIntoView();
}

FixedString<TextEntry::kTextCapacity> TextEntry::Shown(int32_t from, int32_t to) const
{
    FixedString<kTextCapacity> shown;
    const int32_t length = Length();
    // The clamps turn a reversed or outside range into an empty one, which ComputeLayout and the
    // caret measurement rely on.
    from = std::clamp(from, 0, length);
    to = std::clamp(to, from, length);
    if (!isPassword) {
        shown = text.View().substr(static_cast<size_t>(from), static_cast<size_t>(to - from));
        return shown;
    }
    const std::u16string_view mark = GetWindowImpl().GetPasswordCharacter();
    for (int32_t i = from; i < to; ++i)
        shown.Append(mark);
    return shown;
}

int32_t TextEntry::Width(std::u16string_view shown) const
{
    const Font* entryFont = GetFontSystem().GetFont(font);
    return entryFont ? entryFont->GetTextWidth(shown) : 0;
}

std::u16string_view TextEntry::Fit(std::u16string_view shown, int32_t room) const
{
    size_t length = 0;
    // The comparison is strict: with characters 10 pixels wide, a room of 30 takes two, not three.
    // A room of 0 or less takes none.
    while (length < shown.size() && Width(shown.substr(0, length + 1)) < room)
        ++length;
    return shown.substr(0, length);
}

int32_t TextEntry::TextStart() const
{
    const IntRect content = GetWindowImpl().GetTextEntryContentArea(area);
    const std::u16string_view fitted = Fit(prefix.View(), WrappingSubtract(content.right, content.left));
    return WrappingAdd(content.left, Width(fitted));
}

TextEntry::Layout TextEntry::ComputeLayout()
{
    Layout layout;
    const IntRect content = GetWindowImpl().GetTextEntryContentArea(area);
    const int32_t selectionStart = std::min(cursor, anchor);
    const int32_t selectionEnd = std::max(cursor, anchor);
    // With "Hello world", scrollOffset 4 and a selection from 2 to 7, the part before is Shown(4,
    // 2), which is empty, the selection shows "o w" and the part after shows "orld". Starting each
    // part no earlier than scrollOffset keeps characters scrolled off the left from being drawn.
    const FixedString<kTextCapacity> parts[4] = {
        prefix,
        Shown(scrollOffset, selectionStart),
        Shown(std::max(scrollOffset, selectionStart), selectionEnd),
        Shown(std::max(scrollOffset, selectionEnd), Length()),
    };
    int32_t x = content.left;
    for (int32_t i = 0; i < 4; ++i) {
        const std::u16string_view fitted = Fit(parts[i].View(), WrappingSubtract(content.right, x));
        layout.texts[i] = fitted;
        // The last rectangle runs to the content's right edge, whatever the width of its text.
        const int32_t right = i == kAfterSelection ? content.right : WrappingAdd(x, Width(fitted));
        layout.rects[i] = IntRect{x, content.top, right, content.bottom};
        x = right;
    }
    layout.isFocused = OwnEnabledAnswer() && IsFocused();
    // Measured from the first shown character to the cursor, so the caret is right at whichever
    // end of the selection the cursor stands.
    const int32_t caretLeft = WrappingAdd(layout.rects[kBeforeSelection].left, ShownWidth(scrollOffset, cursor));
    layout.caret = IntRect{caretLeft, content.top, WrappingAdd(caretLeft, GetWindowImpl().GetCaretWidth()),
                           content.bottom};
    layout.caretOpacity = caretBlink.value;
    return layout;
}

int32_t TextEntry::CharacterIndexAt(const Point& point) const
{
    const int32_t start = TextStart();
    const int32_t length = Length();
    for (int32_t i = scrollOffset; i < length; ++i) {
        const float before = static_cast<float>(ShownWidth(scrollOffset, i));
        const float through = static_cast<float>(ShownWidth(scrollOffset, i + 1));
        // The boundary changes at the middle of each character: for one that spans 20 to 30 pixels
        // from the start, a point at 24 gives the index before it and one at 25 moves on. A point
        // left of the text gives scrollOffset, and one past the end gives the length.
        if (static_cast<float>(point.x) < static_cast<float>(start) + before + (through - before) * 0.5f)
            return i;
    }
    return length;
}

void TextEntry::ScrollCursorIntoView()
{
    if (cursor < scrollOffset) {
        scrollOffset = cursor;
        return;
    }
    const IntRect content = GetWindowImpl().GetTextEntryContentArea(area);
    const int32_t room = WrappingSubtract(content.right, TextStart());
    // Characters leave on the left until those up to the cursor fit. At 10 pixels each, with a
    // room of 45 and the cursor at 6, the offset goes from 0 to 2, where 40 pixels remain. The
    // Length() - 1 bound keeps the last character shown even where the room is too narrow for it.
    while (scrollOffset < cursor && scrollOffset < Length() - 1 && ShownWidth(scrollOffset, cursor) > room)
        ++scrollOffset;
}

void TextEntry::MoveLeft(int32_t times, bool extend)
{
    for (int32_t i = 0; i < times; ++i) {
        // A plain move with a selection only drops the selection, leaving the cursor where it is,
        // and uses up one of the repeats.
        if (!extend && HasSelection()) {
            anchor = cursor;
            continue;
        }
        if (cursor > 0)
            --cursor;
        if (!extend)
            anchor = cursor;
        ScrollCursorIntoView();
    }
}

void TextEntry::MoveRight(int32_t times, bool extend)
{
    for (int32_t i = 0; i < times; ++i) {
        if (!extend && HasSelection()) {
            anchor = cursor;
            continue;
        }
        if (cursor < Length())
            ++cursor;
        if (!extend)
            anchor = cursor;
        ScrollCursorIntoView();
    }
}

void TextEntry::MoveWord(bool forwards)
{
    const std::u16string_view shown = text.View();
    const int32_t length = Length();
    // The character next to the cursor in the direction of travel decides what is crossed: a run
    // of word characters or a run of separators. Going back from the end of "foo bar" crosses
    // "bar", and the next call crosses only the space. The move always extends the selection.
    int32_t at = forwards ? cursor : cursor - 1;
    if (at < 0 || at >= length)
        return;
    const bool word = IsWordCharacter(shown[static_cast<size_t>(at)]);
    int32_t distance = 0;
    while (at >= 0 && at < length && IsWordCharacter(shown[static_cast<size_t>(at)]) == word) {
        at += forwards ? 1 : -1;
        ++distance;
    }
    if (forwards)
        MoveRight(distance, true);
    else
        MoveLeft(distance, true);
}

bool TextEntry::Refuses(char16_t character)
{
    if (character < 32)
        return true;
    if (isFileNameSafe && kFileNameUnsafe.find(character) != std::u16string_view::npos)
        return true;
    if (isDigitsOnly && (character < u'0' || character > u'9'))
        return true;
    // The owner is asked last, so it sees only characters that passed the entry's own filters.
    return callback && !callback->AcceptCharacter(*this, character);
}

void TextEntry::InsertCharacter(char16_t character, int32_t times)
{
    DeleteSelection();
    if (Refuses(character))
        return;
    for (int32_t i = 0; i < times && Length() < maxLength_; ++i) {
        char16_t* buffer = text.text;
        const int32_t length = Length();
        // The extra 1 takes the terminator along: inserting at 1 in "abcd" moves "bcd" and the
        // terminator, 4 units. As maxLength_ is at most 511, the terminator lands no further than
        // index 511.
        std::memmove(buffer + cursor + 1, buffer + cursor, sizeof(char16_t) * static_cast<size_t>(length - cursor + 1));
        buffer[cursor] = character;
        ++cursor;
        anchor = cursor;
        ScrollCursorIntoView();
        // Told once per inserted character, so a repeat count of 3 can give three calls.
        NotifyChanged();
    }
}

bool TextEntry::DeleteSelection()
{
    if (!HasSelection())
        return false;
    const int32_t from = std::min(cursor, anchor);
    const int32_t to = std::max(cursor, anchor);
    char16_t* buffer = text.text;
    // With "abcdef" and a selection from 1 to 4, "ef" and the terminator move down to 1, leaving
    // "aef". The result tells Backspace and Delete whether they still have a single character to
    // remove.
    std::memmove(buffer + from, buffer + to, sizeof(char16_t) * static_cast<size_t>(Length() - to + 1));
    cursor = from;
    anchor = from;
    ScrollCursorIntoView();
    NotifyChanged();
    return true;
}

void TextEntry::DeleteAt(int32_t index)
{
    // Backspace at the start passes -1 and Delete at the end passes the length; both leave the
    // text alone and the callback uncalled.
    if (index < 0 || index >= Length())
        return;
    char16_t* buffer = text.text;
    std::memmove(buffer + index, buffer + index + 1, sizeof(char16_t) * static_cast<size_t>(Length() - index));
    cursor = index;
    anchor = index;
    ScrollCursorIntoView();
    NotifyChanged();
}

void TextEntry::CopySelection() const
{
    const int32_t from = std::min(cursor, anchor);
    const int32_t to = std::max(cursor, anchor);
    const FixedString<kTextCapacity + 1> selected(text.View().substr(static_cast<size_t>(from),
                                                                       static_cast<size_t>(to - from)));
    // An empty selection leaves the clipboard as it was.
    if (!selected.IsEmpty())
        SetClipboardText(selected.c_str());
}

void TextEntry::Paste()
{
    char16_t pasted[kTextCapacity + 1] = {};
    GetClipboardText(pasted, kTextCapacity + 1);
    DeleteSelection();
    int32_t inserted = 0;
    for (const char16_t* c = pasted; *c && Length() < maxLength_; ++c, ++inserted) {
        char16_t* buffer = text.text;
        // cursor stays at the insertion point during the loop, and inserted counts how far past it
        // the next character goes.
        const int32_t at = cursor + inserted;
        std::memmove(buffer + at + 1, buffer + at, sizeof(char16_t) * static_cast<size_t>(Length() - at + 1));
        buffer[at] = *c;
    }
    // DeleteSelection has left nothing selected, so each repeat moves the cursor by one and none
    // is spent on dropping a selection.
    MoveRight(inserted, false);
    if (inserted > 0)
        NotifyChanged();
}

void TextEntry::NotifyChanged()
{
    if (callback)
        callback->OnTextChanged(*this);
}

bool TextEntry::OnKey(const WindowKeyEvent& event)
{
    const int32_t times = std::max(1, event.repeatCount);
    const bool shift = IsModifierHeld();
    switch (event.kind) {
    case kWindowKeyCharacter:
        InsertCharacter(event.character, times);
        return true;
    case kWindowKeySpace:
        InsertCharacter(u' ', times);
        return true;
    case kWindowKeyBackspace:
        for (int32_t i = 0; i < times; ++i) {
            // A selection counts as one repeat: with a count of 3, it goes first and then two
            // single characters.
            if (!DeleteSelection())
                DeleteAt(cursor - 1);
        }
        return true;
    case kWindowKeyDelete:
        for (int32_t i = 0; i < times; ++i) {
            if (!DeleteSelection())
                DeleteAt(cursor);
        }
        return true;
    case kWindowKeyLeft:
        // With the modifier held, one event crosses one word, whatever its repeat count.
        if (shift)
            MoveWord(false);
        else
            MoveLeft(times, false);
        return true;
    case kWindowKeyRight:
        if (shift)
            MoveWord(true);
        else
            MoveRight(times, false);
        return true;
    case kWindowKeyHome:
    case kWindowKeyEnd:
        cursor = event.kind == kWindowKeyHome ? 0 : Length();
        // Leaving the anchor in place extends the selection to the start or end of the text.
        if (!shift)
            anchor = cursor;
        ScrollCursorIntoView();
        return true;
    case kWindowKeyCut:
        // The copy must come first, because deleting collapses the selection.
        CopySelection();
        DeleteSelection();
        return true;
    case kWindowKeyCopy:
        CopySelection();
        return true;
    case kWindowKeyPaste:
        Paste();
        return true;
    default:
        return false;
    }
}

bool TextEntry::OnCursorDown(const Point& at, int32_t)
{
    // Read before TakeFocus, which would change the answer.
    const bool wasFocused = IsFocused();
    if (focusWindow)
        focusWindow->TakeFocus(*this);
    cursor = CharacterIndexAt(at);
    if (!IsModifierHeld()) {
        anchor = cursor;
        // A click that brings the focus and lands past the last character selects the whole text;
        // a click between characters only places the cursor.
        if (!wasFocused && cursor == Length())
            anchor = 0;
    }
    isSelectingByDrag = true;
    return consumesCursorClicks;
}

bool TextEntry::OnCursorUp(const Point&, int32_t)
{
    return true;
}

void TextEntry::OnAnyCursorUp(const Point&, int32_t)
{
    isSelectingByDrag = false;
}

void TextEntry::Render(const Point& at)
{
    // The timer has not been started before the first frame, so the blink first advances on the
    // second.
    if (caretBlink.timer.IsValid()) {
        const float elapsed = caretBlink.timer.GetElapsedSeconds();
        caretBlink.Advance(elapsed * GetWindowImpl().GetCaretBlinkRate());
    }
    caretBlink.timer.Start();
    GetWindowImpl().DrawTextEntry(*this);
    // Only cursor follows the drag while anchor stays where the press put it. As this comes after
    // drawing, the new selection is seen in the next frame.
    if (isSelectingByDrag)
        cursor = CharacterIndexAt(at);
}

} // namespace Tarv
