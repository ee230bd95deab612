/*
 * Feeds recorded input through a dispatcher into a small window tree and checks who receives it. A
 * test queues events on the input source and calls Frame, which hands source and root to the
 * dispatcher, then reads two logs: one shared by the windows, one in Unclaimed for what no window
 * took. The cursor and the held modifier are reached through free functions instead of the
 * fixture, so their state can pass from one test to the next.
 */
#include "media/display/InputDevices.h"
#include "platform/RecordingInputSource.h"
#include "support/TestSupport.h"
#include "support/WindowProbe.h"
#include "ui/FocusWindow.h"
#include "ui/WindowCursor.h"
#include "ui/WindowInputDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using Platform::InputKey;
using TestKit::WindowProbe;

// What no window took.
class Unclaimed final : public WindowInputCallback {
public:
    void OnUnclaimedCursorDown(const Point& at, int32_t button) override { Note("down", at, button); }
    void OnUnclaimedCursorUp(const Point& at, int32_t button) override { Note("up", at, button); }
    void OnUnclaimedWheel(const Point& at, float amount) override
    {
        // The cast drops the fraction: -2.0 is logged as -2, and a turn of 0.5 would read as 0.
        Note("wheel", at, static_cast<int32_t>(amount));
    }
    void OnUnclaimedKey(const WindowKeyEvent& event) override { log.push_back("key " + std::to_string(event.kind)); }

    void Note(const std::string& what, const Point& at, int32_t value)
    {
        log.push_back(what + " " + std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(value));
    }

    std::vector<std::string> log;
};

// An owner whose answers the test sets.
class KeyOwner final : public WindowProbe, public FocusWindowCallback {
public:
    KeyOwner(const char16_t* windowName, std::vector<std::string>& sharedLog) : WindowProbe(windowName, sharedLog) {}
    bool CapturesKeyboard() override { return captures; }
    bool OnFocusKey(const WindowKeyEvent& event) override
    {
        Note("FocusKey" + std::to_string(event.kind));
        return false;
    }

    bool captures = true;
    FocusWindow focus{*this, this};
};

// A screen over the whole display with a panel that does not capture the
// keyboard (like the HUD), and above it a dialog that does, holding two
// widgets that take keys.
class WindowInputDispatcherTest : public testing::Test {
protected:
    WindowInputDispatcherTest()
    {
        // With both flags off the root leaves clicks alone, so a click on empty screen ends up in
        // Unclaimed.
        root.consumesCursorClicks = false;
        root.takesClicks = false;
        root.SetArea({0, 0, 640, 480});
        hud.SetArea({0, 400, 640, 480});
        hud.captures = false;
        dialog.SetArea({100, 100, 300, 300});
        // The flags are set before the AddChild calls below, through which a widget enters the tab
        // order of its container.
        for (WindowProbe* widget : {&chat, &name, &password}) {
            widget->focusable = true;
            widget->takesKeys = true;
        }
        chat.SetArea({0, 400, 640, 480});
        name.SetArea({110, 110, 290, 130});
        password.SetArea({110, 140, 290, 160});
        hud.AddChild(chat);
        // The order of adding is the tab order: name gets index 0 and so starts with the focus,
        // password gets 1.
        dialog.AddChild(name);
        dialog.AddChild(password);
        root.AddChild(hud);
        // Added after hud, so dialog lies above it and is the first to be offered keys.
        root.AddChild(dialog);
        dispatcher.callback = &unclaimed;
        // Building the tree writes entries of its own; dropping them makes log[0] the first thing
        // a test causes.
        log.clear();
    }
    // The modifier state is not a member, so a test that ended with it held would turn a later
    // test's Tab backwards.
    ~WindowInputDispatcherTest() override { SetModifierHeld(false); }

    void Frame() { dispatcher.Update(input, root); }

    // Declared before the windows, which take a reference to it as they are built.
    std::vector<std::string> log;
    WindowProbe root{u"root", log};
    KeyOwner hud{u"hud", log};
    KeyOwner dialog{u"dialog", log};
    WindowProbe chat{u"chat", log};
    WindowProbe name{u"name", log};
    WindowProbe password{u"password", log};
    Platform::RecordingInputSource input;
    WindowInputDispatcher dispatcher;
    Unclaimed unclaimed;
};

TEST_F(WindowInputDispatcherTest, ButtonsAreRoutedWhereTheCursorIsWhenTheyChange)
{
    input.MoveCursor(120, 120);
    input.PressButton(0);
    input.MoveCursor(20, 20);
    input.ReleaseButton(0);
    Frame();
    EXPECT_EQ(input.PendingCount(), 0);
    // The cursor keeps the last move, but the press was routed at 120,120, inside the name field's
    // 110..290 by 110..130.
    EXPECT_EQ(GetWindowCursor().position, (Point{20, 20}));
    EXPECT_FALSE(GetWindowCursor().IsButtonDown(0));
    // The press lands on the name field; the release on empty screen goes
    // to the game view.
    EXPECT_EQ(log[0], "name:CursorDown");
    EXPECT_EQ(unclaimed.log, (std::vector<std::string>{"up 20,20 0"}));
}

TEST_F(WindowInputDispatcherTest, AButtonHeldIsKnownToTheCursor)
{
    input.MoveCursor(5, 5);
    input.PressButton(1);
    Frame();
    EXPECT_TRUE(GetWindowCursor().IsButtonDown(1));
    EXPECT_EQ(unclaimed.log, (std::vector<std::string>{"down 5,5 1"}));
    input.ReleaseButton(1);
    Frame();
    EXPECT_FALSE(GetWindowCursor().IsButtonDown(1));
}

TEST_F(WindowInputDispatcherTest, EachFrameTheCursorIsQueried)
{
    // Every visible enabled window hears the pre-query, topmost first; then
    // the windows under the cursor are asked whether they claim it.
    input.MoveCursor(120, 145);
    Frame();
    // At 120,145 the point is inside password (140..160) but below name, which ends at 130, and
    // above hud and chat, which start at 400; those three hear only the pre-query.
    EXPECT_EQ(log, (std::vector<std::string>{"password:PreCursorQuery", "name:PreCursorQuery", "dialog:PreCursorQuery",
                                             "chat:PreCursorQuery", "hud:PreCursorQuery", "root:PreCursorQuery",
                                             "password:CursorQuery", "dialog:CursorQuery", "root:CursorQuery"}));
}

TEST_F(WindowInputDispatcherTest, AWheelTurnNoWindowTakesGoesToTheGameView)
{
    input.MoveCursor(500, 50);
    input.TurnWheel(-2.0f);
    Frame();
    EXPECT_EQ(unclaimed.log, (std::vector<std::string>{"wheel 500,50 -2"}));
}

TEST_F(WindowInputDispatcherTest, KeysGoToTheFocusedWidgetOfTheTopmostContainer)
{
    input.TapKey(InputKey::Left);
    input.Type(u"a");
    Frame();
    // Keys are handled before the frame's cursor queries, so they head the log. The number is the
    // event kind: 8 for Left, 0 for typed text.
    EXPECT_EQ(log[0], "name:Key8");
    EXPECT_EQ(log[1], "name:Key0");
    EXPECT_TRUE(unclaimed.log.empty());
}

TEST_F(WindowInputDispatcherTest, TabMovesTheFocusInTabOrderAndBackWithTheModifier)
{
    EXPECT_TRUE(name.IsFocused());
    input.TapKey(InputKey::Tab);
    Frame();
    EXPECT_TRUE(password.IsFocused());
    input.TapKey(InputKey::Tab);
    Frame();
    EXPECT_TRUE(name.IsFocused());

    input.PressKey(InputKey::Modifier);
    input.TapKey(InputKey::Tab);
    Frame();
    EXPECT_TRUE(IsModifierHeld());
    EXPECT_TRUE(password.IsFocused());
    input.ReleaseKey(InputKey::Modifier);
    Frame();
    EXPECT_FALSE(IsModifierHeld());
    // The chat's container was never asked: the dialog captures the keys.
    EXPECT_TRUE(chat.IsFocused());
    EXPECT_EQ(hud.focus.focusIndex, 0);
}

TEST_F(WindowInputDispatcherTest, AHiddenDialogGetsNoKeysAndTheContainerBelowDoes)
{
    dialog.SetVisible(false);
    input.TapKey(InputKey::Enter);
    Frame();
    EXPECT_EQ(log[0], "chat:Key2");
    for (const std::string& line : log)
        EXPECT_EQ(line.find("name:Key"), std::string::npos) << line;
}

TEST_F(WindowInputDispatcherTest, ADisabledWidgetGetsNoKeysButItsOwnerStillSeesThem)
{
    // The dialog disables nothing itself; a callback on the widget does.
    struct Refuse final : IsWindowEnabledCallback {
        bool IsWindowEnabled(Window&) override { return false; }
    } refuse;
    // The callback is a local and the field a fixture member, so the pointer is taken back at the
    // end of the test, before refuse goes out of scope.
    name.enabledCallback = &refuse;
    input.TapKey(InputKey::Enter);
    Frame();
    EXPECT_EQ(log[0], "dialog:FocusKey2");
    // Captured by the dialog: the key goes no further.
    EXPECT_TRUE(unclaimed.log.empty());
    name.enabledCallback = nullptr;
}

TEST_F(WindowInputDispatcherTest, AContainerThatDoesNotCaptureLetsAKeyItLeftGoOn)
{
    dialog.SetVisible(false);
    chat.takesKeys = false;
    input.TapKey(InputKey::Escape);
    Frame();
    EXPECT_EQ(log[0], "chat:Key3");
    // The offer runs outward: the focused widget, then the owner of its container, then, as hud
    // does not capture, the unclaimed callback.
    EXPECT_EQ(log[1], "hud:FocusKey3");
    EXPECT_EQ(unclaimed.log, (std::vector<std::string>{"key 3"}));
}

} // namespace
} // namespace Tarv
