// What a player owns and knows: the owned lists as entities change owner,
// the most planets owned, visibility, the ship name pools, and the
// statistics and ship-resurrection records kept of entities built, lost
// and killed.
#include "facets/IPlayerOwned.h"
#include "facets/ResourceChangeContext.h"
#include "facets/movement/IChild.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "player/PlayerThings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::OwnedThing;
using Kind = OwnedThing::Kind;

class PlayerEntitiesTest : public testing::Test {
protected:
    PlayerEntitiesTest()
    {
        scenario.LoadStrings();
        scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human},
                               {1, u"PlayerSurveyor", PlayerSlotStatus::AI}});
    }

    OwnedThing& Make(Kind kind, int32_t owner = -1)
    {
        things.push_back(std::make_unique<OwnedThing>(scenario.World(), 900 + static_cast<int32_t>(things.size()), kind));
        OwnedThing& thing = *things.back();
        if (owner != -1)
            thing.SetPlayerIndex(owner, false);
        return thing;
    }
    OwnedThing& MakeModule(PlanetModuleRoleType type, OwnedThing& planet, int32_t owner)
    {
        OwnedThing& module = Make(Kind::Module);
        module.moduleType = type;
        planet.AddChild(&module);
        module.SetPlayerIndex(owner, false);
        return module;
    }
    PlayerEntities& Entities(int32_t index) { return scenario.PlayerAt(index).entities; }

    GalaxyScenario scenario;
    std::vector<std::unique_ptr<OwnedThing>> things;
};

// Two extractors of player 0 at one planet: the planet stays on its list
// until the second leaves too.
TEST_F(PlayerEntitiesTest, AnExtractorPlanetStaysListedWhileAnExtractorRemains)
{
    OwnedThing& planet = Make(Kind::Planet);
    OwnedThing& first = MakeModule(PlanetModuleRoleType::METALEXTRACTOR, planet, 0);
    OwnedThing& second = MakeModule(PlanetModuleRoleType::CRYSTALEXTRACTOR, planet, 0);
    MakeModule(PlanetModuleRoleType::REFINERY, planet, 0);
    EXPECT_EQ(TestKit::IdsOf(Entities(0).ownedResourceExtractorPlanets), std::vector<int32_t>{planet.id});
    EXPECT_EQ(Entities(0).ownedResourceExtractors.Count(), 2);
    EXPECT_EQ(Entities(0).ownedRefineryPlanets.Count(), 1);
    EXPECT_EQ(Entities(0).ownedPlanetModules.Count(), 3);
    first.SetPlayerIndex(1, false);
    EXPECT_EQ(TestKit::IdsOf(Entities(0).ownedResourceExtractorPlanets), std::vector<int32_t>{planet.id});
    EXPECT_EQ(TestKit::IdsOf(Entities(1).ownedResourceExtractorPlanets), std::vector<int32_t>{planet.id});
    second.SetPlayerIndex(1, false);
    EXPECT_TRUE(Entities(0).ownedResourceExtractorPlanets.IsEmpty());
    EXPECT_EQ(Entities(1).ownedResourceExtractors.Count(), 2);
    // Lab modules count per field: finished ones and all.
    OwnedThing& lab = MakeModule(PlanetModuleRoleType::RESEARCHCOMBAT, planet, 0);
    lab.operational = false;
    EXPECT_EQ(Entities(0).CountPlanetModulesOfType(PlanetModuleRoleType::RESEARCHCOMBAT, true), 0);
    EXPECT_EQ(Entities(0).CountPlanetModulesOfType(PlanetModuleRoleType::RESEARCHCOMBAT, false), 1);
    scenario.PlayerAt(0).research.UpdateFieldLabCounts();
    const ResearchFieldInfo& fleet = scenario.PlayerAt(0).research.GetFieldInfo(ResearchField::Fleet);
    EXPECT_EQ(fleet.builtModuleCount, 0);
    EXPECT_EQ(fleet.builtAndQueuedModuleCount, 1);
}

TEST_F(PlayerEntitiesTest, TheMostPlanetsOwnedIsKept)
{
    OwnedThing& first = Make(Kind::Planet, 0);
    OwnedThing& second = Make(Kind::Planet, 0);
    EXPECT_EQ(Entities(0).maxOwnedPlanetsCount, 2);
    second.SetPlayerIndex(1, false);
    EXPECT_EQ(Entities(0).ownedPlanets.Count(), 1);
    EXPECT_EQ(Entities(0).maxOwnedPlanetsCount, 2);
    EXPECT_EQ(Entities(1).maxOwnedPlanetsCount, 1);
    // An entity leaving the galaxy leaves its owner's lists.
    scenario.World().Players().OnEntityRemoved(first, EntityRemovalKind::Removed);
    EXPECT_TRUE(Entities(0).ownedPlanets.IsEmpty());
}

// A saved owned list is outside data: however many of its ids name
// nothing, a load drops them all and keeps the others in their order.
TEST_F(PlayerEntitiesTest, ALoadedListKeepsOnlyWhatItsIdsName)
{
    Entity* first = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}),
                                              {30000.0f, 0.0f, 0.0f});
    Entity* second = scenario.PlacePlanet(u"PlanetTerran", *first->GetIChild()->GetParent(), {-30000.0f, 0.0f, 0.0f});
    scenario.Flush();
    for (Entity* planet : {first, second})
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    const std::vector<int32_t> owned = {first->id, second->id};
    ASSERT_EQ(TestKit::IdsOf(Entities(0).ownedPlanets), owned);

    std::string saved = scenario.Save(false);
    ASSERT_EQ(TestKit::SavedIds(saved, "ownedPlanets"), owned);
    std::vector<int32_t> ids = {9999, first->id};
    ids.insert(ids.end(), 3000, -1);
    ids.insert(ids.end(), {second->id, 123456});
    ASSERT_TRUE(TestKit::ReplaceSavedIds(saved, "ownedPlanets", ids));
    scenario.Load(saved);
    EXPECT_EQ(TestKit::IdsOf(Entities(0).ownedPlanets), owned);
}

// Whatever is under an orbit body, ships too, is seen when the body is
// detected; a ship at no body (in hyperspace) when owned or detected.
TEST_F(PlayerEntitiesTest, VisibilityFollowsTheDetectedLists)
{
    OwnedThing& planet = Make(Kind::Planet);
    OwnedThing& ship = Make(Kind::CapitalShip, 1);
    planet.AddChild(&ship);
    OwnedThing& module = MakeModule(PlanetModuleRoleType::CANNON, planet, 1);
    OwnedThing& travelling = Make(Kind::CapitalShip, 1);
    PlayerEntities& entities = Entities(0);
    EXPECT_FALSE(entities.CanSeeEntity(ship));
    entities.detectedOrbitBodies.PushBack(&planet);
    EXPECT_TRUE(entities.CanSeeEntity(planet));
    EXPECT_TRUE(entities.CanSeeEntity(module));
    EXPECT_TRUE(entities.CanSeeEntity(ship));
    EXPECT_FALSE(entities.CanSeeEntity(travelling));
    entities.detectedShips.PushBack(&travelling);
    EXPECT_TRUE(entities.CanSeeEntity(travelling));
    EXPECT_TRUE(Entities(1).CanSeeEntity(travelling));
    EXPECT_FALSE(entities.CanSeeEntity(Make(Kind::Plain, 1)));
    // A planet that leaves the galaxy leaves the detected lists.
    scenario.World().Players().OnEntityRemoved(planet, EntityRemovalKind::Removed);
    EXPECT_TRUE(entities.detectedOrbitBodies.IsEmpty());
}

// The race's pool holds three capital ship names; with the cursor at 2 the
// next ships take entries 2, 0 and 1.
TEST_F(PlayerEntitiesTest, ShipNamesComeFromThePoolInTurn)
{
    PlayerEntities& entities = Entities(0);
    ASSERT_EQ(entities.capitalShipNamePool.Count(), 3);
    EXPECT_EQ(entities.starBaseNamePool.Count(), 1);
    entities.capitalShipNameIndex = 2;
    const int32_t first = entities.capitalShipNamePool[0];
    std::vector<int32_t> taken;
    for (int32_t i = 0; i < 3; ++i)
        taken.push_back(entities.TakeCapitalShipNameIndex());
    EXPECT_EQ(taken, (std::vector<int32_t>{first + 2, first, first + 1}));
    // A cursor from saved state that is negative still names an entry.
    entities.capitalShipNameIndex = -4;
    EXPECT_EQ(entities.TakeCapitalShipNameIndex(), first + 2);
    entities.starBaseNamePool.Clear();
    EXPECT_EQ(entities.TakeStarBaseNameIndex(), -1);
}

TEST_F(PlayerEntitiesTest, ResourceChangesAreRecordedByMagnitude)
{
    ResourceChangeTotals& totals = scenario.PlayerAt(0).stats.resourceChangeTotals;
    scenario.PlayerAt(0).economy.AddResource(kResourceCredits, ResourceChangeContext::LostToShipPurchase, -50.0f);
    EXPECT_EQ(totals.GetContextAmount(kResourceCredits, ResourceChangeContext::LostToShipPurchase), 50.0f);
    EXPECT_EQ(totals.totalLost[kResourceCredits], 50.0f);
    EXPECT_EQ(totals.totalGained[kResourceCredits], 0.0f);
    EXPECT_EQ(totals.FormatContext(kResourceCredits, ResourceChangeContext::LostToShipPurchase), u"50         (100%)");
    EXPECT_EQ(totals.FormatContext(kResourceMetal, ResourceChangeContext::LostToShipPurchase), u"-");
    EXPECT_EQ(totals.ListContexts(false), std::vector<ResourceChangeContext>{ResourceChangeContext::LostToShipPurchase});
    EXPECT_TRUE(totals.ListContexts(true).empty());
}

TEST_F(PlayerEntitiesTest, EntityCountsFollowBuildsLossesAndKills)
{
    OwnedThing& ship = Make(Kind::CapitalShip, 0);
    OwnedThing& killer = Make(Kind::CapitalShip, 1);
    PlayerStats::RecordEntityBuilt(ship);
    const auto index = static_cast<int32_t>(StatCountType::AllCapitalShips);
    const PlayerEntityCounts& mine = scenario.PlayerAt(0).stats.playerEntityCounts;
    EXPECT_EQ(mine.built[index], 1);
    EXPECT_EQ(mine.alive[index], 1);
    scenario.PlayerAt(0).ai.isPirateRaider = true;
    PlayerStats::RecordEntityDestroyed(ship, &killer);
    EXPECT_EQ(mine.lost[index], 1);
    EXPECT_EQ(mine.alive[index], 0);
    EXPECT_EQ(scenario.PlayerAt(1).stats.playerEntityCounts.killed[index], 1);
    EXPECT_EQ(scenario.PlayerAt(1).stats.playerMiscStats[PlayerMiscStat::PiratesKilled], 1.0f);
    // An unowned entity counts for nobody.
    PlayerStats::RecordEntityBuilt(Make(Kind::CapitalShip));
    EXPECT_EQ(mine.built[index], 1);
}

// A level-5 ship lost, then a level-3 one of the same type: the record
// stays at 5. Nine types are remembered, a tenth is not; other players'
// ships leave the records alone.
TEST_F(PlayerEntitiesTest, ResurrectionRecordsKeepTheHighestLevelOfNineTypes)
{
    PlayerShipResurrection& records = scenario.PlayerAt(0).shipResurrection;
    OwnedThing& ship = Make(Kind::CapitalShip, 0);
    ship.level = 5;
    records.OnEntityDestroyed(ship);
    ship.level = 3;
    records.OnEntityDestroyed(ship);
    ASSERT_EQ(records.deadShipLevels.Count(), 1);
    EXPECT_EQ(records.deadShipLevels[0].level, 5);
    OwnedThing& theirs = Make(Kind::CapitalShip, 1);
    records.OnEntityDestroyed(theirs);
    EXPECT_EQ(records.deadShipLevels.Count(), 1);
    // Nine types in all.
    for (int32_t type = 1; type < 10; ++type)
        records.RecordLostShip(EntityDefName(u"Type" + std::u16string(1, static_cast<char16_t>(u'0' + type))), type);
    EXPECT_EQ(records.deadShipLevels.Count(), 9);
    EXPECT_EQ(records.FindDeadShipLevelInfo(EntityDefName(u"Type9")), nullptr);
    // Died, not removed: the player system passes a death to the records.
    ship.level = 7;
    scenario.World().Players().OnEntityRemoved(ship, EntityRemovalKind::Died);
    EXPECT_EQ(records.deadShipLevels[0].level, 7);
}

} // namespace
} // namespace Tarv
