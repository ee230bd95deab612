/*
 * Drives enum-backed and bool stateful buttons through simulated clicks and checks their state,
 * the callbacks they send and what a frame draws for them. The fixture prepares a window bench,
 * builds a screen holding four such buttons and attaches it to the main window. Tests then press a
 * button or write its state directly, and read the result from the button, from the screen's log
 * and from the recorded frame lines.
 */
#include "support/TestScreen.h"
#include "support/WindowTesting.h"
#include "ui/MainWindow.h"
#include "ui/controls/StatefulScreenButton.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tarv {

// The order of the names fixes the state numbers the tests count with: Slow is 0, Normal 1 and
// Fast 2, so a speed button has three states.
#define TARV_STATEFUL_TEST_SPEEDS(X) X(Slow) X(Normal) X(Fast)
TARV_NAMED_ENUM(StatefulTestSpeed, TARV_STATEFUL_TEST_SPEEDS)
#undef TARV_STATEFUL_TEST_SPEEDS
#define TARV_STATEFUL_TEST_FRIENDS(X) X(Anyone) X(FriendsOnly)
TARV_NAMED_ENUM(StatefulTestFriends, TARV_STATEFUL_TEST_FRIENDS)
#undef TARV_STATEFUL_TEST_FRIENDS
#define TARV_STATEFUL_TEST_LOCATIONS(X) X(BuiltInSmall) X(BuiltInMedium) X(BuiltInLarge) X(UserGenerated) X(Morvick)
TARV_NAMED_ENUM(StatefulTestLocation, TARV_STATEFUL_TEST_LOCATIONS)
#undef TARV_STATEFUL_TEST_LOCATIONS

namespace {

// Four stateful buttons laid out from tests/data/ui/Window/Stateful.window,
// 30 high, 40 apart from (10, 10), their texts starting 30 in; the screen
// notes every change.
class StatefulScreen final : public TestKit::TestScreen, public StatefulScreenButtonCallback {
public:
    explicit StatefulScreen(WindowDefs& registry) : TestScreen(registry, u"Stateful")
    {
        AddControl(speedButton);
        AddControl(friendsButton);
        AddControl(locationButton);
        AddControl(boolButton);
        // Comes after the four AddControl calls, so the screen is complete when it is registered.
        Register();
    }

    // Logs the name only, so the log proves who reported, how often and in what order, but not
    // which state was reached.
    void OnStatefulButtonChanged(ScreenButton& button) override { log.push_back(ToUtf8(button.name)); }

    // Each button gets the screen as its callback. The log they write to is inherited, so it is
    // already constructed before these members are.
    StatefulEnumScreenButton<StatefulTestSpeed> speedButton{u"speedButton", this};
    StatefulEnumScreenButton<StatefulTestFriends> friendsButton{u"friendsButton", this};
    StatefulEnumScreenButton<StatefulTestLocation> locationButton{u"locationButton", this};
    StatefulBoolScreenButton boolButton{u"boolButton", this};
};

class StatefulScreenButtonTest : public testing::Test {
protected:
    StatefulScreenButtonTest()
    {
        bench.AddFixture("Window/Stateful.window");
        bench.LoadStrings();
        bench.SetScreen(800, 600);
        // The screen registers itself with bench.defs while being constructed, so the fixture,
        // strings and screen size are set up first.
        screen.emplace(bench.defs);
        GetMainWindow().Proxy().AddChild(*screen);
    }
    // Detaches the screen while it still exists; the optional destroys it only after this body has
    // run.
    ~StatefulScreenButtonTest() override { GetMainWindow().Proxy().RemoveChild(*screen); }

    // What the button shows: its icon and its text.
    std::vector<std::string> Shown(const ScreenButton& button)
    {
        // Builds the corner where the button's text starts: a button at (10, 10) gives "40,10,",
        // which matches a line ending in "40,10,110,40".
        const std::string top = "," + std::to_string(button.area.top) + ",";
        return TestKit::LinesWith(
            TestKit::LinesWith(bench.CheckedFrame(), std::to_string(button.area.left + 30) + top), " ");
    }
    void Press(const ScreenButton& button, int32_t cursorButton)
    {
        // Clicks 5 in from the top left corner, then runs a frame before the caller looks at the
        // state.
        bench.input.Click(button.area.left + 5, button.area.top + 5, cursorButton);
        bench.Frame();
    }

    // Declared before the screen so that it is destroyed after it; the screen was built on
    // bench.defs.
    TestKit::WindowBench bench;
    std::optional<StatefulScreen> screen;
};

TEST_F(StatefulScreenButtonTest, EachButtonToldItsOwnerOnceWhenMade)
{
    EXPECT_EQ(screen->log, (std::vector<std::string>{"speedButton", "friendsButton", "locationButton", "boolButton"}));
    EXPECT_EQ(screen->speedButton.state, 0);
    EXPECT_FALSE(screen->boolButton.state);
}

TEST_F(StatefulScreenButtonTest, TheSpeedButtonStepsForwardWithThePrimaryAndBackWithTheSecondary)
{
    StatefulEnumScreenButton<StatefulTestSpeed>& speed = screen->speedButton;
    EXPECT_EQ(Shown(speed), (std::vector<std::string>{"L2 text \"Slow\" font 7 40,10,110,40"}));
    // Starting from the last state makes the first two presses cross both ends: 2 forward to 0, 0
    // back to 2, then 2 back to 1.
    speed.state = static_cast<int32_t>(StatefulTestSpeed::Fast);
    screen->log.clear();
    Press(speed, 0);
    EXPECT_EQ(speed.state, static_cast<int32_t>(StatefulTestSpeed::Slow));
    Press(speed, 1);
    EXPECT_EQ(speed.state, static_cast<int32_t>(StatefulTestSpeed::Fast));
    Press(speed, 1);
    EXPECT_EQ(speed.state, static_cast<int32_t>(StatefulTestSpeed::Normal));
    EXPECT_EQ(screen->log, (std::vector<std::string>{"speedButton", "speedButton", "speedButton"}));
    // The icon of "Normal" over the area left of the text (the cursor still
    // over the button), and its text.
    const std::vector<std::string> frame = bench.CheckedFrame();
    EXPECT_EQ(TestKit::LinesWith(frame, "10,10,"),
              (std::vector<std::string>{"L0 brush ButtonUnder(CursorOver) 10,10,110,40",
                                        "L1 brush IconB(CursorOver) 10,10,40,40"}));
    EXPECT_EQ(Shown(speed), (std::vector<std::string>{"L2 text \"Normal\" font 7 40,10,110,40"}));
}

TEST_F(StatefulScreenButtonTest, TheFriendsButtonAlternatesWhateverPressesIt)
{
    StatefulEnumScreenButton<StatefulTestFriends>& friends = screen->friendsButton;
    std::vector<int32_t> states;
    for (const int32_t cursorButton : {0, 1, 1, 0}) {
        Press(friends, cursorButton);
        states.push_back(friends.state);
    }
    // Calls the handler directly to try the Enter press, without going through the bench's input.
    friends.OnButtonPressed(friends, kPressEnter);
    states.push_back(friends.state);
    EXPECT_EQ(states, (std::vector<int32_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(Shown(friends), (std::vector<std::string>{"L2 text \"On\" font 7 40,50,110,80"}));
}

TEST_F(StatefulScreenButtonTest, TheFiveStateButtonWrapsFromItsLastStateToItsFirst)
{
    StatefulEnumScreenButton<StatefulTestLocation>& location = screen->locationButton;
    location.state = static_cast<int32_t>(StatefulTestLocation::Morvick);
    EXPECT_EQ(Shown(location), (std::vector<std::string>{"L2 text \"Play\" font 7 40,90,110,120"}));
    // Wraps from 4 to 0; the three presses after the check then lead through 1 and 2 to 3,
    // UserGenerated.
    Press(location, 0);
    EXPECT_EQ(location.state, static_cast<int32_t>(StatefulTestLocation::BuiltInSmall));
    Press(location, 0);
    Press(location, 0);
    Press(location, 0);
    // "UserGenerated" names no icon and no text: nothing is drawn beyond
    // the underlay.
    EXPECT_EQ(location.state, static_cast<int32_t>(StatefulTestLocation::UserGenerated));
    // Matches on the top edge alone, so an icon at x 10 or a text at x 40 would both show up here.
    EXPECT_EQ(TestKit::LinesWith(bench.CheckedFrame(), ",90,"),
              (std::vector<std::string>{"L0 brush ButtonUnder(CursorOver) 10,90,110,120"}));
}

TEST_F(StatefulScreenButtonTest, AStateWrittenFromOutsideTheRangeShowsNothingUntilPressedBackIntoIt)
{
    StatefulEnumScreenButton<StatefulTestSpeed>& speed = screen->speedButton;
    for (const int32_t outside : {7, -4}) {
        speed.state = outside;
        // The underlay alone (focused at first, then under the cursor).
        const std::vector<std::string> drawn = TestKit::LinesWith(bench.CheckedFrame(), ",10,");
        // Stops the test here if the count differs, since the next line reads drawn[0].
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].rfind("L0 brush ButtonUnder(", 0), 0u) << drawn[0];
        Press(speed, 0);
        // Holds for both starting values; the exact result is checked after the loop, for -4 only.
        EXPECT_GE(speed.state, 0);
        EXPECT_LT(speed.state, 3);
    }
    // 7 + 1 wraps to 2; -4 + 1 to 0.
    EXPECT_EQ(speed.state, 0);
}

TEST_F(StatefulScreenButtonTest, AnyPressInvertsTheBoolButton)
{
    StatefulBoolScreenButton& flag = screen->boolButton;
    EXPECT_EQ(Shown(flag), (std::vector<std::string>{"L2 text \"Off\" font 7 40,130,110,160"}));
    // Drops the entries made during setup, so only the two presses below are counted.
    screen->log.clear();
    Press(flag, 0);
    EXPECT_TRUE(flag.state);
    EXPECT_EQ(Shown(flag), (std::vector<std::string>{"L2 text \"On\" font 7 40,130,110,160"}));
    Press(flag, 1);
    EXPECT_FALSE(flag.state);
    EXPECT_EQ(screen->log, (std::vector<std::string>{"boolButton", "boolButton"}));
    // Writing the state tells no one.
    flag.state = true;
    EXPECT_EQ(screen->log.size(), 2u);
}

} // namespace
} // namespace Tarv
