/*
 * Checks dialogs by sending them keys, clicks and pad events, then reading back whether they are
 * open, what they asked and what they painted. The test dialog logs its requests and notices, and
 * answers from flags that a test can flip. The usual path is Show, then Press or Click, then a
 * look at the log, then Hide. The main window is shared, so a dialog has to leave it before the
 * test's local goes away. Message windows are covered too, both for their painting and for the
 * text they store.
 */
#include "support/WindowTesting.h"
#include "ui/MainWindow.h"
#include "ui/WindowDebugSwitches.h"
#include "ui/controls/DialogWindow.h"
#include "ui/controls/MessageWindow.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using Platform::InputKey;

// A dialog of tests/data/ui/Window/QuitDialog.window: 200 x 120 centred
// on the 800 x 600 screen, so its box starts at (300, 240); cancel at
// (310, 325) and accept at (410, 325), each 80 x 30. It answers as told
// and notes what it is asked.
class QuitDialog final : public FixedTitleDialogWindow {
public:
    // Registering reads the layout into the dialog, so the bench must know the fixture file before
    // a dialog is built. The registry is kept by reference for the destructor and has to outlive
    // the dialog.
    QuitDialog(WindowDefs& registry, int32_t style) : FixedTitleDialogWindow(u"QuitDialog", style), defs(registry)
    {
        titleId = u"IDS_QUIT_TITLE";
        defs.Register(*this, this, u"QuitDialog");
    }
    ~QuitDialog() override { defs.Unregister(*this); }

    // Not logged, unlike OnAccept, so an empty log after Enter means that consent was never asked
    // for.
    bool IsAcceptEnabled() override { return acceptEnabled; }
    // The request is logged before the answer is given, so a refusal leaves an entry as well.
    bool OnAccept() override
    {
        log.push_back("accept");
        return acceptCloses;
    }
    bool OnCancel() override
    {
        log.push_back("cancel");
        return cancelCloses;
    }
    void OnOpened() override { log.push_back("opened"); }
    void OnClosed() override { log.push_back("closed"); }

    WindowDefs& defs;
    // Everything is agreed to by default; a test clears just the answer it wants refused.
    bool acceptEnabled = true;
    bool acceptCloses = true;
    bool cancelCloses = true;
    std::vector<std::string> log;
};

// The bench belongs to the fixture and so outlives the dialogs local to a test body, whose
// destructors still need its registry.
class DialogWindowTest : public testing::Test {
protected:
    DialogWindowTest()
    {
        bench.AddFixture("Window/QuitDialog.window");
        bench.AddFixture("Window/MessageDialog.window");
        bench.LoadStrings();
        // The click positions rest on this size: (800 - 200) / 2 = 300 and (600 - 120) / 2 = 240
        // give the corner of the box.
        bench.SetScreen(800, 600);
    }

    // The dialog on the main window, open, its log emptied; no button has
    // the focus (a focused button takes Enter and Space itself).
    void Show(QuitDialog& dialog)
    {
        GetMainWindow().Proxy().AddChild(dialog);
        dialog.focus.focusIndex = -1;
        dialog.Open();
        // Open() logs "opened"; dropping it lets the expected logs start with the test's own
        // input.
        dialog.log.clear();
        bench.Frame();
    }
    // Takes the base class, so that message windows can be removed the same way.
    void Hide(Window& dialog) { GetMainWindow().Proxy().RemoveChild(dialog); }
    void Press(InputKey key)
    {
        bench.input.TapKey(key);
        bench.Frame();
    }
    void Click(int32_t x, int32_t y)
    {
        bench.input.Click(x, y, 0);
        bench.Frame();
    }

    TestKit::WindowBench bench;
};

// Style 0 shows both buttons, 1 accept alone and 2 cancel alone; 3 and 7 are numbers beyond these
// and get no button.
TEST_F(DialogWindowTest, ADialogStartsClosedWithTheButtonsOfItsStyle)
{
    struct Case {
        int32_t style;
        bool cancel;
        bool accept;
    };
    for (const Case c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}, Case{3, false, false},
                         Case{7, false, false}}) {
        // Each turn's dialog unregisters at the end of the loop body, before the next one
        // registers under the same name.
        QuitDialog dialog(bench.defs, c.style);
        EXPECT_FALSE(dialog.IsOpen());
        EXPECT_EQ(dialog.cancelButton.visible, c.cancel) << c.style;
        EXPECT_EQ(dialog.acceptButton.visible, c.accept) << c.style;
    }
}

TEST_F(DialogWindowTest, ADialogReadsTheDefinitionsOfItsOwnButtonsOnly)
{
    // The message box has no cancel button, and its file no block for one.
    MessageWindow message;
    bench.defs.Register(message, &message, MessageWindow::kDefName);
    // No report means that the absent cancel block was not looked for and missed.
    EXPECT_TRUE(bench.reports.Messages().empty()) << bench.reports.Text();
    EXPECT_EQ(message.acceptButton.Internals().area, (IntRect{100, 160, 200, 190}));
    // Nothing was read for this button, so its rectangle is still the empty default.
    EXPECT_EQ(message.cancelButton.Internals().area, IntRect{});
    // Registered by hand above, so it is taken out by hand before the local is destroyed.
    bench.defs.Unregister(message);
}

TEST_F(DialogWindowTest, TheBoxIsCentredAndPaintedOverADimmedScreen)
{
    // The message box: 300 x 200, so its box starts at (250, 200).
    MessageWindow& message = GetMessageWindow();
    bench.defs.Register(message, &message, MessageWindow::kDefName);
    // The window must be in the tree before ShowMessage, which otherwise shows nothing.
    GetMainWindow().Proxy().AddChild(message);
    message.ShowMessage(u"Save failed", u"The disk is full.", kFontUsageListItem);
    bench.recorder.showFormats = true;
    bench.recorder.showColours = true;
    // Definition rectangles are moved by the box's corner: the button's 100,160,200,190 plus (250,
    // 200) is painted at 350,360,450,390.
    const std::vector<std::string> frame = bench.CheckedFrame();
    // The dim at half of black over the screen, the backdrop at its own 64
    // x 64 from the box's corner, the title (font 4, centred) and its
    // overlay, then the text over the content rectangle and the button.
    EXPECT_EQ(frame, (std::vector<std::string>{
                         "flush",
                         "rect 0,0,800,600 #80000000",
                         "brush DialogBack(Normal) 250,200,314,264 #ffffffff",
                         "text \"Save failed\" font 4 270,210,530,240 fmt 2,2,1,0,0 #ffffffff",
                         "brush DialogTitle(Normal) 270,240,530,244 #ffffffff",
                         "text \"The disk is full.\" font 1 270,250,530,350 fmt 2,0,1,1,1 #ffffffff",
                         "L0 brush ButtonUnder(Normal) 350,360,450,390 #ffffffff",
                         "L2 text \"OK\" font 7 350,360,450,390 fmt 2,2,1,0,1 #ffffffff",
                     }));
    // This message window is shared, not a local, so it is left closed, without a parent and
    // unregistered for whoever uses it next.
    message.Close();
    Hide(message);
    bench.defs.Unregister(message);
}

TEST_F(DialogWindowTest, WindowAreasOutlineTheTitleAndTheContent)
{
    QuitDialog dialog(bench.defs, kDialogCancelAndAccept);
    Show(dialog);
    GetWindowDebugSwitches().showWindowAreas = true;
    const std::vector<std::string> borders = TestKit::LinesWith(bench.CheckedFrame(), "border");
    // The switch is global; it goes off before the assertion below, which can leave the test
    // early.
    GetWindowDebugSwitches().showWindowAreas = false;
    // Title, title overlay and (twice as wide) the content; the buttons'
    // own outlines follow.
    ASSERT_GE(borders.size(), 3u);
    // The three-line check above has to be an ASSERT, since begin() + 3 would run past the end of
    // a shorter list.
    EXPECT_EQ(std::vector<std::string>(borders.begin(), borders.begin() + 3),
              (std::vector<std::string>{"border 1 310,245,490,275", "border 1 310,275,490,279",
                                        "border 2 310,280,490,320"}));
    Hide(dialog);
}

// The sound follows the change of state, while the hooks run on every call: two Open() calls give
// one sound but "opened" twice. An OnOpened or OnClosed override must therefore bear being
// repeated.
TEST_F(DialogWindowTest, OpeningSoundsOnlyWhenClosedAndClosingOnlyWhenOpen)
{
    TestKit::InterfaceSoundRecorder sounds;
    QuitDialog dialog(bench.defs, kDialogCancelAndAccept);
    EXPECT_TRUE(sounds.Take().empty());
    dialog.Open();
    dialog.Open();
    dialog.Close();
    dialog.Close();
    EXPECT_EQ(sounds.Take(), (std::vector<std::string>{"WINDOWOPEN", "WINDOWCLOSE"}));
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"opened", "opened", "closed", "closed"}));
}

// Escape goes through OnCancel as well, hence the second "cancel" in the log, but closes whatever
// the answer is.
TEST_F(DialogWindowTest, CancelClosesOnlyWhenTheDialogAgreesButEscapeClosesAnyway)
{
    QuitDialog dialog(bench.defs, kDialogCancelAndAccept);
    dialog.cancelCloses = false;
    Show(dialog);
    Click(320, 330);
    EXPECT_TRUE(dialog.IsOpen());
    Press(InputKey::Escape);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"cancel", "cancel", "closed"}));
    Hide(dialog);
}

TEST_F(DialogWindowTest, AcceptingTakesAnEnabledButtonAndTheDialogsConsent)
{
    QuitDialog dialog(bench.defs, kDialogCancelAndAccept);
    dialog.acceptEnabled = false;
    Show(dialog);
    // A disabled accept button takes no press, and Enter asks nothing.
    Click(420, 330);
    Press(InputKey::Enter);
    EXPECT_TRUE(dialog.IsOpen());
    // The enabled check comes before OnAccept, so not even a refused request is logged.
    EXPECT_TRUE(dialog.log.empty());
    dialog.acceptEnabled = true;
    dialog.acceptCloses = false;
    Click(420, 330);
    Press(InputKey::Enter);
    EXPECT_TRUE(dialog.IsOpen());
    dialog.acceptCloses = true;
    Press(InputKey::Enter);
    EXPECT_FALSE(dialog.IsOpen());
    // One "accept" each for the refused click, the refused Enter and the Enter that is agreed to.
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"accept", "accept", "accept", "closed"}));
    Hide(dialog);
}

// acceptEnabled is still true here, so it is the style alone that stops Enter.
TEST_F(DialogWindowTest, EnterDoesNothingWithoutAnAcceptButton)
{
    QuitDialog dialog(bench.defs, kDialogCancelOnly);
    Show(dialog);
    Press(InputKey::Enter);
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(dialog.log.empty());
    Hide(dialog);
}

TEST_F(DialogWindowTest, EnterOnAFocusedButtonPressesThatButton)
{
    QuitDialog dialog(bench.defs, kDialogCancelAndAccept);
    Show(dialog);
    // Has to follow Show, which clears the focus; without it Enter would ask to accept instead.
    dialog.focus.TakeFocus(dialog.cancelButton);
    Press(InputKey::Enter);
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"cancel", "closed"}));
    Hide(dialog);
}

// Both events are reported as taken, but only the one whose second number is 1 cancels, so a pair
// of them asks once.
TEST_F(DialogWindowTest, PadButtonOneCancels)
{
    QuitDialog dialog(bench.defs, kDialogCancelAndAccept);
    Show(dialog);
    EXPECT_TRUE(dialog.OnPadButton(WindowPadEvent{1, 0}));
    EXPECT_TRUE(dialog.IsOpen());
    EXPECT_TRUE(dialog.OnPadButton(WindowPadEvent{1, 1}));
    EXPECT_FALSE(dialog.IsOpen());
    EXPECT_EQ(dialog.log, (std::vector<std::string>{"cancel", "closed"}));
    Hide(dialog);
}

TEST_F(DialogWindowTest, AMessageOutsideTheWindowTreeShowsNothing)
{
    MessageWindow message;
    message.ShowMessage(u"Save failed", u"The disk is full.", kFontUsageListItem);
    EXPECT_FALSE(message.IsOpen());
    // The text is not even stored, so nothing old can turn up when the window is added later.
    EXPECT_TRUE(message.title.IsEmpty());
}

// Text that is too long is cut, not refused: the window opens and holds one unit less than the
// capacity. The 1000 units must stay above that capacity for the cut to be seen.
TEST_F(DialogWindowTest, AMessageKeepsAtMostItsCapacityOfTitleAndText)
{
    MessageWindow message;
    GetMainWindow().Proxy().AddChild(message);
    const std::u16string longText(1000, u'x');
    message.ShowMessage(longText, longText, kFontUsageListItem);
    EXPECT_TRUE(message.IsOpen());
    EXPECT_EQ(message.title.View().size(), static_cast<size_t>(MessageWindow::kTextCapacity - 1));
    EXPECT_EQ(message.text.View().size(), static_cast<size_t>(MessageWindow::kTextCapacity - 1));
    Hide(message);
}

} // namespace
} // namespace Tarv
