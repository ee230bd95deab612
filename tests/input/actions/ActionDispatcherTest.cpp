// The dispatcher's checks and cases: what blocks a key-bound action, the
// sound and tutorial event that follow an action, targeting modes, the
// action grid's pages and buttons, the once-per-press actions.
#include "input/actions/ActionTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ActionWorld;

class Dispatcher : public ActionWorld {
protected:
    std::vector<std::string> HostLog(int32_t id, bool modifier = false)
    {
        host.log.clear();
        Press(id, modifier);
        return host.log;
    }
};

TEST_F(Dispatcher, AKeyWhileAChatEntryHasFocusDoesNothingUnlessItIsEscapeOrTheMenu)
{
    Select({cruiser});
    host.textEntry = true;
    EXPECT_TRUE(Press(kInputStop).empty());
    EXPECT_TRUE(host.log.empty());
    // Escape is no sound.
    EXPECT_EQ(HostLog(22), (std::vector<std::string>{"tutorial 22"}));
    // The same stop from a HUD window goes through.
    commands.sent.clear();
    EXPECT_TRUE(dispatcher.DispatchUserInputAction(kInputStop, false));
    EXPECT_EQ(commands.sent.size(), 1u);
}

TEST_F(Dispatcher, DebugMenusLetOnlyPauseEscapeAndScreenshotKeysThrough)
{
    Select({cruiser});
    host.debugMenu = true;
    EXPECT_TRUE(Press(kInputStop).empty());
    EXPECT_EQ(HostLog(17), (std::vector<std::string>{"paused", "sound BUTTONPRESS", "tutorial 17"}));
}

TEST_F(Dispatcher, NothingPassesWhileTheFrontEndShowsAScreen)
{
    host.frontEnd = true;
    EXPECT_FALSE(dispatcher.DispatchUserInputAction(17, false));
    EXPECT_FALSE(host.paused);
}

TEST_F(Dispatcher, IdentifiersOutsideTheActionsAreBlocked)
{
    EXPECT_TRUE(dispatcher.IsUserInputActionBlocked(16, false));
    EXPECT_TRUE(dispatcher.IsUserInputActionBlocked(313, false));
    EXPECT_FALSE(dispatcher.DispatchUserInputAction(-1, false));
}

TEST_F(Dispatcher, MoveWhileMoveTargetingIsOnIsSilentAndKeepsTheMode)
{
    Select({cruiser});
    EXPECT_EQ(HostLog(kInputMove), (std::vector<std::string>{"mode 2", "sound BUTTONPRESS", "tutorial 72"}));
    EXPECT_EQ(HostLog(kInputMove), (std::vector<std::string>{"tutorial 72"}));
    // Stop sends its order and ends the targeting mode.
    EXPECT_EQ(HostLog(kInputStop), (std::vector<std::string>{"mode 0", "sound BUTTONPRESS", "tutorial 78"}));
}

TEST_F(Dispatcher, APageOpensOnceForOneKeyPress)
{
    Select({planet});
    // 206 opens the planet-upgrade page (9); dispatched twice for the same
    // press, the second changes nothing.
    Press(206);
    EXPECT_EQ(dispatcher.Grid().page, 9);
    host.log.clear();
    EXPECT_TRUE(dispatcher.DispatchUserInputAction(207, true));
    EXPECT_EQ(dispatcher.Grid().page, 9);
    EXPECT_EQ(host.log, (std::vector<std::string>{"sound BUTTONPRESS", "tutorial 207"}));
    // The next press closes it.
    Press(207);
    EXPECT_EQ(dispatcher.Grid().page, 0);
}

TEST_F(Dispatcher, AGridButtonDispatchesItsSlotsAction)
{
    Select({cruiser, lancer});
    // Slot (1, 0) holds stop: its command, its sound and event, then the
    // button's.
    host.slotAction = kInputStop;
    EXPECT_EQ(Press(272).size(), 1u);
    EXPECT_EQ(host.log, (std::vector<std::string>{"mode 0", "sound BUTTONPRESS", "tutorial 78", "sound BUTTONPRESS",
                                                  "tutorial 272"}));
    // An empty slot: the sound and the event alone.
    host.slotAction = -1;
    EXPECT_EQ(HostLog(272), (std::vector<std::string>{"sound BUTTONPRESS", "tutorial 272"}));
    EXPECT_TRUE(commands.sent.empty());
}

TEST_F(Dispatcher, SellingDropsCoins)
{
    EXPECT_EQ(HostLog(36), (std::vector<std::string>{"effect EFFECT_COINDROP", "sound BUTTONPRESS", "tutorial 36"}));
}

TEST_F(Dispatcher, PauseKeyByConnection)
{
    // Alone the pause is the game's own; connected the server decides;
    // connecting nothing happens.
    EXPECT_TRUE(Press(17).empty());
    EXPECT_TRUE(host.paused);
    EXPECT_TRUE(Press(17).empty());
    EXPECT_FALSE(host.paused);
    host.connection = ClientConnection::Connected;
    EXPECT_EQ(Press(17), (std::vector<std::string>{"TogglePaused: playerIndex 0"}));
    host.connection = ClientConnection::Connecting;
    EXPECT_TRUE(Press(17).empty());
    EXPECT_FALSE(host.paused);
}

TEST_F(Dispatcher, PinningPinsAllUnlessAllArePinned)
{
    Select({cruiser, lancer});
    host.SetEntityPinned(*cruiser, true);
    Press(228);
    EXPECT_TRUE(host.IsEntityPinned(*cruiser));
    EXPECT_TRUE(host.IsEntityPinned(*lancer));
    EXPECT_EQ(selection.Entities().Count(), 2);
    // All pinned: all unpinned, and they leave the selection.
    Press(228);
    EXPECT_FALSE(host.IsEntityPinned(*cruiser));
    EXPECT_FALSE(host.IsEntityPinned(*lancer));
    EXPECT_TRUE(selection.IsEmpty());
}

TEST_F(Dispatcher, ABlockedActionPlaysNoSound)
{
    // Nothing selected: stop is not available.
    EXPECT_EQ(HostLog(kInputStop), (std::vector<std::string>{}));
}

} // namespace
} // namespace Tarv
