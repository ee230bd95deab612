// A planet's modules as the planet sees them: whether a module may be
// built, in the fixed order of the tests; slots; price and time; where it
// stands; the constructors the planet keeps. Player 0 (the local player)
// holds 2000 credits, 1000 metal and 1000 crystal; the planet's first
// upgrade stages give 2 civilian and 2 tactical slots and one constructor.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "entity/model/TutorialEvents.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayerOwned.h"
#include "facets/OwnedByPlayer.h"
#include "facets/ModifierRule.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventType.h"
#include "facets/IScuttle.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/movement/OrderKind.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/planets/IPlanetModuleDefinition.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IShipBuilder.h"
#include "facets/units/IModuleConstructor.h"
#include "foundation/GameClock.h"
#include "foundation/text/Utf.h"
#include "player/PlayerFacet.h"
#include "support/FakeBuffActions.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using ModuleStatus = CanBuildModuleStatus;

const GalaxyPosition kModuleWorldOrigin(0, 0, 0, {40000.0f, 40000.0f, 40000.0f});

class PlanetModulesWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Price means(2000.0f, 1000.0f, 1000.0f);
        scenario.PlaceRivals(means);
        scenario.LoadStrings();
        planet = scenario.PlaceTerranWorld(kModuleWorldOrigin, {150000.0f, 0.0f, 0.0f});
        scenario.Flush();
        scenario.World().Start();
    }
    void TearDown() override
    {
        GetDebugBuildSwitches() = DebugBuildSwitches();
        TearDownDefinitions();
    }

    PlanetModules& Modules() const { return *planet->GetIPlanet()->GetModules(); }
    void Own(int32_t player) { planet->GetIPlayerOwned()->SetPlayerIndex(player, false); }
    ModuleStatus StatusOf(std::u16string_view module, bool postMessage = false, Entity* asteroid = nullptr)
    {
        EntityDefName name(module);
        return Modules().GetCanBuildModuleStatus(name, false, false, false, postMessage, asteroid);
    }
    float Credits() { return scenario.PlayerAt(0).economy.GetResource(kResourceCredits, false); }
    // A point in the middle of the module's ring, a turn round the planet.
    GalaxyPosition OnRing(EntityDefName& name, float turn) const
    {
        const float middle =
            0.5f * (Modules().GetMinModulePlacementRadius(name) + Modules().GetMaxModulePlacementRadius(name));
        return planet->GetISpatial()->GetBasis().position.Offset(
            Vector3{middle * std::cos(turn), 0.0f, middle * std::sin(turn)});
    }

    // The definition of the module, changed for one test and put back.
    IPlanetModuleDefinition& ModulePart(std::u16string_view module)
    {
        EntityDefName name(module);
        IPlanetModuleDefinition& part = *scenario.Definitions().FindDefinition(name)->GetIPlanetModuleDefinition();
        saved_.emplace_back(&part, part);
        return part;
    }
    void TearDownDefinitions()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            *it->first = it->second;
        saved_.clear();
    }

    GalaxyScenario scenario;
    Entity* planet = nullptr;

private:
    std::vector<std::pair<IPlanetModuleDefinition*, IPlanetModuleDefinition>> saved_;
};

TEST_F(PlanetModulesWorld, TheFirstTestThatFailsGivesTheStatus)
{
    // Unowned: 5 even for what nobody could afford.
    EXPECT_EQ(StatusOf(u"ModuleTreasury"), ModuleStatus::NotOwnedByPlayer);
    Own(0);
    const struct {
        std::u16string_view module;
        ModuleStatus status;
    } cases[] = {
        // Neither researched nor affordable: research is tested first.
        {u"ModuleResearchVault", ModuleStatus::NotResearched},
        // 3 slots of 2: a civilian module 9, a tactical one 8.
        {u"ModuleCivicHub", ModuleStatus::NoCivilianSlotAvailable},
        {u"ModuleGunTower", ModuleStatus::NoTacticalSlotAvailable},
        // Short of credits and metal: credits; of metal and crystal: metal.
        {u"ModuleTreasury", ModuleStatus::NotEnoughCredits},
        {u"ModuleForge", ModuleStatus::NotEnoughMetal},
        // An extractor with no free asteroid of its resource here.
        {u"ModuleMetalRig", ModuleStatus::NoAvailableResourceAsteroids},
        {u"ModuleCivicLab", ModuleStatus::CanBuild},
        // A module of no slots never fails the slot test.
        {u"ModuleMineField", ModuleStatus::CanBuild},
    };
    for (const auto& each : cases)
        EXPECT_EQ(StatusOf(each.module), each.status) << TestKit::Narrow(each.module);
    EXPECT_EQ(CanBuildModuleStatusStringID(ModuleStatus::NoCivilianSlotAvailable),
              u"IDS_CANBUILDPLANETMODULESTATUS_NOCIVILIANSLOTAVAILABLE");
}

TEST_F(PlanetModulesWorld, WithoutSlotRestrictionsNeitherSlotTestFails)
{
    Own(0);
    GetDebugBuildSwitches().noSlotRestrictions = true;
    EXPECT_EQ(StatusOf(u"ModuleCivicHub"), ModuleStatus::CanBuild);
    EXPECT_EQ(StatusOf(u"ModuleGunTower"), ModuleStatus::CanBuild);
}

TEST_F(PlanetModulesWorld, ASlotShortageTellsWhichSlotsAreNeeded)
{
    Own(0);
    TestKit::RecordedGameEvents recorded;
    StatusOf(u"ModuleCivicHub", true);
    EXPECT_EQ(recorded.Texts(GameEventType::MoreModuleSlotsNeeded),
              std::vector<std::u16string>{u"More civilian slots are needed."});
    StatusOf(u"ModuleGunTower", true);
    EXPECT_EQ(recorded.Texts(GameEventType::MoreModuleSlotsNeeded).back(), u"More tactical slots are needed.");
}

TEST_F(PlanetModulesWorld, TheSpaceMineLimitOfTheOrbitBodyGivesTen)
{
    Own(0);
    TestKit::FakeBuffActions mines;
    // "maxSpaceMineCountPerPlayer" 20.
    mines.spaceMines = 19;
    EXPECT_EQ(StatusOf(u"ModuleMineField"), ModuleStatus::CanBuild);
    mines.spaceMines = 20;
    EXPECT_EQ(StatusOf(u"ModuleMineField"), ModuleStatus::NoSpaceMineSlotAvailable);
}

TEST_F(PlanetModulesWorld, PriceAndBuildTimeFollowTheOwnerAndTheGalaxy)
{
    EntityDefName lab(u"ModuleCivicLab");
    // No research, no bonus: the definition's price, owned or not.
    EXPECT_EQ(Modules().GetModulePrice(lab).credits, 400.0f);
    Own(0);
    EXPECT_EQ(Modules().GetModulePrice(lab).metal, 100.0f);
    // 60 s quickened by the galaxy's build speed.
    const int32_t speed = scenario.World().GetGameOptions().buildSpeed;
    const float factor = ModifierToMultiplier(GetGameplayConstants().buildSpeed[speed].moduleBuildRateGameSpeedScalar);
    EXPECT_FLOAT_EQ(Modules().GetModuleBuildTime(lab), 60.0f / factor);
}

TEST_F(PlanetModulesWorld, AModuleStandsOnTheRingFacingAwayFromThePlanet)
{
    Own(0);
    EntityDefName lab(u"ModuleCivicLab");
    const GalaxyBasis& planetBasis = planet->GetISpatial()->GetBasis();
    const Vector3 up = planetBasis.orientation.Row(1);
    const float inner = Modules().GetMinModulePlacementRadius(lab);
    const float outer = Modules().GetMaxModulePlacementRadius(lab);
    ASSERT_LT(inner, outer);
    // Asked for a point above the ring: flattened onto the planet's plane,
    // then lifted by a height the ring accepts.
    const float middle = 0.5f * (inner + outer);
    const GalaxyPosition asked = planetBasis.position.Offset(Vector3{middle, 500.0f, 0.0f});
    const GalaxyBasis placed = Modules().ComputePlacementBasis(asked, lab);
    const Vector3 offset = planetBasis.position.GetOffsetTo(placed.position);
    const Vector3 flat = offset - up * Dot(offset, up);
    EXPECT_NEAR(Vector3Length(flat), middle, 1.0f);
    EXPECT_TRUE(Modules().IsValidPlacementPosition(lab, placed.position));
    // Far beyond the ring every candidate fails: the ring point itself.
    const GalaxyPosition far = planetBasis.position.Offset(Vector3{10.0f * outer, 0.0f, 0.0f});
    const GalaxyBasis fallback = Modules().ComputePlacementBasis(far, lab);
    const Vector3 fallbackOffset = planetBasis.position.GetOffsetTo(fallback.position);
    const Vector3 farOffset = planetBasis.position.GetOffsetTo(far);
    EXPECT_NEAR(fallbackOffset.x, farOffset.x, 1.0f);
    EXPECT_NEAR(fallbackOffset.y, farOffset.y, 1.0f);
    EXPECT_NEAR(fallbackOffset.z, farOffset.z, 1.0f);
}

TEST_F(PlanetModulesWorld, ARefusedModuleIsNotMadeAndCostsNothing)
{
    EntityDefName lab(u"ModuleCivicLab");
    const GalaxyPosition here = planet->GetISpatial()->GetBasis().position;
    // Forced on an unowned planet: still no owner.
    EXPECT_EQ(Modules().CreateModule(here, nullptr, lab, true, false, false, false), nullptr);
    Own(0);
    EntityDefName hub(u"ModuleCivicHub");
    const float credits = Credits();
    EXPECT_EQ(Modules().CreateModule(here, nullptr, hub, false, false, false, false), nullptr);
    EXPECT_EQ(Credits(), credits);
    EXPECT_TRUE(Modules().AllModules().IsEmpty());
}

TEST_F(PlanetModulesWorld, ConstructorsServeThePlanetAndGoWithItsOwner)
{
    Own(0);
    Entity* builder = scenario.PlaceShip(u"FrigateBuilder", *planet, {2000.0f, 0.0f, 0.0f}, 0);
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {-2000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    ASSERT_TRUE(builder->GetIModuleConstructor()->IsModuleConstructor());
    EXPECT_FALSE(lancer->GetIModuleConstructor()->IsModuleConstructor());
    Modules().AddModuleConstructor(builder);
    Modules().AddModuleConstructor(lancer);
    ASSERT_EQ(Modules().ModuleConstructors().Count(), 1);
    EXPECT_EQ(builder->GetIModuleConstructor()->targetPlanet, planet);

    // The planet is saved with its constructor, which keeps its planet.
    const int32_t builderId = builder->id;
    const int32_t planetId = planet->id;
    ASSERT_TRUE(scenario.Reload(false));
    planet = scenario.World().FindEntityByID(planetId);
    builder = scenario.World().FindEntityByID(builderId);
    ASSERT_EQ(Modules().ModuleConstructors().Count(), 1);
    EXPECT_EQ(builder->GetIModuleConstructor()->targetPlanet, planet);

    Own(1);
    EXPECT_TRUE(builder->GetIDamage()->IsDying());
}

TEST_F(PlanetModulesWorld, AConstructorForgetsAPlanetThatLeavesTheGalaxy)
{
    Entity* other = scenario.PlacePlanet(u"PlanetTerran", *planet->GetIChild()->GetParent(), {-150000.0f, 0.0f, 0.0f});
    other->GetIPlayerOwned()->SetPlayerIndex(0, false);
    Entity* builder = scenario.PlaceShip(u"FrigateBuilder", *other, {2000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    other->GetIPlanet()->GetModules()->AddModuleConstructor(builder);
    ASSERT_EQ(builder->GetIModuleConstructor()->targetPlanet, other);

    // Moved to another body, the constructor outlives the planet it served
    // and steps on without it.
    MoveEntityToParent(*builder, planet);
    scenario.World().QueueEntityRemoval(other);
    scenario.Flush();
    EXPECT_EQ(builder->GetIModuleConstructor()->targetPlanet, nullptr);
    scenario.RunTicks(10);
    EXPECT_FALSE(builder->GetIDamage()->IsDying());
}

TEST_F(PlanetModulesWorld, TheRespawnClockWaitsOnlyWhileAConstructorIsWanted)
{
    const PlanetData constants = GetGameplayConstants().planet;
    GetGameplayConstants().planet.moduleConstructorRespawnTime = 2.0f;
    // Unowned, no constructor is wanted: the clock keeps up with the game.
    scenario.RunTicks(60);
    const float held = Modules().moduleConstructorLastSpawnTime;
    EXPECT_GT(held, 0.0f);
    // Owned with room for one: it waits the respawn time, then one is due
    // (the race names no constructor here) and the clock starts again.
    Own(0);
    scenario.RunTicks(100);
    EXPECT_EQ(Modules().moduleConstructorLastSpawnTime, held);
    scenario.RunTicks(200);
    EXPECT_GT(Modules().moduleConstructorLastSpawnTime, held + 2.0f);
    GetGameplayConstants().planet = constants;
}

TEST_F(PlanetModulesWorld, CreateModuleMakesAWholeModuleForThePlanetsOwner)
{
    Own(0);
    EntityDefName lab(u"ModuleCivicLab");
    const float credits = Credits();
    Entity* module = Modules().CreateModule(OnRing(lab, 0.0f), nullptr, lab, false, false, false, false);
    ASSERT_NE(module, nullptr);
    // Paid for, owned, a child of the planet answering from its class.
    EXPECT_EQ(Credits(), credits - 400.0f);
    EXPECT_EQ(GetEntityPlayerIndex(module), 0);
    EXPECT_EQ(module->GetIChild()->GetParent(), planet);
    const IPlanetModule& facet = *module->GetIPlanetModule();
    EXPECT_EQ(facet.GetModulePlanet(), planet);
    EXPECT_EQ(facet.GetModuleResourceAsteroid(), nullptr);
    EXPECT_EQ(facet.GetModuleDefinition()->planetModuleRoleType, PlanetModuleRoleType::CULTURE);
    EXPECT_TRUE(Modules().IsValidPlacementPosition(lab, module->GetISpatial()->GetBasis().position));
    // Listed and counted; an unstarted module holds its slot only when
    // unstarted ones are asked for.
    EXPECT_TRUE(Modules().AllModules().Contains(module));
    EXPECT_TRUE(Modules().ModulesOwnedByPlanet().Contains(module));
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 1);
    EXPECT_EQ(Modules().CountModulesOfType(PlanetModuleRoleType::CULTURE), 1);
    EXPECT_EQ(Modules().GetUsedSlotCount(PlanetUpgradeSlotType::Civilian, true), 1.0f);
    EXPECT_EQ(Modules().GetUsedSlotCount(PlanetUpgradeSlotType::Civilian, false), 0.0f);
    // It takes as long as its planet says.
    EXPECT_FLOAT_EQ(module->GetIBuildOverTime()->GetBuildTime(), Modules().GetModuleBuildTime(lab));
    module->GetIBuildOverTime()->CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    EXPECT_EQ(Modules().GetUsedSlotCount(PlanetUpgradeSlotType::Civilian, false), 1.0f);
    // Taken from the galaxy, it leaves every list and count.
    scenario.World().QueueEntityRemoval(module);
    scenario.Flush();
    EXPECT_TRUE(Modules().AllModules().IsEmpty());
    EXPECT_TRUE(Modules().ModulesOwnedByPlanet().IsEmpty());
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 0);
}

TEST_F(PlanetModulesWorld, ADeadModuleLeavesTheOwnersListsAndAnOwnerChangeScuttlesTheUnfinished)
{
    Own(0);
    EntityDefName lab(u"ModuleCivicLab");
    // Forced, it is built at once.
    Entity* built = Modules().CreateModule(OnRing(lab, 0.0f), nullptr, lab, true, false, false, true);
    Entity* building = Modules().CreateModule(OnRing(lab, 1.5f), nullptr, lab, false, false, false, true);
    ASSERT_NE(built, nullptr);
    ASSERT_NE(building, nullptr);
    EXPECT_TRUE(built->GetIBuildOverTime()->IsConstructionFinished());
    // The unfinished one of the old owner starts scuttling; the finished
    // one does not, and neither is the new owner's.
    Own(1);
    EXPECT_TRUE(building->GetIScuttle()->IsScuttling());
    EXPECT_FALSE(built->GetIScuttle()->IsScuttling());
    EXPECT_TRUE(Modules().ModulesOwnedByPlanet().IsEmpty());
    Own(0);
    ASSERT_EQ(Modules().ModulesOwnedByPlanet().Count(), 2);
    // Killed, it is gone from the owner's list once the death is
    // processed, and from the planet once removed.
    built->GetIDamage()->Destroy();
    scenario.RunTicks(600);
    EXPECT_FALSE(Modules().ModulesOwnedByPlanet().Contains(built));
    EXPECT_FALSE(Modules().AllModules().Contains(built));
    // The scuttled one, never built, went at once and left too.
    EXPECT_TRUE(Modules().AllModules().IsEmpty());
    EXPECT_EQ(Modules().GetPlayerModuleCount(0), 0);
}

TEST_F(PlanetModulesWorld, OfFiveMinesQueuedTogetherOnlyTheLastToFinishReports)
{
    Own(0);
    TestKit::RecordedGameEvents events;
    EntityDefName mine(u"ModuleMineField");
    std::vector<Entity*> mines;
    for (int32_t i = 0; i < 5; ++i) {
        Entity* made = Modules().CreateModule(OnRing(mine, 1.2f * static_cast<float>(i)), nullptr, mine, false,
                                              false, false, true);
        ASSERT_NE(made, nullptr) << i;
        mines.push_back(made);
    }
    for (Entity* each : mines)
        each->GetIBuildOverTime()->CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    const std::vector<std::u16string> texts = events.Texts(GameEventType::ModuleComplete);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].ends_with(u" is complete at Terran.")) << ToUtf8(texts[0]);
    EXPECT_EQ(events.events.back().type, GameEventType::ModuleComplete);
    // One completed for another player tells the local player nothing.
    Own(1);
    events.events.clear();
    Entity* theirs = Modules().CreateModule(OnRing(mine, 0.6f), nullptr, mine, false, false, false, true);
    ASSERT_NE(theirs, nullptr);
    theirs->GetIBuildOverTime()->CompleteConstructionNow(scenario.World().GetPlayerEntity(1));
    EXPECT_TRUE(events.Texts(GameEventType::ModuleComplete).empty());
}

// A module goes on being built only while its planet has the slots for
// every module placed there: two finished yards take the planet's two
// tactical slots, and a third placed before them waits until one goes.
TEST_F(PlanetModulesWorld, AModuleWaitsWhileItsPlanetLacksTheSlotsForIt)
{
    Own(0);
    EntityDefName yard(u"ModuleFrigateYard");
    Entity* waiting = Modules().CreateModule(OnRing(yard, 0.0f), nullptr, yard, false, false, false, true);
    ASSERT_NE(waiting, nullptr);
    IBuildOverTime& building = *waiting->GetIBuildOverTime();
    EXPECT_TRUE(building.CanKeepBuilding());
    Entity* first = Modules().CreateModule(OnRing(yard, 1.5f), nullptr, yard, true, false, false, true);
    EXPECT_TRUE(building.CanKeepBuilding());
    Entity* second = Modules().CreateModule(OnRing(yard, 3.0f), nullptr, yard, true, false, false, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(building.CanKeepBuilding());
    EXPECT_FALSE(building.CanUpdateConstruction());
    building.AddConstructionTime(1.0f);
    EXPECT_EQ(building.nextConstructionPerc, 0.0f);
    scenario.World().QueueEntityRemoval(second);
    scenario.Flush();
    EXPECT_TRUE(building.CanKeepBuilding());
    building.AddConstructionTime(1.0f);
    EXPECT_GT(building.nextConstructionPerc, 0.0f);
}

// The ship builder of a planet builds faster or slower by the culture
// penalty of foreign leaders there: the factor of m is 1 + m, or
// 1 / (1 - m) below 0, and the multiplier its inverse.
TEST_F(PlanetModulesWorld, ThePlanetsShipBuildTimeFollowsTheForeignCulturePenalty)
{
    struct Case {
        float penalty;
        float multiplier;
    };
    for (const Case& c : {Case{0.0f, 1.0f}, Case{1.0f, 0.5f}, Case{-1.0f, 2.0f}}) {
        planet->GetIOrbitBody()->cultureInfo.cachedEnemyCultureBuildRatePenalty = c.penalty;
        EXPECT_FLOAT_EQ(planet->GetIShipBuilder()->GetBuildTimeMultiplier(), c.multiplier) << c.penalty;
    }
}

// A culture module spreads its owner's culture once built: its finish
// recomputes the planet's rates and its death takes its part away.
TEST_F(PlanetModulesWorld, ACultureModuleSpreadsCultureFromItsCompletionUntilItsDeath)
{
    Own(0);
    ModulePart(u"ModuleCivicLab").cultureSpreadRate = 2.0f;
    EntityDefName lab(u"ModuleCivicLab");
    const OrbitBodyCultureInfo& culture = planet->GetIOrbitBody()->cultureInfo;
    Entity* module = Modules().CreateModule(OnRing(lab, 0.0f), nullptr, lab, false, false, false, true);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(culture.cultureRatePerConnectionPerPlayer[0], 0.0f);
    module->GetIBuildOverTime()->CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    // No phase lanes here: the whole rate stays at the planet.
    EXPECT_GT(culture.cultureRatePerConnectionPerPlayer[0], 0.0f);
    EXPECT_EQ(culture.highestCultureRatePlayerIndex, 0);
    module->GetIDamage()->Destroy();
    scenario.RunTicks(10);
    EXPECT_EQ(culture.cultureRatePerConnectionPerPlayer[0], 0.0f);
}

// A definition of "spawnCount" 3 places the module and up to two more
// copies near it, found by the orbit body's free-spot search; the copies
// cost nothing. The planet's two civilian slots hold two of them.
TEST_F(PlanetModulesWorld, SpawnCountExtrasFollowTheFirstModuleAsTheirSlotsAllow)
{
    Own(0);
    ModulePart(u"ModuleCivicLab").spawnCount = 3;
    EntityDefName lab(u"ModuleCivicLab");
    const float credits = Credits();
    Entity* module = Modules().CreateModule(OnRing(lab, 0.0f), nullptr, lab, false, false, true, false);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Modules().AllModules().Count(), 2);
    EXPECT_EQ(Credits(), credits - 400.0f);
    for (Entity* each : Modules().AllModules())
        EXPECT_TRUE(Modules().IsValidPlacementPosition(lab, each->GetISpatial()->GetBasis().position)) << each->id;
    // Without slot limits all three stand.
    GetDebugBuildSwitches().noSlotRestrictions = true;
    Modules().SpawnExtraModules(lab, module->GetISpatial()->GetBasis().position);
    EXPECT_EQ(Modules().AllModules().Count(), 4);
    // A damaged count makes no more than the limit.
    ModulePart(u"ModuleCivicLab").spawnCount = 1000000000;
    Modules().SpawnExtraModules(lab, module->GetISpatial()->GetBasis().position);
    EXPECT_LE(Modules().AllModules().Count(), 4 + PlanetModules::kMaxExtraModules);
}

// The tutorial hears of every module created and completed.
TEST_F(PlanetModulesWorld, TheTutorialHearsOfModulesCreatedAndCompleted)
{
    Own(0);
    TutorialEvents& tutorial = *scenario.World().GetTutorialEvents();
    tutorial.ClearEvents();
    EntityDefName lab(u"ModuleCivicLab");
    Entity* module = Modules().CreateModule(OnRing(lab, 0.0f), nullptr, lab, false, false, false, true);
    ASSERT_NE(module, nullptr);
    EXPECT_TRUE(tutorial.IsSet(TutorialEvent::ModuleCreated));
    EXPECT_FALSE(tutorial.IsSet(TutorialEvent::ModuleCompleted));
    EXPECT_EQ(tutorial.lastEventPlayerIndex, 0);
    EXPECT_TRUE(tutorial.lastEventEntityDefName.Equals(lab));
    tutorial.ClearEvents();
    module->GetIBuildOverTime()->CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    EXPECT_TRUE(tutorial.IsSet(TutorialEvent::ModuleCompleted));
    EXPECT_EQ(tutorial.lastEventPlayerIndex, 0);
}

// Each module that needs building gets the nearest idle constructor, but
// only one: a second idle constructor waits for another module.
TEST_F(PlanetModulesWorld, AModuleBeingServedGetsNoSecondConstructor)
{
    Own(0);
    EntityDefName builder(u"FrigateBuilder");
    IShipBuilder& yard = *planet->GetIShipBuilder();
    Entity* near = yard.SpawnShip(0, builder, nullptr, false);
    Entity* far = yard.SpawnShip(0, builder, nullptr, false);
    ASSERT_NE(near, nullptr);
    ASSERT_NE(far, nullptr);
    scenario.Flush();
    ASSERT_EQ(Modules().ModuleConstructors().Count(), 2);
    EntityDefName lab(u"ModuleCivicLab");
    const GalaxyPosition first = OnRing(lab, 0.0f);
    near->GetISpatialModification()->GetModifiableBasis().position = first.Offset({0.0f, 0.0f, 1500.0f});
    far->GetISpatialModification()->GetModifiableBasis().position = first.Offset({0.0f, 0.0f, 6000.0f});
    Entity* module = Modules().CreateModule(first, nullptr, lab, false, false, false, true);
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(Modules().FindNearestIdleConstructor(*module), near);
    Modules().AssignConstructors(0.5f);
    EXPECT_EQ(near->GetIOrder()->GetFinalTarget(), module);
    EXPECT_EQ(far->GetIOrder()->GetCurrentOrderKind(), OrderKind::kNone);
    EXPECT_EQ(Modules().FindNearestIdleConstructor(*module), nullptr);
    Modules().AssignConstructors(0.5f);
    EXPECT_EQ(far->GetIOrder()->GetCurrentOrderKind(), OrderKind::kNone);
    // Another module takes the other one.
    Entity* second = Modules().CreateModule(OnRing(lab, 1.5f), nullptr, lab, false, false, false, true);
    ASSERT_NE(second, nullptr);
    Modules().AssignConstructors(0.5f);
    EXPECT_EQ(far->GetIOrder()->GetFinalTarget(), second);
}

// Where the value on the entity's line under the label begins in a text
// save, and that value.
size_t SavedLinkAt(const std::string& saved, const std::string& entity, const std::string& label)
{
    const size_t line = saved.find("\n\t" + label + " ", saved.find("\"" + entity + "\""));
    return line == std::string::npos ? line : line + label.size() + 3;
}

std::string SavedLinkValue(const std::string& saved, const std::string& entity, const std::string& label)
{
    const size_t start = SavedLinkAt(saved, entity, label);
    return start == std::string::npos ? std::string() : saved.substr(start, saved.find('\r', start) - start);
}

// A saved module whose planet or asteroid link names an entity of another
// kind reads as linked to none, and the link is dropped: that entity may
// leave first, and the module would still follow the link to ask its kind.
TEST_F(PlanetModulesWorld, AModuleLinkNamingAnotherKindIsDroppedAtALoad)
{
    Own(0);
    EntityDefName lab(u"ModuleCivicLab");
    Entity* module = Modules().CreateModule(OnRing(lab, 0.0f), nullptr, lab, false, false, false, false);
    ASSERT_NE(module, nullptr);
    scenario.Flush();
    const int32_t moduleId = module->id;
    ASSERT_FALSE(scenario.World().EntitiesOfType(EntityType::PipCloud).IsEmpty());
    const std::string cloudId = std::to_string(scenario.World().EntitiesOfType(EntityType::PipCloud).Front()->id);
    const std::string saved = scenario.Save(false);
    for (const std::string label : {"Planet", "resourceAsteroid"}) {
        SCOPED_TRACE(label);
        std::string damaged = saved;
        const std::string old = SavedLinkValue(saved, "ModuleCivicLab", label);
        ASSERT_FALSE(old.empty());
        damaged.replace(SavedLinkAt(saved, "ModuleCivicLab", label), old.size(), cloudId);
        ASSERT_EQ(SavedLinkValue(damaged, "ModuleCivicLab", label), cloudId);
        scenario.Load(damaged);
        Galaxy& galaxy = scenario.World();
        Entity* loaded = galaxy.FindEntityByID(moduleId);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetIPlanetModule()->GetModuleResourceAsteroid(), nullptr);
        EXPECT_EQ(SavedLinkValue(scenario.Save(false), "ModuleCivicLab", label), "-1");
        // The other entity leaves before the module, which then leaves too.
        galaxy.QueueEntityRemoval(galaxy.FindEntityByID(std::stoi(cloudId)));
        scenario.Flush();
        galaxy.QueueEntityRemoval(loaded);
        scenario.Flush();
        EXPECT_EQ(galaxy.FindEntityByID(moduleId), nullptr);
    }
}

// A saved module that its planet's list of all its modules leaves out,
// while the planet's list of the modules it owns names it, reads as on no
// planet, and that list lets it go too: a list naming a module that does
// not name its planet back would keep it past its removal, which only the
// module's own planet hears of. What the load made of it is whole: saved
// and loaded again, it saves the same bytes.
TEST_F(PlanetModulesWorld, AModuleItsPlanetDoesNotListLeavesThePlanetsOtherListsAtALoad)
{
    Own(0);
    EntityDefName lab(u"ModuleCivicLab");
    Entity* module = Modules().CreateModule(OnRing(lab, 0.0f), nullptr, lab, false, false, false, false);
    ASSERT_NE(module, nullptr);
    scenario.Flush();
    ASSERT_TRUE(Modules().ModulesOwnedByPlanet().Contains(module));
    const int32_t moduleId = module->id;
    const int32_t planetId = planet->id;
    std::string damaged = scenario.Save(false);
    const std::string listed = "\t\tallModules 1\r\n\t\tid " + std::to_string(moduleId) + "\r\n";
    const size_t at = damaged.find(listed);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, listed.size(), "\t\tallModules 0\r\n");
    scenario.Load(damaged);
    Galaxy& galaxy = scenario.World();
    planet = galaxy.FindEntityByID(planetId);
    Entity* loaded = galaxy.FindEntityByID(moduleId);
    ASSERT_NE(planet, nullptr);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetIPlanetModule()->GetModulePlanet(), nullptr);
    EXPECT_FALSE(Modules().ModulesOwnedByPlanet().Contains(loaded));
    const std::string resaved = scenario.Save(false);
    scenario.Load(resaved);
    EXPECT_TRUE(scenario.Save(false) == resaved) << "a second load changed what the galaxy saves";
}

// A saved target planet naming an entity of another kind reads as none,
// and the link is dropped: only a planet leaving is forgotten, so the
// holder would still follow it (a checksum, a step) after that entity had
// gone.
TEST_F(PlanetModulesWorld, ATargetPlanetNamingAnotherKindIsDroppedAtALoad)
{
    Own(0);
    Entity* builder = scenario.PlaceShip(u"FrigateBuilder", *planet, {2000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    Modules().AddModuleConstructor(builder);
    Entity* pod = scenario.LaunchEntryVehicle(u"EntryVehiclePod", *builder, *planet);
    Entity* shell =
        scenario.FireCannonShell(u"CannonShellHeavy", *planet, builder->GetISpatial()->GetBasis().position, 0);
    ASSERT_NE(pod, nullptr);
    ASSERT_NE(shell, nullptr);
    Entity* bomber = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {-2000.0f, 0.0f, 0.0f}, 1);
    ASSERT_NE(bomber, nullptr);
    bomber->GetIBombPlanet()->target = planet;
    scenario.Flush();
    ASSERT_FALSE(scenario.World().EntitiesOfType(EntityType::PipCloud).IsEmpty());
    const std::string cloudId = std::to_string(scenario.World().EntitiesOfType(EntityType::PipCloud).Front()->id);
    const std::string planetId = std::to_string(planet->id);
    const std::string saved = scenario.Save(false);
    struct Link {
        std::string holder;
        std::string label;
        int32_t id;
    };
    const std::vector<Link> links{{"FrigateBuilder", "planet", builder->id},
                                  {"EntryVehiclePod", "TargetPlanet\r\n\t\tentityID", pod->id},
                                  {"CannonShellHeavy", "targetPlanet", shell->id},
                                  {"CapitalShipCruiser", "target", bomber->id}};
    for (const Link& link : links) {
        SCOPED_TRACE(link.holder);
        std::string damaged = saved;
        ASSERT_EQ(SavedLinkValue(saved, link.holder, link.label), planetId);
        damaged.replace(SavedLinkAt(saved, link.holder, link.label), planetId.size(), cloudId);
        ASSERT_EQ(SavedLinkValue(damaged, link.holder, link.label), cloudId);
        scenario.Load(damaged);
        Galaxy& galaxy = scenario.World();
        Entity* loaded = galaxy.FindEntityByID(link.id);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(SavedLinkValue(scenario.Save(false), link.holder, link.label), "-1");
        // The other entity leaves, the galaxy is summed, and the holder
        // leaves too.
        galaxy.QueueEntityRemoval(galaxy.FindEntityByID(std::stoi(cloudId)));
        scenario.Flush();
        galaxy.ComputeChecksum(true);
        galaxy.QueueEntityRemoval(loaded);
        scenario.Flush();
        EXPECT_EQ(galaxy.FindEntityByID(link.id), nullptr);
    }
}

} // namespace
} // namespace Tarv
