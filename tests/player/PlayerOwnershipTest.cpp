// Going from an entity to its player, and the player as a whole: owner
// look-ups of entities with and without owners, changes of owner in and
// out of a galaxy, a change of race, and a player's saved record.
#include "facets/OwnedByPlayer.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "player/PlayerThings.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::OwnedThing;

TEST(PlayerOwnership, LookUpsOfEntitiesWithoutAnOwnerGiveNone)
{
    GalaxyScenario scenario;
    OwnedThing thing(scenario.World(), 900, OwnedThing::Kind::Plain);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition());
    for (const Entity* entity : {static_cast<const Entity*>(nullptr), static_cast<const Entity*>(star),
                                 static_cast<const Entity*>(&thing)}) {
        EXPECT_EQ(GetEntityPlayerIndex(entity), -1);
        EXPECT_EQ(GetEntityPlayer(entity), nullptr);
        EXPECT_FALSE(IsOwnedByLocalPlayer(entity));
    }
    // Without a local player nothing is the local player's, however owned.
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::AI}});
    thing.SetPlayerIndex(0, false);
    EXPECT_EQ(GetEntityPlayer(&thing), &scenario.PlayerAt(0).Self());
    EXPECT_FALSE(IsOwnedByLocalPlayer(&thing));
    scenario.World().Players().localPlayerIndex = 0;
    EXPECT_TRUE(IsOwnedByLocalPlayer(&thing));
    // An index no player has.
    thing.SetPlayerIndex(14, false);
    EXPECT_EQ(GetEntityPlayer(&thing), nullptr);
    thing.SetPlayerIndex(-1, false);
}

// A price as its owner pays it: credits by the factor of the owner's
// CreditCostAdjustment, metal and crystal by its ResourceCostAdjustment.
TEST(PlayerOwnership, OwnersPayPricesAfterTheirCostResearch)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    OwnedThing thing(scenario.World(), 900, OwnedThing::Kind::Plain);
    const Price price(120.0f, 60.0f, 30.0f);
    Price paid = GetPriceForOwner(&thing, price);
    EXPECT_EQ(paid.credits, 120.0f);
    thing.SetPlayerIndex(0, false);
    PlayerResearch& research = scenario.PlayerAt(0).research;
    research.SetCurrentTotal(ResearchFloatModifier::CreditCostAdjustment, 0.5f);
    research.SetCurrentTotal(ResearchFloatModifier::ResourceCostAdjustment, -1.0f);
    paid = GetPriceForOwner(&thing, price);
    EXPECT_EQ(paid.credits, 80.0f);
    EXPECT_EQ(paid.metal, 120.0f);
    EXPECT_EQ(paid.crystal, 60.0f);
    thing.SetPlayerIndex(-1, false);
}

// Outside a galaxy a change of owner stores the index and tells no one.
TEST(PlayerOwnership, AnOwnerChangeOutsideAGalaxyOnlyStoresTheIndex)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    OwnedThing planet(scenario.World(), 900, OwnedThing::Kind::Planet);
    planet.galaxy = nullptr;
    planet.SetPlayerIndex(0, false);
    EXPECT_EQ(planet.GetPlayerIndex(), 0);
    EXPECT_TRUE(scenario.PlayerAt(0).entities.ownedPlanets.IsEmpty());
}

// A race change with research refresh gives the player new subjects, made
// anew for the race.
TEST(PlayerOwnership, ARaceChangeMakesTheResearchSubjectsAgain)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    PlayerFacet& player = scenario.PlayerAt(0);
    const std::vector<int32_t> before = TestKit::IdsOf(player.research.subjects);
    EntityDefName race(u"PlayerSurveyor");
    player.ChangeRace(race, true);
    scenario.Flush();
    const std::vector<int32_t> after = TestKit::IdsOf(player.research.subjects);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_GT(after[0], before[2]);
    for (const int32_t id : before)
        EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
    // A name that names no race changes nothing.
    EntityDefName nothing(u"NoSuchRace");
    TestKit::ReportCapture capture;
    player.ChangeRace(nothing, true);
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"Entity Ref not found: NoSuchRace\n"});
    EXPECT_EQ(TestKit::IdsOf(player.research.subjects), after);
    EXPECT_EQ(player.Race(), player.Self().definition->GetIPlayerDef());
}

// A player's record saved with the galaxy and loaded into a fresh one,
// in each encoding: its values, and the same bytes when saved again.
TEST(PlayerOwnership, APlayersRecordSurvivesASaveInEitherEncoding)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, Price(10.0f, 20.0f, 30.0f)},
                           {1, u"PlayerSurveyor", PlayerSlotStatus::AI}});
    PlayerFacet& player = scenario.PlayerAt(0);
    player.alliance.SetAllianceStatus(1, AllianceType::Trade, true);
    player.economy.PlaceBounty(1, 5.0f, true);
    player.shipResurrection.RecordLostShip(EntityDefName(u"Flagship"), 4);
    player.stats.playerMiscStats[PlayerMiscStat::QuestsCompleted] = 2.0f;
    player.ai.isRebel = true;
    player.nextFleetIconIndex = 3;
    player.victoryStatus = 1;
    for (const bool binary : {false, true}) {
        ASSERT_TRUE(scenario.Reload(binary));
        const PlayerFacet& loaded = scenario.PlayerAt(0);
        EXPECT_TRUE(loaded.alliance.IsOffering(1, AllianceType::Trade, false));
        EXPECT_EQ(loaded.economy.GetBountyOnPlayer(1, false), 5.0f);
        EXPECT_EQ(loaded.economy.credits.value, 5.0f);
        EXPECT_EQ(loaded.shipResurrection.deadShipLevels[0].level, 4);
        EXPECT_EQ(loaded.stats.playerMiscStats[PlayerMiscStat::QuestsCompleted], 2.0f);
        EXPECT_TRUE(loaded.ai.isRebel);
        EXPECT_EQ(loaded.nextFleetIconIndex, 3);
        EXPECT_EQ(loaded.victoryStatus, 1);
        EXPECT_EQ(loaded.name, u"Player0");
        EXPECT_EQ(loaded.research.subjects.Count(), 3);
    }
}

} // namespace
} // namespace Tarv
