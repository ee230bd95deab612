/*
 * Drives a text entry through its key, cursor and render calls and checks its text, selection,
 * layout and drawing. The fixture puts one entry in a dialog that already has a focus window, and
 * an owner records the text at each change it is told of. The cursor and the anchor bound the
 * selection; some tests assign the anchor directly to select without dragging. Rendering queues
 * items, and the painter's flush turns them into the lines the recorder returns. The modifier and
 * the clipboard are state outside the fixture.
 */
#include "foundation/ClipboardText.h"
#include "media/display/InputDevices.h"
#include "support/WindowTesting.h"
#include "ui/FocusWindow.h"
#include "ui/TextEntry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// With refused at 0 the owner accepts every character typed here. Each notification appends the
// whole text, so texts shows both how often the owner was told and what the entry held then.
class EntryOwner final : public TextEntryCallback {
public:
    bool AcceptCharacter(TextEntry&, char16_t character) override { return character != refused; }
    void OnTextChanged(TextEntry& entry) override { texts.push_back(TestKit::Narrow(entry.Text())); }

    char16_t refused = 0;
    std::vector<std::string> texts;
};

// An entry 200 x 30 at (10, 10) in a dialog. The backdrop's content margins
// (4, 4, 2, 2) leave the text (14, 12) .. (206, 38): 192 pixels, 24
// characters of the entry font's 8.
class TextEntryTest : public testing::Test {
protected:
    TextEntryTest()
    {
        entry.callback = &owner;
        entry.SetArea({10, 10, 210, 40});
        // The focus window already exists on the dialog, so the entry has the focus once it is
        // added.
        dialog.AddChild(entry);
    }
    // The entry is destroyed before the dialog, so it is taken out first. The modifier would
    // otherwise stay held after a test that sets it.
    ~TextEntryTest() override
    {
        dialog.RemoveChild(entry);
        SetModifierHeld(false);
    }

    bool Key(int32_t kind, int32_t repeat = 1) { return entry.OnKey({kind, 0, repeat}); }
    void Type(std::u16string_view text)
    {
        for (const char16_t c : text)
            entry.OnKey({kWindowKeyCharacter, c, 1});
    }
    std::string Text() const { return TestKit::Narrow(entry.Text()); }
    // x of the boundary before character i.
    static int32_t X(int32_t i) { return 14 + 8 * i; }

    TestKit::WindowBench bench;
    Window dialog{u"dialog"};
    FocusWindow focus{dialog, nullptr};
    TextEntry entry{u"entry"};
    EntryOwner owner;
};

TEST_F(TextEntryTest, TypingStopsAtTheLengthLimitAndTellsTheOwnerEachTime)
{
    // Only five of the seven characters reach the owner; f and g are dropped without a
    // notification. A limit above kMaxLength is clamped to it.
    entry.SetMaxLength(5);
    Type(u"abcdefg");
    EXPECT_EQ(Text(), "abcde");
    EXPECT_EQ(owner.texts, (std::vector<std::string>{"a", "ab", "abc", "abcd", "abcde"}));
    EXPECT_EQ(entry.cursor, 5);
    entry.SetMaxLength(1000);
    EXPECT_EQ(entry.MaxLength(), TextEntry::kMaxLength);
}

TEST_F(TextEntryTest, SetTextKeepsTheLimitPutsTheCursorAtTheEndAndTellsNoOne)
{
    entry.SetText(std::u16string(600, u'x'));
    EXPECT_EQ(entry.Text().size(), 511u);
    EXPECT_EQ(entry.cursor, 511);
    EXPECT_EQ(entry.anchor, 511);
    EXPECT_TRUE(owner.texts.empty());
}

TEST_F(TextEntryTest, CursorKeysMoveEditAndRepeat)
{
    // Left takes the cursor from 6 to 4, Backspace removes d, and Delete twice from 0 removes a
    // and b. Right by 10 stops at the end, 3. Enter and Up return false: the entry does not handle
    // them.
    entry.SetText(u"abcdef");
    EXPECT_TRUE(Key(kWindowKeyLeft, 2));
    EXPECT_EQ(entry.cursor, 4);
    EXPECT_TRUE(Key(kWindowKeyBackspace));
    EXPECT_EQ(Text(), "abcef");
    EXPECT_TRUE(Key(kWindowKeyHome));
    EXPECT_TRUE(Key(kWindowKeyDelete, 2));
    EXPECT_EQ(Text(), "cef");
    EXPECT_TRUE(Key(kWindowKeyRight, 10));
    EXPECT_EQ(entry.cursor, 3);
    EXPECT_TRUE(Key(kWindowKeySpace, 2));
    EXPECT_EQ(Text(), "cef  ");
    EXPECT_TRUE(Key(kWindowKeyEnd));
    EXPECT_EQ(entry.cursor, 5);
    EXPECT_FALSE(Key(kWindowKeyEnter));
    EXPECT_FALSE(Key(kWindowKeyUp));
}

TEST_F(TextEntryTest, BackspaceAtTheStartDoesNothing)
{
    entry.SetText(u"ab");
    Key(kWindowKeyHome);
    // The key counts as handled even though there is nothing to remove.
    EXPECT_TRUE(Key(kWindowKeyBackspace));
    EXPECT_EQ(Text(), "ab");
    EXPECT_TRUE(owner.texts.empty());
}

TEST_F(TextEntryTest, ClickingPastTheEndOfAnUnfocusedEntrySelectsItAllAndAgainOnlyPlacesTheCursor)
{
    // The text ends at X(5) = 54, so a press at 150 is past it. The press that brings the focus
    // leaves the anchor at 0 and the cursor at 5; once focused, the same press puts both at 5.
    entry.SetText(u"hello");
    focus.focusIndex = -1;
    EXPECT_TRUE(entry.OnCursorDown({150, 20}, 0));
    EXPECT_TRUE(entry.IsFocused());
    EXPECT_EQ(entry.cursor, 5);
    EXPECT_EQ(entry.anchor, 0);
    entry.OnAnyCursorUp({150, 20}, 0);
    entry.OnCursorDown({150, 20}, 0);
    EXPECT_EQ(entry.anchor, 5);
    // Half way into a character is its far boundary.
    entry.OnCursorDown({X(2) + 3, 20}, 0);
    EXPECT_EQ(entry.cursor, 2);
    entry.OnCursorDown({X(2) + 4, 20}, 0);
    EXPECT_EQ(entry.cursor, 3);
}

TEST_F(TextEntryTest, WithASelectionLeftFirstCollapsesItAtTheCursor)
{
    entry.SetText(u"hello");
    // Anchor 1 and cursor 5 select "ello". The first Left only brings the anchor to the cursor;
    // the second one moves, to 4.
    entry.anchor = 1;
    Key(kWindowKeyLeft);
    EXPECT_EQ(entry.cursor, 5);
    EXPECT_EQ(entry.anchor, 5);
    Key(kWindowKeyLeft);
    EXPECT_EQ(entry.cursor, 4);
}

TEST_F(TextEntryTest, TypingReplacesTheSelection)
{
    entry.SetText(u"hello");
    // Removing "ello" and inserting the i are two changes, and the owner is told of each: "h",
    // then "hi".
    entry.anchor = 1;
    Type(u"i");
    EXPECT_EQ(Text(), "hi");
    EXPECT_EQ(owner.texts, (std::vector<std::string>{"h", "hi"}));
}

TEST_F(TextEntryTest, WithTheModifierTheArrowsMoveByWordsAndExtendTheSelection)
{
    // From 7 the first Left stops at 4, the start of "two"; the next two cross the space and
    // "one". Right then stops at 3, the end of "one". The anchor stays at 7 throughout, even for
    // Home.
    entry.SetText(u"one two");
    SetModifierHeld(true);
    Key(kWindowKeyLeft);
    EXPECT_EQ(entry.cursor, 4);
    EXPECT_EQ(entry.anchor, 7);
    Key(kWindowKeyLeft); // the space
    Key(kWindowKeyLeft);
    EXPECT_EQ(entry.cursor, 0);
    Key(kWindowKeyRight);
    EXPECT_EQ(entry.cursor, 3);
    Key(kWindowKeyHome);
    EXPECT_EQ(entry.anchor, 7);
}

TEST_F(TextEntryTest, FiltersRefuseTypedCharactersButNotPastedOnes)
{
    entry.isFileNameSafe = true;
    Type(u"a/b:\t");
    EXPECT_EQ(Text(), "ab");
    ASSERT_TRUE(SetClipboardText(u"/c"));
    // The paste does not pass the file name filter, so the slash arrives, and the owner is still
    // told.
    Key(kWindowKeyPaste);
    EXPECT_EQ(Text(), "ab/c");
    EXPECT_EQ(entry.cursor, 4);
    EXPECT_EQ(owner.texts.back(), "ab/c");

    entry.isFileNameSafe = false;
    entry.isDigitsOnly = true;
    entry.SetText(u"");
    Type(u"1a2");
    EXPECT_EQ(Text(), "12");
    entry.isDigitsOnly = false;
    owner.refused = u'z';
    Type(u"zy");
    EXPECT_EQ(Text(), "12y");
}

TEST_F(TextEntryTest, CutCopyAndPasteGoThroughTheClipboardWithinTheLimit)
{
    entry.SetText(u"hello world");
    entry.anchor = 6;
    Key(kWindowKeyCut);
    EXPECT_EQ(Text(), "hello ");
    char16_t clip[16] = {};
    GetClipboardText(clip, 16);
    EXPECT_EQ(TestKit::Narrow(View(clip)), "world");
    // "hello " already holds 6 characters, so a limit of 8 lets in only the first two of "world".
    entry.SetMaxLength(8);
    Key(kWindowKeyPaste);
    EXPECT_EQ(Text(), "hello wo");
    entry.anchor = 0;
    Key(kWindowKeyCopy);
    GetClipboardText(clip, 16);
    EXPECT_EQ(TestKit::Narrow(View(clip)), "hello wo");
}

TEST_F(TextEntryTest, APasswordEntryShowsOneMarkPerCharacter)
{
    entry.isPassword = true;
    entry.SetText(u"abcde");
    const TextEntry::Layout layout = entry.ComputeLayout();
    EXPECT_EQ(TestKit::Narrow(layout.texts[TextEntry::kBeforeSelection].View()), "*****");
}

TEST_F(TextEntryTest, TheLayoutPlacesPrefixTextSelectionAndCaret)
{
    // At 8 pixels a character the prefix takes 14 to 30, "hello " the 48 up to 78 and "world" the
    // 40 up to 118. The empty last part gets the rest, up to 206.
    entry.prefix = u"> ";
    entry.SetText(u"hello world");
    entry.anchor = 6;
    const TextEntry::Layout layout = entry.ComputeLayout();
    const char* texts[] = {"> ", "hello ", "world", ""};
    const IntRect rects[] = {{14, 12, 30, 38}, {30, 12, 78, 38}, {78, 12, 118, 38}, {118, 12, 206, 38}};
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(TestKit::Narrow(layout.texts[i].View()), texts[i]) << i;
        EXPECT_EQ(layout.rects[i], rects[i]) << i;
    }
    EXPECT_TRUE(layout.isFocused);
    // The caret's 2 pixels start after the 11 characters before the cursor.
    EXPECT_EQ(layout.caret, (IntRect{118, 12, 120, 38}));
}

TEST_F(TextEntryTest, TheCursorIsScrolledIntoView)
{
    entry.SetText(u"abcdefghijklmnopqrstuvwxyz0123");
    // 24 characters fit: the first six scroll out.
    EXPECT_EQ(entry.scrollOffset, 6);
    // A text is shown while it is narrower than the room: the 24th
    // character would fill it exactly.
    EXPECT_EQ(TestKit::Narrow(entry.ComputeLayout().texts[TextEntry::kBeforeSelection].View()),
              "ghijklmnopqrstuvwxyz012");
    // With the cursor at 0 the visible text moves to the part after the selection, again 23
    // characters.
    Key(kWindowKeyHome);
    EXPECT_EQ(entry.scrollOffset, 0);
    EXPECT_EQ(TestKit::Narrow(entry.ComputeLayout().texts[TextEntry::kBeforeSelection].View()), "");
    EXPECT_EQ(TestKit::Narrow(entry.ComputeLayout().texts[TextEntry::kAfterSelection].View()),
              "abcdefghijklmnopqrstuvw");
    entry.SetArea({10, 10, 210, 40});
    EXPECT_EQ(entry.scrollOffset, 0);
}

// Dragging needs no move event: while the press lasts, Render extends the selection to the
// position it is given. A release ends that wherever it happens, so the later Render at X(6)
// leaves the cursor at 4.
TEST_F(TextEntryTest, DraggingFromAPressSelectsUntilTheNextRelease)
{
    entry.SetText(u"abcdef");
    entry.OnCursorDown({X(1), 20}, 0);
    entry.Render({X(4), 20});
    EXPECT_EQ(entry.anchor, 1);
    EXPECT_EQ(entry.cursor, 4);
    entry.OnAnyCursorUp({0, 0}, 0);
    entry.Render({X(6), 20});
    EXPECT_EQ(entry.cursor, 4);
}

TEST_F(TextEntryTest, TheCaretFadesInAndOutOverASecondEach)
{
    // It starts at 0 falling, so it turns at once and rises.
    bench.ticks.SetSeconds(10.0);
    entry.Render({0, 0});
    bench.ticks.SetSeconds(10.25);
    entry.Render({0, 0});
    EXPECT_EQ(entry.caretBlink.value, 0.0f);
    EXPECT_TRUE(entry.caretBlink.rising);
    bench.ticks.SetSeconds(10.5);
    entry.Render({0, 0});
    EXPECT_FLOAT_EQ(entry.caretBlink.value, 0.25f);
    bench.ticks.SetSeconds(12.0);
    entry.Render({0, 0});
    EXPECT_EQ(entry.caretBlink.value, 1.0f);
    EXPECT_FALSE(entry.caretBlink.rising);
    bench.ticks.SetSeconds(12.5);
    entry.Render({0, 0});
    EXPECT_FLOAT_EQ(entry.caretBlink.value, 0.5f);
    GetWindowPainter().Flush();
}

TEST_F(TextEntryTest, AFocusedEntryDrawsItsBackdropSelectionTextsAndCaret)
{
    // "hello " covers 14 to 62 and "world" 62 to 102, which puts the box at 61 to 103. The box
    // comes before the texts, which it would otherwise cover.
    entry.SetText(u"hello world");
    entry.anchor = 6;
    entry.Render({0, 0});
    GetWindowPainter().Flush();
    // The selection box reaches one pixel beyond the selected text; the
    // caret follows the cursor's 11 characters.
    EXPECT_EQ(bench.recorder.Take(),
              (std::vector<std::string>{"flush", "brush EntryBack(Focused) 10,10,210,40", "rect 61,12,103,38",
                                        "border 1 61,12,103,38", "text \"hello \" font 20 14,12,62,38",
                                        "text \"world\" font 20 62,12,102,38", "rect 102,12,104,38"}));
    // Unfocused: only the backdrop and the texts.
    focus.focusIndex = -1;
    // The selection itself survives the loss of focus, so the text is still drawn in two pieces.
    entry.Render({0, 0});
    GetWindowPainter().Flush();
    EXPECT_EQ(bench.recorder.Take(),
              (std::vector<std::string>{"flush", "brush EntryBack(Normal) 10,10,210,40",
                                        "text \"hello \" font 20 14,12,62,38", "text \"world\" font 20 62,12,102,38"}));
}

} // namespace
} // namespace Tarv
