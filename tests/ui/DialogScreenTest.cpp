/*
 * Drives a whole dialog through simulated mouse and keyboard input and checks the widget state
 * beside the draw lines of the frame that follows. The fixture's bench supplies definitions, input
 * and a recording of the drawing, and the dialog hangs under the main window's proxy. A test
 * queues input, runs Frame() to have it handled and drawn, then compares positions, text or focus;
 * Matching() narrows the frame to the lines in question. Positions are in screen pixels, so the
 * expected numbers follow from the centred dialog's corner plus the offsets of its definition.
 */
#include "archive/FileArchiveSystem.h"
#include "support/ScopedSetting.h"
#include "support/SystemMessageCapture.h"
#include "support/TestDialog.h"
#include "support/WindowTesting.h"
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using Platform::InputKey;

// The dialog of tests/data/ui/Window/Dialog.window on the main window: 300
// x 200, centred; its entry at (10, 10) 200 x 30, its list at (10, 50) 200 x
// 140 in the list font (items 14 high), its scroll bar at (270, 10) 16 x 180
// over 0 .. 100 with a page of 20. Twelve items, the entry holding "Name".
class DialogScreenTest : public testing::Test {
protected:
    DialogScreenTest()
    {
        // The fixture goes in before the dialog is built from bench.defs, which is why the dialog
        // is constructed in the body and not in the member list.
        bench.AddFixture("Window/Dialog.window");
        dialog.emplace(bench.defs);
        const char16_t* names[] = {u"Alpha", u"Bravo", u"Charlie", u"Delta",  u"Echo", u"Foxtrot",
                                   u"Golf",  u"Hotel", u"India",   u"Juliet", u"Kilo", u"Lima"};
        for (const char16_t* name : names)
            dialog->list.AddItem(TextListItem(name, 0));
        dialog->entry.SetText(u"Name");
        // The screen size decides where the dialog is centred: at 800 x 600 its corner is ((800 -
        // 300) / 2, (600 - 200) / 2) = (250, 200).
        bench.SetScreen(800, 600);
        GetMainWindow().Proxy().AddChild(*dialog);
    }
    // The destructor body runs before the members are destroyed, so the main window, which
    // outlives the test, lets go of the dialog while it still exists.
    ~DialogScreenTest() override { GetMainWindow().Proxy().RemoveChild(*dialog); }

    // A frame, checked against what the device drew.
    std::vector<std::string> Frame()
    {
        // Draws left from earlier work are thrown away, so the comparison below covers this frame
        // alone.
        bench.render.TakeDraws();
        std::vector<std::string> lines = bench.Frame();
        // The recorded lines are turned into the draws they should cause. The check for emptiness
        // keeps two empty sequences from passing as a match.
        const std::vector<std::string> expected = TestKit::ExpectedDrawSequence(lines);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(TestKit::DeviceDrawSequence(bench.render.TakeDraws()), expected);
        return lines;
    }
    // Keeps the lines containing the part, in their drawing order. The result is empty when
    // nothing matches, which tests use to show that something was not drawn.
    static std::vector<std::string> Matching(const std::vector<std::string>& lines, const std::string& part)
    {
        std::vector<std::string> kept;
        std::copy_if(lines.begin(), lines.end(), std::back_inserter(kept),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
        return kept;
    }
    ScrollBar& Bar() { return dialog->bar; }

    TestKit::WindowBench bench;
    // Optional so that its construction can wait for the fixture file. Declared after the bench,
    // it is destroyed first, while bench.defs still exists.
    std::optional<TestKit::TestDialog> dialog;
};

// At 800 x 600 the dialog spans (250, 200) .. (550, 400). The list's own
// scroll bar (16 wide) sits inside the backdrop's margins (right 3, top 4,
// bottom 5): (441, 254) .. (457, 385); its track, inside the arrows of 10,
// runs 264 .. 375 (111), and the thumb shows 138 of 168 pixels:
// ceil(111 * 138 / 168) = 92, reaching 2 beyond its ends. The items go in
// (262, 251) .. (442, 389), text 4 in; Kilo, below 389, is not drawn. The
// dialog's bar tracks 220 .. 380 (160) with a thumb of 160 * 20 / 100 = 32.
// The items are drawn in their own flush under the list's viewport, so
// everything queued before them is flushed first, and the dialog's scroll
// bar after them.
const std::vector<std::string> kFrameAt800 = {
        "flush",
        "brush DialogBack(Normal) 250,200,550,400",
        "brush EntryBack(Focused) 260,210,460,240",
        "text \"Name\" font 20 264,212,296,238",
        "rect 296,212,298,238",
        "brush ListBack(Normal) 260,250,460,390",
        "L0 brush VBack(Normal) 441,254,457,385",
        "L1 brush Thumb(Normal) 441,262,457,358",
        "L2 brush Overlay(Normal) 441,264,457,356",
        "L3 brush ArrowBegin(Normal) 441,254,457,264",
        "L4 brush ArrowEnd(Normal) 441,375,457,385",
        "flush clip 262,251,180,138",
        "text \"Alpha\" font 1 266,251,442,265",
        "text \"Bravo\" font 1 266,265,442,279",
        "text \"Charlie\" font 1 266,279,442,293",
        "text \"Delta\" font 1 266,293,442,307",
        "text \"Echo\" font 1 266,307,442,321",
        "text \"Foxtrot\" font 1 266,321,442,335",
        "text \"Golf\" font 1 266,335,442,349",
        "text \"Hotel\" font 1 266,349,442,363",
        "text \"India\" font 1 266,363,442,377",
        "text \"Juliet\" font 1 266,377,442,391",
        "flush",
        "L0 brush VBack(Normal) 520,210,536,390",
        "L1 brush Thumb(Normal) 520,218,536,254",
        "L2 brush Overlay(Normal) 520,220,536,252",
        "L3 brush ArrowBegin(Normal) 520,210,536,220",
        "L4 brush ArrowEnd(Normal) 520,380,536,390",
};

// At 1024 x 768 the dialog spans (362, 284) .. (662, 484): everything moves
// by (112, 84).
const std::vector<std::string> kFrameAt1024 = {
        "flush",
        "brush DialogBack(Normal) 362,284,662,484",
        "brush EntryBack(Focused) 372,294,572,324",
        "text \"Name\" font 20 376,296,408,322",
        "rect 408,296,410,322",
        "brush ListBack(Normal) 372,334,572,474",
        "L0 brush VBack(Normal) 553,338,569,469",
        "L1 brush Thumb(Normal) 553,346,569,442",
        "L2 brush Overlay(Normal) 553,348,569,440",
        "L3 brush ArrowBegin(Normal) 553,338,569,348",
        "L4 brush ArrowEnd(Normal) 553,459,569,469",
        "flush clip 374,335,180,138",
        "text \"Alpha\" font 1 378,335,554,349",
        "text \"Bravo\" font 1 378,349,554,363",
        "text \"Charlie\" font 1 378,363,554,377",
        "text \"Delta\" font 1 378,377,554,391",
        "text \"Echo\" font 1 378,391,554,405",
        "text \"Foxtrot\" font 1 378,405,554,419",
        "text \"Golf\" font 1 378,419,554,433",
        "text \"Hotel\" font 1 378,433,554,447",
        "text \"India\" font 1 378,447,554,461",
        "text \"Juliet\" font 1 378,461,554,475",
        "flush",
        "L0 brush VBack(Normal) 632,294,648,474",
        "L1 brush Thumb(Normal) 632,302,648,338",
        "L2 brush Overlay(Normal) 632,304,648,336",
        "L3 brush ArrowBegin(Normal) 632,294,648,304",
        "L4 brush ArrowEnd(Normal) 632,464,648,474",
};

TEST_F(DialogScreenTest, TheDialogIsLaidOutFromItsDefinitionAtTwoScreenSizes)
{
    EXPECT_EQ(dialog->area, (IntRect{250, 200, 550, 400}));
    EXPECT_EQ(dialog->list.GetContentArea(), (IntRect{262, 251, 442, 389}));
    EXPECT_EQ(Frame(), kFrameAt800);
    // The same dialog is kept through the change of size, so this covers laying out again and not
    // just the first layout.
    bench.SetScreen(1024, 768);
    EXPECT_EQ(dialog->area, (IntRect{362, 284, 662, 484}));
    EXPECT_EQ(Frame(), kFrameAt1024);
}

TEST_F(DialogScreenTest, AClickOnTheEndArrowMovesTheBarOneLine)
{
    // Inside the end arrow of the dialog's bar, which spans (520, 380) .. (536, 390).
    bench.input.Click(528, 385);
    const std::vector<std::string> frame = Frame();
    // 5 % of the range; the thumb moves 128 * 5 / 80 = 8 pixels.
    EXPECT_EQ(Bar().position, 5);
    // The left edge 520 in the search tells this bar from the list's own, whose overlay lies at
    // 441. The thumb goes from 220 .. 252 to 228 .. 260.
    EXPECT_EQ(Matching(frame, "L2 brush Overlay(Normal) 520"),
              (std::vector<std::string>{"L2 brush Overlay(Normal) 520,228,536,260"}));
    // Inside the begin arrow (210 .. 220): one line back takes 5 to 0.
    bench.input.Click(528, 215);
    Frame();
    EXPECT_EQ(Bar().position, 0);
}

TEST_F(DialogScreenTest, ADragMovesTheThumbByTheShareOfItsPath)
{
    // On the thumb, which covers 220 .. 252 at position 0. A press on the track would page instead
    // of starting a drag.
    bench.input.MoveCursor(528, 230);
    bench.input.PressButton(0);
    Frame();
    EXPECT_TRUE(Bar().isDragging);
    // 64 of the thumb's 128 pixels of travel: half of the 80 positions.
    bench.input.MoveCursor(528, 294);
    // The cursor went from 230 to 294, so the position becomes 64 * 80 / 128 = 40.
    const std::vector<std::string> frame = Frame();
    EXPECT_EQ(Bar().position, 40);
    // The thumb now covers 284 .. 316, and its brush reaches 2 beyond each end: 282 .. 318.
    EXPECT_EQ(Matching(frame, "L1 brush ThumbDrag"),
              (std::vector<std::string>{"L1 brush ThumbDrag(Pressed) 520,282,536,318"}));
    // After the release the cursor moves far down the bar, and the position must stay where the
    // drag left it.
    bench.input.ReleaseButton(0);
    bench.input.MoveCursor(528, 380);
    Frame();
    EXPECT_FALSE(Bar().isDragging);
    EXPECT_EQ(Bar().position, 40);
}

TEST_F(DialogScreenTest, TheWheelScrollsTheListUnderTheCursor)
{
    bench.input.MoveCursor(300, 300);
    bench.input.TurnWheel(-1.0f);
    std::vector<std::string> frame = Frame();
    // 12 pixels a notch ("scrollWheelPositionMovement").
    EXPECT_EQ(dialog->list.scrollBar.position, 12);
    // Alpha moves up from 251 to 239. Its bottom, 253, is still below the list's top at 251, so it
    // is drawn and left to the clip to cut.
    EXPECT_EQ(Matching(frame, "\"Alpha\""), (std::vector<std::string>{"text \"Alpha\" font 1 266,239,442,253"}));
    // Two more would pass the end: 168 high, 138 in view.
    bench.input.TurnWheel(-2.0f);
    // 12 + 24 would be 36, which is held at 168 - 138 = 30. With items 14 high, two are wholly
    // above the view (30 / 14 = 2), so Charlie is the first visible and Alpha is no longer drawn.
    frame = Frame();
    EXPECT_EQ(dialog->list.scrollBar.position, 30);
    EXPECT_EQ(dialog->list.firstVisibleIndex, 2);
    EXPECT_TRUE(Matching(frame, "\"Alpha\"").empty());
    // The wheel went to the list under the cursor and left the dialog's bar alone.
    EXPECT_EQ(Bar().position, 0);
}

TEST_F(DialogScreenTest, TypingKeepsTheLengthLimitAndFollowsTheCursorKeys)
{
    // A click past the end of the focused entry puts the cursor there.
    bench.input.Click(400, 225);
    // "Name" leaves room for 8 of these 11 characters; the last three, "hij", are dropped.
    bench.input.Type(u"-abcdefghij");
    Frame();
    // "textEntryMaxLength" 12.
    EXPECT_EQ(TestKit::Narrow(dialog->entry.Text()), "Name-abcdefg");
    // From "Name-abcdefg": Home and two steps right put the cursor before the "m", Delete removes
    // it, the two Backspaces remove "a" and "N", and typing "Mo" before the remaining "e" gives
    // "Moe-abcdefg" with the cursor at 2.
    bench.input.TapKey(InputKey::Home);
    bench.input.PressKey(InputKey::Right, 2);
    bench.input.TapKey(InputKey::Delete);
    bench.input.PressKey(InputKey::Backspace, 2);
    bench.input.Type(u"Mo");
    const std::vector<std::string> frame = Frame();
    EXPECT_EQ(TestKit::Narrow(dialog->entry.Text()), "Moe-abcdefg");
    EXPECT_EQ(dialog->entry.cursor, 2);
    // The texts each side of the cursor, and the caret after two of 8.
    EXPECT_EQ(Matching(frame, "font 20"), (std::vector<std::string>{"text \"Mo\" font 20 264,212,280,238",
                                                                     "text \"e-abcdefg\" font 20 280,212,456,238"}));
    // Two characters of 8 pixels put the caret at 264 + 16 = 280, and it is 2 wide.
    EXPECT_EQ(Matching(frame, "rect 280"), (std::vector<std::string>{"rect 280,212,282,238"}));
}

TEST_F(DialogScreenTest, TabMovesTheFocusInTabOrder)
{
    auto focused = [&] { return dialog->focus.GetFocusedWindow(); };
    EXPECT_EQ(focused(), &dialog->entry);
    // The list's inner scroll bar is a stop of its own between the list and the dialog's bar, and
    // the fourth Tab wraps round to the entry.
    const Window* order[] = {&dialog->list, &dialog->list.scrollBar, &dialog->bar, &dialog->entry};
    for (const Window* next : order) {
        bench.input.TapKey(InputKey::Tab);
        Frame();
        EXPECT_EQ(focused(), next);
    }
    // A fifth Tab moves on from the entry to the list, and the Focused and Normal brushes change
    // places with it.
    bench.input.TapKey(InputKey::Tab);
    const std::vector<std::string> frame = Frame();
    EXPECT_EQ(Matching(frame, "ListBack"), (std::vector<std::string>{"brush ListBack(Focused) 260,250,460,390"}));
    EXPECT_EQ(Matching(frame, "EntryBack"), (std::vector<std::string>{"brush EntryBack(Normal) 260,210,460,240"}));
    // Up and down now go to the list, which moves its selection.
    dialog->list.SetItemSelected(0, true);
    bench.input.TapKey(InputKey::Down);
    Frame();
    EXPECT_EQ(dialog->list.GetSelectedIndex(), 1);
}

TEST_F(DialogScreenTest, ABinaryDefinitionLaysTheDialogOutTheSame)
{
    FileArchiveSystem& archives = GetFileArchiveSystem();
    // The binary form is written to the path the text definition was read from, so the reload
    // below finds it there.
    FileArchive* writer = archives.OpenForWrite(TestKit::Wide(bench.Path("Window/Dialog.window")), false, true);
    ASSERT_NE(writer, nullptr);
    dialog->def.Write(*writer);
    // The archive must be closed before the reload reads the file back.
    ASSERT_TRUE(archives.Close(writer));
    // The loaded values are wiped first; otherwise the old layout could pass for a successful
    // reload.
    dialog->def = TestKit::TestDialogDef{};
    bench.defs.ReloadAll(bench.defs.FindEntry(TestKit::TestDialog::kDefName));
    EXPECT_TRUE(bench.reports.Messages().empty()) << bench.reports.Text();
    EXPECT_EQ(Frame(), kFrameAt800);
}

TEST_F(DialogScreenTest, AHiddenOrDisabledWindowReceivesNothing)
{
    Bar().SetVisible(false);
    bench.input.Click(528, 385);
    std::vector<std::string> frame = Frame();
    EXPECT_EQ(Bar().position, 0);
    // The bar's brushes start at x 520, so no such line means that none of its layers was drawn.
    EXPECT_TRUE(Matching(frame, " 520,").empty());

    // One refusing callback serves both the list and the entry. It is local to this test.
    TestKit::RefuseEnabling refuse;
    dialog->list.enabledCallback = &refuse;
    bench.input.MoveCursor(300, 300);
    bench.input.TurnWheel(-1.0f);
    bench.input.Click(300, 260);
    frame = Frame();
    // The wheel turn left the list at the top, and the click at y 260, on Alpha's row (251 ..
    // 265), selected nothing.
    EXPECT_EQ(dialog->list.scrollBar.position, 0);
    EXPECT_EQ(dialog->list.GetSelectedIndex(), -1);
    EXPECT_EQ(Matching(frame, "ListBack"), (std::vector<std::string>{"brush ListBack(Disabled) 260,250,460,390"}));
    // Its own scroll bar is out of reach too.
    bench.input.Click(449, 380);
    Frame();
    // The click at (449, 380) was in the list's own end arrow, (441, 375) .. (457, 385), which
    // would have scrolled an enabled list.
    EXPECT_EQ(dialog->list.scrollBar.position, 0);

    dialog->entry.enabledCallback = &refuse;
    bench.input.Type(u"xyz");
    Frame();
    EXPECT_EQ(TestKit::Narrow(dialog->entry.Text()), "Name");
    // The fixture's dialog outlives the local callback, so both pointers are cleared before it
    // goes out of scope.
    dialog->entry.enabledCallback = nullptr;
    dialog->list.enabledCallback = nullptr;
}

TEST_F(DialogScreenTest, EditingTheDefinitionWhileRunningLaysTheWindowsOutAgain)
{
    // Watching is switched on before the source is installed and the files are registered, and the
    // edit comes after the start so that it is seen as a change.
    TestKit::ScopedSetting watching{kSettingIsWatchedFilesOn, true};
    TestKit::SystemMessageCapture chat;
    WatchedFilesHolder holder;
    bench.defs.InstallWatchedFileSource();
    RegisterWatchedFiles(holder);
    holder.files.Start();
    // Both replacements go into one edit, so a single reload brings the larger dialog and the
    // longer bar together.
    const std::string edited = TestKit::Replaced(
        TestKit::Replaced(TestKit::ReadFileBytes(bench.Path("Window/Dialog.window")), "size [ 300 , 200 ]",
                          "size [ 400 , 300 ]"),
        "scrollBarArea [ 270 , 10 , 16 , 180 ]", "scrollBarArea [ 370 , 10 , 16 , 280 ]");
    bench.Edit("Window/Dialog.window", edited);
    // The reload is reported by message, so the test waits for it before looking at the layout,
    // and stops here if none comes.
    ASSERT_TRUE(chat.WaitForMessages(holder.files, 1));
    holder.files.Clear();
    holder.Stop();
    EXPECT_EQ(chat.messages[0], "Window Reloaded: " + bench.Path("Window/Dialog.window"));
    // Centred again: (200, 150) .. (600, 450); the bar at (570, 160) now 280
    // long, its thumb 260 * 20 / 100 = 52.
    EXPECT_EQ(dialog->area, (IntRect{200, 150, 600, 450}));
    const std::vector<std::string> frame = Frame();
    EXPECT_EQ(frame[1], "brush DialogBack(Normal) 200,150,600,450");
    // The bar's left edge is 200 + 370 = 570. Its track starts below the arrow of 10, at 170, and
    // the thumb of 52 ends at 222.
    EXPECT_EQ(Matching(frame, "L2 brush Overlay(Normal) 570"),
              (std::vector<std::string>{"L2 brush Overlay(Normal) 570,170,586,222"}));
}

} // namespace
} // namespace Tarv
