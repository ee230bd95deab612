// Planets at run time: two Terran planets at a star, joined by a phase
// lane; player 0 (local) and player 1 are hostile. The planet system steps
// every planet every 50 ticks with 0.5 s. A Terran planet's first
// Infrastructure stage holds 3000 health and it regains 2.5 a second; the
// planet constants below are the tests' own. Resources, culture and
// upgrades are not part of the planet yet: population stays 0 and the
// culture rate 0.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/Planet.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerMiscStat.h"
#include "facets/ResearchEnums.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffOverTimeAction.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IBombPlanet.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/events/GameEventType.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

// Both planets lie 150000 from this star along x, on opposite sides, so tests that need a spare
// planet put it on the y axis instead.
const GalaxyPosition kPlanetWorldStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
// Far below the 3000 maximum, so a new colony starts at exactly this value and has room to show
// regeneration.
constexpr float kHealthOnColonize = 150.0f;

// 0.90 at the home planet, 0.05 less a jump, 0.40 from 10 jumps on.
float BaseAllegianceAt(int32_t distance)
{
    // No clamp here: 10 gives 0.40 but 25 would give -0.35, so tests ask for 10 when they mean the
    // last entry.
    return 0.9f - 0.05f * static_cast<float>(distance);
}

// Fixture for the planet tests. Each test gets a fresh galaxy that is started but has not run a
// tick, with both planets unowned. The tests then drive a planet directly through its facet, or
// let RunTicks reach the planet step, and read back the facet, the player's statistics and the
// recorded events.
class PlanetWorld : public testing::Test {
protected:
    PlanetWorld()
    {
        // The values are written before a planet is placed. Tests may change them later through
        // the same object, and the next planet step uses the new value.
        PlanetData& data = constants->planet;
        data.allegiancePassiveGainRate = 0.02f;
        // Loss rates are signed, so they are added like the gains: a step of 0.5 s at -0.01 moves
        // allegiance by -0.005.
        data.allegiancePassiveLossRate = -0.01f;
        data.allegianceFriendlyMaxGainRate = 0.05f;
        data.allegianceEnemyMaxLossRate = -0.04f;
        data.allegianceGainFromCultureMax = 0.1f;
        data.healthOnColonize = kHealthOnColonize;
        // A fraction of the normal rate, not a rate itself: 2.5 a second becomes 0.5, or 0.25 a
        // step.
        data.healthRegenRatePercWhenBombed = 0.2f;
        data.considerBeingBombedTimeForHealthRegen = 15.0f;
        data.considerBeingBombedTimeForPopulationGrowth = 30.0f;
        data.planetCultureTakeOverPercWarning = 0.25f;
        // Filled with the same function the tests compare against, so the looked-up values can be
        // checked for exact equality.
        for (int32_t i = 0; i < PlanetData::kAllegianceDistanceCount; ++i)
            data.planetBaseAllegianceAtDistance[i] = BaseAllegianceAt(i);
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kPlanetWorldStar);
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        frontier = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        // The lane makes the planets neighbours, which the home distance and the two-jump
        // detection tests depend on.
        scenario.Connect(*home, *frontier);
        scenario.Flush();
        scenario.World().Start();
        // What the players' set-up posted is not the planets'.
        posted.events.clear();
    }

    // The facet is dereferenced without a check, so the entity passed must be a planet.
    static IPlanet& Facet(Entity* planet) { return *planet->GetIPlanet(); }
    // An entity without an owner gives -1.
    static int32_t Owner(Entity* entity) { return GetEntityPlayerIndex(entity); }

    // Owned at once by the player, as the galaxy's set-up colonises.
    void ColonizeNow(Entity* planet, int32_t player)
    {
        // Calling Colonize directly skips the wait for a planet step, so health is exactly
        // kHealthOnColonize with no regeneration added. The flush then settles the buff that
        // colonising puts on the planet, which the bombing tests count on. Colonising also posts
        // an event, so tests that compare events clear the record after this call.
        Facet(planet).BeginColonizing(player, 0.0f);
        Facet(planet).Colonize(false);
        scenario.Flush();
    }

    float MiscStat(int32_t player, PlayerMiscStat stat)
    {
        // Statistics are floats even when they count things, hence comparisons with 1.0f.
        return scenario.PlayerAt(player).stats.playerMiscStats[stat];
    }

    std::vector<GameEventType> PostedTypes() const
    {
        // Kept in posting order. Comparing the whole list also catches an event too many, which a
        // search for one type would miss.
        std::vector<GameEventType> types;
        for (const GameEvent& event : posted.events)
            types.push_back(event.type);
        return types;
    }

    // Declared first, so the constants are constructed before the scenario and destroyed after it.
    // The recorder comes after the scenario but still before the constructor body, which is why it
    // also catches the set-up's events.
    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    TestKit::RecordedGameEvents posted;
    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* frontier = nullptr;
};

// --- The planet entity ----------------------------------------------------------------------

TEST_F(PlanetWorld, EveryPlanetMadeDrawsOnceFromTheSimulationStream)
{
    // A copy of the stream, taken before the planet is made and moved on by one draw. If creation
    // draws exactly once, the real stream ends in the same state; an extra or missing draw would
    // shift the random numbers that follow it.
    RandomStream expected = GetCore().SynchronisedRandom();
    expected.NextFloat();
    auto* planet = dynamic_cast<Planet*>(scenario.Create(u"PlanetTerran"));
    ASSERT_NE(planet, nullptr);
    // One mesh info: always the first, and still one draw.
    EXPECT_EQ(planet->MeshNameIndex(), 0);
    EXPECT_TRUE(expected == GetCore().SynchronisedRandom());
    scenario.Flush();
}

TEST_F(PlanetWorld, APlanetCarriesBuffsAndAbilities)
{
    EXPECT_NE(home->GetIBuffContainer(), nullptr);
    EXPECT_NE(home->GetIAbilityContainer(), nullptr);
    // A planet can be the target of a bombing but does not bomb.
    EXPECT_EQ(home->GetIBombPlanet(), nullptr);
    EXPECT_EQ(Facet(home).GetMaxHealth(), 3000.0f);
}

// --- Derived values -------------------------------------------------------------------------

TEST_F(PlanetWorld, BaseAllegianceReadsTheLastEntryFromTenJumpsOn)
{
    // A distance of -1 means no route to a home planet is known, and it reads the same entry as 10
    // jumps or more.
    const struct {
        int32_t distance;
        float base;
    } cases[] = {{-1, BaseAllegianceAt(10)}, {0, BaseAllegianceAt(0)}, {3, BaseAllegianceAt(3)},
                 {10, BaseAllegianceAt(10)}, {25, BaseAllegianceAt(10)}};
    for (const auto& c : cases) {
        // Written straight into the field, so the lookup is tested without a route search.
        Facet(home).homePlanetDistance = c.distance;
        EXPECT_EQ(Facet(home).GetBaseAllegiance(), c.base) << c.distance;
    }
}

TEST_F(PlanetWorld, TrafficFollowsPopulationOnlyWhileOwned)
{
    // The count is 0 on both sides of the change of owner, since population stays 0 here.
    EXPECT_EQ(Facet(home).GetTrafficCount(), 0);
    ColonizeNow(home, 0);
    // No population until the resources join the planet.
    EXPECT_EQ(Facet(home).GetTrafficCount(), 0);
}

TEST_F(PlanetWorld, AxisOffsetsLieAlongTheUpAxisAndHalfAsFarForMines)
{
    // The offsets are random, so a run of draws is held against the range. It is lopsided: 2000
    // long for a module, from a third of that below the centre to two thirds above, and 1000 long
    // for a mine with the same split.
    for (int32_t i = 0; i < 20; ++i) {
        const Vector3 module = Facet(home).GetRandomAxisOffset(3);
        EXPECT_EQ(module.x, 0.0f);
        EXPECT_EQ(module.z, 0.0f);
        EXPECT_GE(module.y, -666.6666f);
        EXPECT_LT(module.y, 1333.3334f);
        const Vector3 mine = Facet(home).GetRandomAxisOffset(IPlanet::kSpaceMineModuleType);
        EXPECT_GE(mine.y, -333.3333f);
        EXPECT_LT(mine.y, 666.6667f);
    }
}

TEST_F(PlanetWorld, SurfaceOffsetsReachTheMeshWithinTheCone)
{
    // The radius comes from the mesh itself, so the test holds for any mesh that has a size.
    const float radius = dynamic_cast<Planet*>(home)->GetMeshRadius();
    ASSERT_GT(radius, 0.0f);
    for (int32_t i = 0; i < 10; ++i) {
        const GalaxyPositionOffset offset = Facet(home).GetRandomSurfaceOffset({1.0f, 0.0f, 0.0f}, 0.2f, false);
        const float length = Vector3Length(offset.offset);
        EXPECT_GT(length, 0.0f);
        // The small factor leaves room for rounding in the length.
        EXPECT_LE(length, radius * 1.0001f);
        // Within 0.2 rad of the direction (cos 0.2 is 0.98007).
        EXPECT_GE(offset.offset.x / length, 0.979f);
    }
}

// --- Colonising -------------------------------------------------------------------------------

struct ColonizeCase {
    // Printed when a case fails, since the loop runs them all in one test.
    const char* title;
    // The four flags say what to set up on the planet or the player; several may be set at once,
    // and the status then shows which test wins.
    bool owned;
    bool noResearch;
    bool beingColonized;
    bool quarantined;
    ColonizeStatus status;
};

TEST_F(PlanetWorld, ColonizeStatusTestsRunInTheirOddOrder)
{
    using enum ColonizeStatus;
    // The cases with several flags fix the order: owner first, then research, then an attempt
    // under way, then the preventing buff. With all four set the answer is Owned; with the owner
    // taken away it becomes NoResearch.
    const ColonizeCase cases[] = {
        {"free", false, false, false, false, CanColonize},
        {"owned", true, false, false, false, Owned},
        {"owned before research", true, true, true, true, Owned},
        {"no research", false, true, false, false, NoResearch},
        // Research (4) is tested before an attempt under way (3).
        {"research before an attempt", false, true, true, true, NoResearch},
        {"an attempt", false, false, true, false, BeingColonized},
        {"an attempt before the buff", false, false, true, true, BeingColonized},
        {"quarantined", false, false, false, true, PreventedByBuff},
    };
    PlayerResearch& research = scenario.PlayerAt(0).research;
    for (const ColonizeCase& c : cases) {
        // A new planet for each case, because an owner, an attempt or a buff would otherwise carry
        // over into the next one.
        Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 150000.0f, 0.0f});
        scenario.Flush();
        if (c.owned)
            planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
        // Set in both directions for each case, because the research belongs to the player and
        // outlives the planet of the case before.
        research.EditCurrentTotals([&c](PlayerResearch::ModifierTotals& totals) {
            totals.colonizableByPlanetType[static_cast<int32_t>(PlanetType::Terran)] = !c.noResearch;
        });
        // No tick runs in this test, so the attempt is still pending when the status is read.
        if (c.beingColonized)
            Facet(planet).BeginColonizing(1, 10.0f);
        if (c.quarantined) {
            EntityDefName name(u"BuffQuarantine");
            planet->GetIBuffContainer()->ApplyBuff(name, nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
            scenario.Flush();
        }
        EXPECT_EQ(Facet(planet).GetCanColonizeStatus(0, false), c.status) << c.title;
    }
}

TEST_F(PlanetWorld, AnUnexploredPlanetIsJudgedByWhatThePlayerLastSaw)
{
    Entity* wormhole = scenario.PlacePlanet(u"PlanetWormhole", *star, {0.0f, -150000.0f, 0.0f});
    scenario.Flush();
    // The real owner is set so that the unexplored answer means something: if it leaked through,
    // the second check would give Owned.
    wormhole->GetIPlayerOwned()->SetPlayerIndex(1, false);
    // Known: never colonisable, whoever owns it.
    EXPECT_EQ(Facet(wormhole).GetCanColonizeStatus(0, false), ColonizeStatus::NotColonizable);
    // Unexplored: neither its kind nor the research counts, and the owner
    // is the one last seen (none).
    EXPECT_EQ(Facet(wormhole).GetCanColonizeStatus(0, true), ColonizeStatus::CanColonize);
}

TEST_F(PlanetWorld, AColonisingAttemptCompletesAtTheFirstStepPastItsTime)
{
    // Begun at 0 s for 1.75 s: the step at 1.5 s (tick 150) waits, the one
    // at 2.0 s (tick 200) colonises.
    Facet(frontier).BeginColonizing(0, 1.75f);
    // A hundred ticks make a second, and this runs ticks 0 to 199, with steps at 0, 50, 100 and
    // 150. The single tick run below is tick 200, the step that completes the attempt.
    scenario.RunTicks(200);
    EXPECT_EQ(Owner(frontier), -1);
    // Asked for player 1: an attempt by one player blocks the others too.
    EXPECT_EQ(Facet(frontier).GetCanColonizeStatus(1, false), ColonizeStatus::BeingColonized);
    scenario.RunTicks(1);
    EXPECT_EQ(Owner(frontier), 0);
    EXPECT_EQ(Facet(frontier).colonizingPlayerIndex, -1);
    // min(3000, healthOnColonize), regenerated at once by the same step
    // (2.5 a second over 0.5 s), and the base allegiance of a player with
    // no home planet.
    EXPECT_EQ(Facet(frontier).health, kHealthOnColonize + 1.25f);
    EXPECT_EQ(Facet(frontier).homePlanetDistance, -1);
    EXPECT_EQ(Facet(frontier).allegiance, BaseAllegianceAt(10));
    EXPECT_EQ(Facet(frontier).lastTimePlayerOwnerChanged, 2.0f);
    EXPECT_EQ(MiscStat(0, PlayerMiscStat::PlanetsAcquiredWithColonization), 1.0f);
    // An assertion that ends the test on failure, as the next line reads the first event.
    ASSERT_EQ(PostedTypes(), std::vector<GameEventType>{GameEventType::PlayerPlanetColonized});
    EXPECT_EQ(posted.events[0].focusEntity, frontier);
    // The buff that colonising applies is looked for after a flush. Its absorption of 0.3 is what
    // the bombing tests below reckon with.
    scenario.Flush();
    ASSERT_EQ(frontier->GetIBuffContainer()->Buffs().Count(), 1);
    EXPECT_EQ(frontier->GetIBuffContainer()->GetModifierSum(BuffEntityModifierType::PlanetBombingDamageAbsorption),
              0.3f);
}

TEST_F(PlanetWorld, TheHomePlanetsDistanceSetsTheBaseAllegiance)
{
    // Must be set before colonising, as the distance is worked out when the planet changes hands.
    scenario.PlayerAt(0).entities.homePlanet = home;
    // The routes a player knows: both ends explored.
    home->GetIOrbitBody()->Knowledge().RecordDetectionNow(0);
    frontier->GetIOrbitBody()->Knowledge().RecordDetectionNow(0);
    ColonizeNow(frontier, 0);
    // One jump from home: the path names the frontier alone.
    EXPECT_EQ(Facet(frontier).homePlanetDistance, 1);
    // One jump gives 0.85, against the 0.40 of a player without a home planet.
    EXPECT_EQ(Facet(frontier).allegiance, BaseAllegianceAt(1));
}

TEST_F(PlanetWorld, AColonistThatIsNoPlayerColonisesNothing)
{
    // The scenario has players 0 and 1, so 42 names nobody. The step must drop the attempt instead
    // of leaving it pending for good.
    Facet(frontier).BeginColonizing(42, 0.0f);
    // Covers the steps at ticks 0 and 50.
    scenario.RunTicks(51);
    EXPECT_EQ(Owner(frontier), -1);
    EXPECT_EQ(Facet(frontier).colonizingPlayerIndex, -1);
}

TEST_F(PlanetWorld, SavedPlanetIndicesAreOutsideData)
{
    // One planet owned and one not, so the damaged indices are loaded for both.
    ColonizeNow(frontier, 0);
    // The text form, so that the fields can be found and altered by name.
    std::string saved = scenario.Save(false);
    // Every planet's colonist, bomber and home distance far below -1.
    for (const std::string label : {"colonizingPlayerIndex -1", "lastBomberPlayerIndex -1", "homePlanetDistance -1"}) {
        // Cuts the trailing -1 off the label and puts -77 in its place, so "homePlanetDistance -1"
        // becomes "homePlanetDistance -77".
        const std::string damaged = label.substr(0, label.size() - 2) + "-77";
        // The search goes on one character further each time. The replaced text no longer matches
        // the label, so the loop ends.
        for (size_t at = saved.find(label); at != std::string::npos; at = saved.find(label, at + 1))
            saved.replace(at, label.size(), damaged);
    }
    scenario.Load(saved);
    // The planets are fetched from the loaded world, not through the pointers taken before the
    // load.
    for (Entity* planet : scenario.World().EntitiesOfType(EntityType::Planet)) {
        EXPECT_EQ(Facet(planet).colonizingPlayerIndex, -1);
        EXPECT_EQ(Facet(planet).lastBomberPlayerIndex, -1);
        EXPECT_EQ(Facet(planet).homePlanetDistance, -1);
    }
}

TEST_F(PlanetWorld, EntryVehiclesOnTheirWayLeaveWithThePlanetOrByThemselves)
{
    Entity* first = scenario.PlaceAt(u"EntryVehiclePod", *frontier, {3000.0f, 0.0f, 0.0f});
    Entity* second = scenario.PlaceAt(u"EntryVehiclePod", *frontier, {3000.0f, 0.0f, 500.0f});
    scenario.Flush();
    // Kept by value, because the entity is gone by the time it is looked up at the end.
    const int32_t secondId = second->id;
    Facet(frontier).incomingEntryVehicles.PushBack(first);
    Facet(frontier).incomingEntryVehicles.PushBack(second);
    // A vehicle that goes by itself must drop out of the planet's list, or the list would keep a
    // pointer to a removed entity.
    scenario.World().QueueEntityRemoval(first);
    scenario.Flush();
    EXPECT_EQ(TestKit::IdsOf(Facet(frontier).incomingEntryVehicles), std::vector<int32_t>{secondId});
    // The second vehicle is still listed here, and removing the planet takes it along.
    scenario.World().QueueEntityRemoval(frontier);
    scenario.Flush();
    EXPECT_EQ(scenario.World().FindEntityByID(secondId), nullptr);
}

TEST_F(PlanetWorld, ResearchListsItsPlayerAsADetectorAtItsPlanetsAndTheirNeighbours)
{
    ColonizeNow(home, 0);
    PlayerResearch& research = scenario.PlayerAt(0).research;
    const auto detectors = [](Entity* planet) {
        return TestKit::IdsOf(planet->GetIBuffContainer()->ProxyHyperspaceDetectorPlayers());
    };
    // The lists hold player entities, so they are compared by entity id and not by player index.
    const int32_t player = scenario.World().GetPlayerEntity(0)->id;
    research.SetCurrentTotal(ResearchBoolModifier::HyperspaceDetectionOneJump, true);
    // Tick 0 is a planet step, so one tick is enough. Each later run of 50 ticks contains one
    // step, at ticks 50 and 100.
    scenario.RunTicks(1);
    EXPECT_EQ(detectors(home), std::vector<int32_t>{player});
    EXPECT_EQ(detectors(frontier), std::vector<int32_t>{});
    // Two jumps: the planet and the other end of each of its lanes, once.
    research.SetCurrentTotal(ResearchBoolModifier::HyperspaceDetectionTwoJumps, true);
    scenario.RunTicks(50);
    // Both researches are on now, yet the player is listed once.
    EXPECT_EQ(detectors(home), std::vector<int32_t>{player});
    EXPECT_EQ(detectors(frontier), std::vector<int32_t>{player});
    // Refreshed each step: the research gone, so are the detectors.
    research.SetCurrentTotal(ResearchBoolModifier::HyperspaceDetectionOneJump, false);
    research.SetCurrentTotal(ResearchBoolModifier::HyperspaceDetectionTwoJumps, false);
    scenario.RunTicks(50);
    EXPECT_EQ(detectors(home), std::vector<int32_t>{});
    EXPECT_EQ(detectors(frontier), std::vector<int32_t>{});
}

// --- Bombing ----------------------------------------------------------------------------------

TEST_F(PlanetWorld, BombingTakesHealthLessTheBuffsAbsorption)
{
    ColonizeNow(frontier, 0);
    Entity* bomber = scenario.PlaceShip(u"CapitalShipCruiser", *frontier, {9000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    posted.events.clear();
    // The colonising buff absorbs 0.3: 100 takes 70.
    Facet(frontier).TakeBombingDamage(bomber, 100.0f, 5.0f);
    // 150 less 70 leaves 80. The statistics below also count the damage after absorption, not the
    // 100 thrown.
    EXPECT_EQ(Facet(frontier).health, kHealthOnColonize - 70.0f);
    EXPECT_EQ(MiscStat(0, PlayerMiscStat::PlanetBombingDamageTaken), 70.0f);
    EXPECT_EQ(MiscStat(1, PlayerMiscStat::PlanetBombingDamageDone), 70.0f);
    EXPECT_TRUE(Facet(frontier).hasBeenBombed);
    EXPECT_EQ(Facet(frontier).lastBomberPlayerIndex, 1);
    EXPECT_TRUE(Facet(frontier).IsRecentlyBombed(true));
    EXPECT_EQ(PostedTypes(), std::vector<GameEventType>{GameEventType::PlayerPlanetUnderAttack});
    // Health stops at 0.
    Facet(frontier).TakeBombingDamage(bomber, 10000.0f, 0.0f);
    // 10000 becomes 7000 after absorption, far more than the 80 left. The planet still has its
    // owner here; losing it is up to the next planet step.
    EXPECT_EQ(Facet(frontier).health, 0.0f);
}

TEST_F(PlanetWorld, AnUnownedPlanetTakesNoBombing)
{
    // With no owner the call returns without marking the planet as bombed or posting an event.
    Facet(frontier).TakeBombingDamage(nullptr, 100.0f, 0.0f);
    EXPECT_FALSE(Facet(frontier).hasBeenBombed);
    EXPECT_TRUE(posted.events.empty());
}

TEST_F(PlanetWorld, HealthRegeneratesAFifthAsFastSoonAfterABombing)
{
    ColonizeNow(frontier, 0);
    // Steps at 0 and 0.5 s: 2.5 a second over 0.5 s each.
    scenario.RunTicks(100);
    EXPECT_EQ(Facet(frontier).health, kHealthOnColonize + 2.5f);
    // Player 1's cruiser bombs: the colonising buff absorbs 0.3.
    Facet(frontier).TakeBombingDamage(nullptr, 100.0f, 0.0f);
    EXPECT_EQ(Facet(frontier).health, kHealthOnColonize + 2.5f - 70.0f);
    EXPECT_EQ(Facet(frontier).lastBomberPlayerIndex, -1);
    // Within 15 s of it: 0.2 of the rate.
    scenario.RunTicks(100);
    EXPECT_FLOAT_EQ(Facet(frontier).health, kHealthOnColonize + 2.5f - 70.0f + 0.5f);
}

TEST_F(PlanetWorld, ABombedOutPlanetIsLostAndItsBomberCounted)
{
    ColonizeNow(frontier, 0);
    Entity* bomber = scenario.PlaceShip(u"CapitalShipCruiser", *frontier, {9000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    // 7000 after absorption against 150, so health is 0 before the step runs.
    Facet(frontier).TakeBombingDamage(bomber, 10000.0f, 0.0f);
    // Drops the events of the colonising and the bombing, leaving the loss to be checked alone.
    posted.events.clear();
    scenario.RunTicks(1);
    EXPECT_EQ(Owner(frontier), -1);
    // No regeneration follows in the step that loses the planet.
    EXPECT_EQ(Facet(frontier).health, 0.0f);
    EXPECT_EQ(MiscStat(1, PlayerMiscStat::PlanetsDestroyed), 1.0f);
    EXPECT_EQ(MiscStat(0, PlayerMiscStat::PlanetsLost), 1.0f);
    EXPECT_EQ(PostedTypes(), std::vector<GameEventType>{GameEventType::PlayerPlanetLost});
}

TEST_F(PlanetWorld, APlanetAtExactlyNoAllegianceIsLostToCulture)
{
    // With no passive gain allegiance stays at exactly 0 during the step, so the test hits the
    // limit itself: 0 already loses the planet, not just values below it.
    constants->planet.allegiancePassiveGainRate = 0.0f;
    ColonizeNow(frontier, 0);
    Facet(frontier).allegiance = 0.0f;
    posted.events.clear();
    scenario.RunTicks(1);
    EXPECT_EQ(Owner(frontier), -1);
    EXPECT_EQ(PostedTypes(), std::vector<GameEventType>{GameEventType::PlayerPlanetLostToCulture});
}

TEST_F(PlanetWorld, AllegianceClimbsToItsBaseAndStaysThere)
{
    // Without a home planet the base is 0.4, which the two halves of the test approach from below
    // and from above.
    ColonizeNow(frontier, 0);
    Facet(frontier).allegiance = 0.3f;
    // Below the base 0.4: the passive gain, 0.02 a second, unclamped.
    scenario.RunTicks(1);
    EXPECT_FLOAT_EQ(Facet(frontier).allegianceRate, 0.02f);
    // One step of 0.5 s: 0.3 + 0.02 x 0.5.
    EXPECT_FLOAT_EQ(Facet(frontier).allegiance, 0.31f);
    Facet(frontier).allegiance = 0.5f;
    // Above the base with no culture: decays, but not below the base.
    scenario.RunTicks(50);
    EXPECT_FLOAT_EQ(Facet(frontier).allegianceRate, -0.01f);
    EXPECT_FLOAT_EQ(Facet(frontier).allegiance, 0.495f);
}

// --- Buff actions on planets ------------------------------------------------------------------

TEST_F(PlanetWorld, BuffActionsBombAndColonisePlanets)
{
    ColonizeNow(frontier, 0);
    Entity* bomber = scenario.PlaceShip(u"CapitalShipCruiser", *frontier, {9000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    const float start = Facet(frontier).health;
    // An instant action acts on the planet that holds the buff, from the
    // first spawner: 20 less the colonising buff's 0.3.
    BuffInstantAction strike;
    strike.actionType = BuffInstantActionType::DoDamageToPlanet;
    // All levels get the same value, so the result does not hinge on which level is read.
    for (float& value : strike.damage.values)
        value = 20.0f;
    BuffInstantActionContext onPlanet;
    onPlanet.owner = frontier;
    onPlanet.firstSpawner = bomber;
    onPlanet.level = 0;
    PerformInstantAction(strike, onPlanet);
    EXPECT_FLOAT_EQ(Facet(frontier).health, start - 14.0f);
    EXPECT_EQ(Facet(frontier).lastBomberPlayerIndex, 1);
    // Over time, on the target: a fraction of the 3000 health a second.
    BuffOverTimeAction siege;
    siege.actionType = BuffOverTimeActionType::DoPercOfMaxDamageToPlanet;
    for (float& value : siege.damageRate.values)
        value = 0.01f;
    BuffOverTimeContext step;
    step.holder = bomber;
    step.target = frontier;
    step.level = 0;
    step.seconds = 0.5f;
    // 0.01 of 3000 is 30 a second, 15 in this half second, and 10.5 after the buff's absorption.
    PerformOverTimeAction(step, siege);
    EXPECT_FLOAT_EQ(Facet(frontier).health, start - 14.0f - 15.0f * 0.7f);
    // Colonising an unowned planet: the attempt starts with the action's
    // delay; an owned one is refused.
    BuffInstantAction settle;
    settle.actionType = BuffInstantActionType::ColonizePlanet;
    settle.delayTime = 4.0f;
    BuffInstantActionContext fromShip;
    // Here the ship holds the buff and the planet is its target, unlike the strike above, where
    // the planet held it. The colonist is the ship's player.
    fromShip.owner = bomber;
    fromShip.target = home;
    fromShip.level = 0;
    PerformInstantAction(settle, fromShip);
    EXPECT_EQ(Facet(home).colonizingPlayerIndex, 1);
    // No tick has run since, so the delay is still whole.
    EXPECT_EQ(Facet(home).timeUntilColonized, 4.0f);
    fromShip.target = frontier;
    PerformInstantAction(settle, fromShip);
    EXPECT_EQ(Facet(frontier).colonizingPlayerIndex, -1);
}

// --- Bombing by order -------------------------------------------------------------------------

TEST_F(PlanetWorld, ABombOrderClosesFacesAndBombsEveryCycle)
{
    ColonizeNow(frontier, 0);
    Entity* bomber = scenario.PlaceShip(u"CapitalShipCruiser", *frontier, {12000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    // Armed before the order, since the checks and the order below need a ship that can bomb.
    scenario.ArmShip(*bomber);
    scenario.Flush();
    ASSERT_TRUE(CanBombPlanet(bomber, frontier, false, false));
    EXPECT_FALSE(CanBombPlanet(bomber, home, false, false)) << "an unowned planet is no enemy";
    bomber->GetIOrder()->IssueBombOrder(frontier, 0);
    // The target is set as soon as the order is issued, before a tick runs.
    EXPECT_EQ(bomber->GetIBombPlanet()->target, frontier);
    // 30 s holds at most four bombs at one every 8 s. That is 126 of the planet's 150 health, so
    // it is not bombed out during the test.
    scenario.RunTicks(3000);
    // 45 a bomb less the buff's 0.3 while it lasts, one every 8 s once in
    // range and facing.
    EXPECT_TRUE(Facet(frontier).hasBeenBombed);
    const float done = MiscStat(1, PlayerMiscStat::PlanetBombingDamageDone);
    EXPECT_GE(done, 31.5f);
    // One bomb does 45 x 0.7 = 31.5, so a whole number of them shows that each landed with the
    // full absorption. The check above makes sure there was at least one.
    EXPECT_FLOAT_EQ(done / 31.5f, std::round(done / 31.5f));
}

TEST_F(PlanetWorld, AnIdleBomberBombsAnEnemyPlanetOnItsOwn)
{
    ColonizeNow(frontier, 0);
    Entity* bomber = scenario.PlaceShip(u"CapitalShipCruiser", *frontier, {7000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    scenario.ArmShip(*bomber);
    scenario.Flush();
    // No order is given in this test; the ship has to pick the planet itself within 15 s.
    bomber->GetIAttacker()->autoAttackEnabled = true;
    scenario.RunTicks(1500);
    // Nothing at the planet is worth fighting: the planet is.
    EXPECT_EQ(bomber->GetIBombPlanet()->target, frontier);
    EXPECT_TRUE(Facet(frontier).hasBeenBombed);
    EXPECT_EQ(Facet(frontier).lastBomberPlayerIndex, 1);
}

// --- A colonising, bombing and change of owner, pinned ----------------------------------------

constexpr int32_t kPlanetScenarioTicks = 6000;
// Falls after the bomb order of tick 400, so the order given before the save must be carried on by
// the loaded galaxy.
constexpr int32_t kPlanetScenarioSaveTick = 2500;
// Less than two bombs of 31.5 before regeneration, so the planet can be bombed out and taken over
// within the run.
constexpr float kScenarioHealthOnColonize = 60.0f;

const std::vector<TracePoint>& PlanetScenarioTrace()
{
    // One checksum each 100 ticks from 0 to 5900, shared by the plain run and both runs through a
    // save. The first point that differs places a divergence within the 100 ticks before it. A
    // deliberate change to simulated behaviour calls for new values.
    static const std::vector<TracePoint> pinned = {
        {0, 1931173927}, {100, -20337256}, {200, 69052534}, {300, -1964544994}, {400, -1014141111}, {500, 1678311009},
        {600, 1155941535}, {700, -2088952052}, {800, -987682583}, {900, -614876518}, {1000, -618893998},
        {1100, 1623803864}, {1200, 1697255046}, {1300, 2090784437}, {1400, -453212396}, {1500, 1493333181},
        {1600, -1183888619}, {1700, 779394586}, {1800, -1075921712}, {1900, 512760247}, {2000, 1482965900},
        {2100, -828107685}, {2200, 769876484}, {2300, -1953514554}, {2400, -362633004}, {2500, 1028629386},
        {2600, -1568462437}, {2700, -1558021776}, {2800, -1310708895}, {2900, -771559738}, {3000, -89128735},
        {3100, -272022343}, {3200, 937167927}, {3300, 1526406374}, {3400, 951904537}, {3500, -1809100792},
        {3600, 1893652932}, {3700, 1610992299}, {3800, 165312540}, {3900, 1950541602}, {4000, 742644614},
        {4100, 1459154416}, {4200, -1226966281}, {4300, -188852254}, {4400, 1104727378}, {4500, -2037878900},
        {4600, -485031169}, {4700, -1616402742}, {4800, 300451438}, {4900, 1009919061}, {5000, 1277211574},
        {5100, -503002447}, {5200, -370116199}, {5300, -1362598332}, {5400, 861475579}, {5500, -1809675677},
        {5600, 1472574167}, {5700, -1141110752}, {5800, 1057008215}, {5900, -2075358741}};
    return pinned;
}

// Player 0 colonises the frontier; a cruiser of player 1 bombs it until it
// is lost; player 1 then colonises it and it regenerates. Everything is
// read from the galaxy by id, so it runs on through a save.
class PlanetScenario : public PlanetWorld {
protected:
    // Runs after the fixture's constructor, so the planets exist and the general constants are
    // set.
    void SetUp() override
    {
        // Changed before the first tick, so both colonisings in the run use it.
        constants->planet.healthOnColonize = kScenarioHealthOnColonize;
        // Completes before tick 400, when the bomb order needs an enemy planet to aim at.
        Facet(frontier).BeginColonizing(0, 3.0f);
        Entity* bomber = scenario.PlaceShip(u"CapitalShipCruiser", *frontier, {7000.0f, 0.0f, 0.0f}, 1);
        scenario.Flush();
        scenario.ArmShip(*bomber);
        scenario.Flush();
        // Ids are kept because pointers to these entities would not hold across a load.
        frontierId = frontier->id;
        bomberId = bomber->id;
        // The script is called for each tick and decides from the tick number and the planet's
        // state alone, so there is nothing of its own to save.
        scenario.actions = [this](GalaxyScenario& world, int32_t tick) { Act(world, tick); };
    }

    // The bomb order goes out once, at tick 400. Player 1's attempt starts when the planet has no
    // owner, has been bombed and has no attempt under way. The bombed flag keeps player 1 out
    // during the first seconds, while player 0's attempt is pending; the last test keeps the
    // attempt from being restarted each tick.
    void Act(GalaxyScenario& world, int32_t tick)
    {
        Entity* planet = world.World().FindEntityByID(frontierId);
        IPlanet& facet = *planet->GetIPlanet();
        if (tick == 400)
            world.World().FindEntityByID(bomberId)->GetIOrder()->IssueBombOrder(planet, 0);
        // Lost to the bombing: the bomber's player takes it.
        if (Owner(planet) == -1 && facet.hasBeenBombed && facet.colonizingPlayerIndex == -1 &&
            facet.GetCanColonizeStatus(1, false) == ColonizeStatus::CanColonize)
            facet.BeginColonizing(1, 2.0f);
    }

    // Looked up anew on each call, so it is also right after a load.
    IPlanet& Frontier() { return *scenario.World().FindEntityByID(frontierId)->GetIPlanet(); }

    void RunThroughASave(bool binary)
    {
        // The run is saved and loaded at the save tick and then goes on to the same end. Its trace
        // must equal that of an unbroken run, so state lost in the save shows as a different
        // checksum afterwards.
        scenario.RunThroughSaves(kPlanetScenarioTicks, {{kPlanetScenarioSaveTick, binary}});
        EXPECT_EQ(scenario.Trace(), PlanetScenarioTrace());
        EXPECT_EQ(Owner(scenario.World().FindEntityByID(frontierId)), 1);
    }

    int32_t frontierId = -1;
    int32_t bomberId = -1;
};

TEST_F(PlanetScenario, ItsChecksumTraceIsPinned)
{
    std::vector<int32_t> owners;
    // Replaces the script from SetUp, so it has to call Act itself. The list of owners is captured
    // by reference and lives until the test ends.
    scenario.actions = [this, &owners](GalaxyScenario& world, int32_t tick) {
        Act(world, tick);
        const int32_t owner = Owner(world.World().FindEntityByID(frontierId));
        if (owners.empty() || owners.back() != owner)
            owners.push_back(owner);
    };
    scenario.RunTicks(kPlanetScenarioTicks);
    // Unowned, player 0, lost to the bombing, player 1. Repeats are left out, so a further change
    // of hands would show as an extra entry.
    EXPECT_EQ(owners, (std::vector<int32_t>{-1, 0, -1, 1}));
    EXPECT_EQ(MiscStat(1, PlayerMiscStat::PlanetsDestroyed), 1.0f);
    EXPECT_EQ(MiscStat(1, PlayerMiscStat::PlanetsAcquiredWithColonization), 1.0f);
    // Owned again by player 1 and regenerating from healthOnColonize.
    EXPECT_GT(Frontier().health, kScenarioHealthOnColonize);
    EXPECT_EQ(scenario.Trace(), PlanetScenarioTrace());
}

TEST_F(PlanetScenario, ItRunsOnThroughASaveInText)
{
    // False selects the text format and true, in the test below, the binary one; both must
    // reproduce the same trace.
    RunThroughASave(false);
}

TEST_F(PlanetScenario, ItRunsOnThroughASaveInBinary)
{
    RunThroughASave(true);
}

} // namespace
} // namespace Tarv
