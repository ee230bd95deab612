// The acting entries of the game debug menu in a galaxy of two players of
// one race: player 0 the human at this machine (the local player), player
// 1 a computer player, each starting with 1000 credits and 200 metal.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "facets/DebugAbilitySwitches.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/ResourceChangeContext.h"
#include "facets/combat/IDamage.h"
#include "facets/production/IResearchSubject.h"
#include "facets/units/ICapitalShip.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "galaxy/Galaxy.h"
#include "game/core/Game.h"
#include "input/Selection.h"
#include "player/PlayerFacet.h"
#include "support/DebugMenuTesting.h"
#include "support/GalaxyScenario.h"
#include "support/SystemMessageCapture.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;

// Two players at one planet, with a context that points at them. Each test builds its own menu, so
// it can change the world first, and calls the entries directly instead of typing their letters.
class DebugMenuActions : public testing::Test {
protected:
    void SetUp() override
    {
        planet = TestKit::PlaceDebugMenuWorld(scenario);
        context.galaxy = &scenario.World();
        context.selection = &selection;
    }
    void TearDown() override
    {
        // Both sets of switches outlive the test. Without this, the instant building and endless
        // antimatter turned on by quick play would leak into later tests.
        GetDebugBuildSwitches() = {};
        GetDebugAbilitySwitches() = {};
    }

    float Resource(int32_t player, int32_t resource)
    {
        return scenario.PlayerAt(player).economy.GetResource(resource, false);
    }
    // Neither the search result nor its facet is checked, so the name must be a subject that this
    // player has.
    IResearchSubject& Subject(int32_t player, std::u16string_view name)
    {
        EntityDefName definition(name);
        return *scenario.PlayerAt(player).research.FindResearchSubject(definition)->GetIResearchSubject();
    }

    GalaxyScenario scenario;
    Selection selection;
    DebugMenuContext context;
    Entity* planet = nullptr;
    TestKit::SystemMessageCapture messages;
};

// Each taken slot gets 1000 of each resource, recorded as a debug gain.
TEST_F(DebugMenuActions, GiftsGoToEveryPlayer)
{
    GameDebugMenu menu(context);
    menu.giveResources.Activate(true);
    menu.giveCredits.Activate(true);
    for (const int32_t player : {0, 1}) {
        // The two gifts do not overlap: together they add 1000 to each resource, giving 1000 +
        // 1000 credits, 200 + 1000 metal and 0 + 1000 crystal.
        EXPECT_EQ(Resource(player, kResourceCredits), 2000.0f);
        EXPECT_EQ(Resource(player, kResourceMetal), 1200.0f);
        EXPECT_EQ(Resource(player, kResourceCrystal), 1000.0f);
    }
}

TEST_F(DebugMenuActions, AllResearchPutsEverySubjectAtItsLastLevel)
{
    GameDebugMenu menu(context);
    menu.giveAllResearch.Activate(true);
    for (const int32_t player : {0, 1}) {
        for (Entity* entity : scenario.PlayerAt(player).research.subjects) {
            const IResearchSubject& subject = *entity->GetIResearchSubject();
            // The last level is read from each subject's own definition, since subjects may differ
            // in how many levels they have.
            EXPECT_EQ(subject.GetCurrentLevel(), subject.GetDefinition().maxNumResearchLevels);
        }
    }
    // One message for each player, with player 0 first.
    ASSERT_EQ(messages.messages.size(), 2u);
    EXPECT_EQ(messages.messages[0], TestKit::Narrow(scenario.PlayerAt(0).name.View()) + " now has all research.");
}

// Quick play: the four switches, then all research and a million of each
// resource for the local player only.
TEST_F(DebugMenuActions, QuickPlayTurnsFourSwitchesOnAndMakesTheLocalPlayerRich)
{
    GameDebugMenu menu(context);
    menu.setupQuickPlay.Activate(true);
    EXPECT_TRUE(GetDebugBuildSwitches().instantBuildTimes);
    EXPECT_TRUE(GetDebugBuildSwitches().noSlotRestrictions);
    EXPECT_TRUE(GetDebugAbilitySwitches().infiniteAntiMatter);
    EXPECT_TRUE(GetDebugAbilitySwitches().instantAbilityCooldowns);
    // 1000 at the start plus the million. The exact sum also shows that the research was not paid
    // for from these credits.
    EXPECT_EQ(Resource(0, kResourceCredits), 1001000.0f);
    EXPECT_EQ(Resource(0, kResourceCrystal), 1000000.0f);
    // The computer player keeps its starting credits: unlike the gift entries, quick play does not
    // reach every player.
    EXPECT_EQ(Resource(1, kResourceCredits), 1000.0f);
    EXPECT_EQ(Subject(0, u"ResearchArmorPlating").GetCurrentLevel(),
              Subject(0, u"ResearchArmorPlating").GetDefinition().maxNumResearchLevels);
}

TEST_F(DebugMenuActions, QuickPlayWithoutALocalPlayerStillTurnsTheSwitchesOn)
{
    // An index of -1 means there is no local player. The switches must not depend on one, while
    // the gift has no receiver, so player 0 stays at 1000 credits.
    scenario.World().Players().localPlayerIndex = -1;
    GameDebugMenu menu(context);
    menu.setupQuickPlay.Activate(true);
    EXPECT_TRUE(GetDebugBuildSwitches().instantBuildTimes);
    EXPECT_TRUE(GetDebugAbilitySwitches().instantAbilityCooldowns);
    EXPECT_EQ(Resource(0, kResourceCredits), 1000.0f);
}

TEST_F(DebugMenuActions, TheActivePlayerMovesToTheNextTakenSlot)
{
    GameDebugMenu menu(context);
    menu.changeActivePlayer.Activate(true);
    EXPECT_EQ(scenario.World().GetLocalPlayerIndex(), 1);
    ASSERT_EQ(messages.messages.size(), 1u);
    const std::string from = TestKit::Narrow(scenario.PlayerAt(0).name.View());
    const std::string to = TestKit::Narrow(scenario.PlayerAt(1).name.View());
    EXPECT_EQ(messages.messages[0], "Active Player changed from '" + from + "' to '" + to + "'.");
    // From the last taken slot the search wraps round, so with two players a second activation
    // returns to player 0.
    menu.changeActivePlayer.Activate(true);
    EXPECT_EQ(scenario.World().GetLocalPlayerIndex(), 0);
}

TEST(DebugMenuActionsAlone, WithOneTakenSlotTheActivePlayerStays)
{
    // Builds its own scenario because the fixture's world has two players. With a single taken
    // slot there is no other to move to, so the index stays and nothing is announced.
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    scenario.Flush();
    DebugMenuContext context;
    context.galaxy = &scenario.World();
    GameDebugMenu menu(context);
    TestKit::SystemMessageCapture messages;
    menu.changeActivePlayer.Activate(true);
    EXPECT_EQ(scenario.World().GetLocalPlayerIndex(), 0);
    EXPECT_TRUE(messages.messages.empty());
}

TEST_F(DebugMenuActions, KillDestroysEverySelectedEntityThatCanBeDamaged)
{
    // Owned by the local player: the entry goes by the selection and does not spare the player's
    // own ships.
    Entity* ship = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2500.0f}, 0);
    scenario.Flush();
    selection.Add(ship);
    GameDebugMenu menu(context);
    menu.killEntity.Activate(true);
    EXPECT_TRUE(ship->GetIDamage()->IsDying());
    // With nothing selected nothing happens.
    selection.Remove(ship);
    menu.killEntity.Activate(true);
}

// A cruiser rises one level at a time up to level 9, and no further.
TEST_F(DebugMenuActions, ExperienceRaisesACapitalShipALevelUpToNine)
{
    Entity* cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, -2500.0f}, 0);
    scenario.Flush();
    selection.Add(cruiser);
    GameDebugMenu menu(context);
    ICapitalShip& ship = *cruiser->GetICapitalShip();
    // The starting level is read, not assumed, so the first step is checked as a rise of exactly
    // one.
    const int32_t start = ship.GetExperienceLevel();
    menu.giveExperience.Activate(true);
    EXPECT_EQ(ship.GetExperienceLevel(), start + 1);
    // Twelve more steps are enough to run into the limit from any starting level of 0 or above:
    // from 0, the ship would otherwise reach 13.
    for (int32_t i = 0; i < 12; ++i)
        menu.giveExperience.Activate(true);
    EXPECT_EQ(ship.GetExperienceLevel(), 9);
}

TEST_F(DebugMenuActions, TheColourIndexStepsModuloTen)
{
    GameDebugMenu menu(context);
    // A reference into the setup's slot, so the value set here is the one the entry changes and
    // the one read back.
    int32_t& colour = scenario.World().Players().Setup().slots[0].colorIndex;
    colour = 9;
    menu.changeColor.Activate(true);
    // From 9 the next index is (9 + 1) % 10 = 0.
    EXPECT_EQ(colour, 0);
    const int32_t theme = scenario.PlayerAt(0).themeRef.entryIndex;
    // Passing false steps backwards, where true steps forwards.
    menu.changeTheme.Activate(false);
    EXPECT_EQ(scenario.PlayerAt(0).themeRef.entryIndex, theme - 1);
}

// A single step is taken only while the game is paused.
TEST(DebugMenuSingleStep, StepsOnlyAPausedGame)
{
    Game game;
    DebugMenuContext context;
    // Only the game is set: these entries need neither a galaxy nor a selection.
    context.game = &game;
    GameDebugMenu menu(context);
    menu.singleStep.Activate(true);
    EXPECT_EQ(game.singleStepCount, 0);
    // Any pause count above zero is meant to stand for a paused game, so one is enough for the
    // step to be taken.
    game.localPauseCount = 1;
    menu.singleStep.Activate(true);
    EXPECT_EQ(game.singleStepCount, 1);
    // The lag of the CPU is the game's own.
    menu.fakeLagOfCPU.Activate(true);
    // One activation raises the lag from 0 to 1, and the value is kept in the game, not in the
    // menu.
    EXPECT_EQ(game.artificialLagMs, 1);
}

} // namespace
} // namespace Tarv
