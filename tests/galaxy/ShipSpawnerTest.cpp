/*
 * Checks how a budget of fleet points turns into a list of ships, and how such a list then arrives
 * at a planet. The first two tests hand small lists to ShipSpawner::ChooseShips with a
 * RandomStream of known seed and look only at what was chosen. The others build a started galaxy
 * with two players, a star and a planet, send one rebel list through World().SpawnShips, and check
 * the ships, the supply limit or the trace of a longer run. Those that expect ships raise the
 * supply cap first, because a player without free supply gets none.
 */
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/IPlayerOwned.h"
#include "facets/SpawnShips.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IOrder.h"
#include "foundation/RandomStream.h"
#include "galaxy/ShipSpawner.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using ShipCounts = std::map<std::string, int32_t>;

// Frigates cost their 8 supply slots, the cruiser (no frigate) 1.
SpawnShipsRequiredEntity SpawnRequired(const char16_t* type, int32_t minCount, int32_t maxCount)
{
    SpawnShipsRequiredEntity entity;
    entity.type = EntityDefName(type);
    entity.minCount = minCount;
    entity.maxCount = maxCount;
    return entity;
}

SpawnShipsRandomEntity SpawnRandom(const char16_t* type, int32_t weight)
{
    SpawnShipsRandomEntity entity;
    entity.type = EntityDefName(type);
    entity.weight = weight;
    return entity;
}

// Adds up the counts under each type name, so a comparison does not depend on the order of the
// entries.
ShipCounts CountChosen(const ChosenSpawnShips& chosen)
{
    ShipCounts counts;
    for (const ChosenSpawnShip& entry : chosen)
        counts[TestKit::Narrow(entry.type.View())] += entry.count;
    return counts;
}

// One row of the table. The points serve as both minimum and maximum budget and the scale
// multiplies them: 10 points at 2.4 buy the same three frigates as 24 points.
struct ChooseCase {
    const char* what;
    SpawnShips list;
    float points;
    float scale;
    ShipCounts expected;
};

SpawnShips SpawnList(std::initializer_list<SpawnShipsRequiredEntity> required,
                     std::initializer_list<SpawnShipsRandomEntity> random)
{
    SpawnShips list;
    // The order given is kept, since required entries are tried in turn against the points that
    // are left.
    for (const SpawnShipsRequiredEntity& entity : required)
        list.requiredEntities.PushBack(entity);
    for (const SpawnShipsRandomEntity& entity : random)
        list.randomEntities.PushBack(entity);
    return list;
}

TEST(ShipSpawner, ChoosesShipsWithinTheFleetPoints)
{
    GalaxyScenario scenario;
    // A stream seeded with 0 always draws 0: the budget is the minimum,
    // the required counts their minimum, and the first random type wins.
    const ChooseCase cases[] = {
        {"three required fit", SpawnList({SpawnRequired(u"FrigateLancer", 3, 3)}, {}), 24.0f, 1.0f,
         {{"FrigateLancer", 3}}},
        {"points run out, next required still tried",
         SpawnList({SpawnRequired(u"FrigateLancer", 3, 3), SpawnRequired(u"CapitalShipCruiser", 1, 1)}, {}), 20.0f,
         1.0f, {{"FrigateLancer", 2}, {"CapitalShipCruiser", 1}}},
        {"a cost using up the points", SpawnList({SpawnRequired(u"FrigateLancer", 2, 2)}, {}), 16.0f, 1.0f,
         {{"FrigateLancer", 2}}},
        {"scaled budget", SpawnList({SpawnRequired(u"FrigateLancer", 3, 3)}, {}), 10.0f, 2.4f,
         {{"FrigateLancer", 3}}},
        {"random draws stop at the first misfit",
         SpawnList({}, {SpawnRandom(u"FrigateLancer", 1), SpawnRandom(u"CapitalShipCruiser", 1)}), 12.0f, 1.0f,
         {{"FrigateLancer", 1}}},
        {"all weights 0 choose nothing",
         SpawnList({}, {SpawnRandom(u"FrigateLancer", 0), SpawnRandom(u"CapitalShipCruiser", 0)}), 12.0f, 1.0f, {}},
        {"required and random of one type share an entry",
         SpawnList({SpawnRequired(u"CapitalShipCruiser", 1, 1)}, {SpawnRandom(u"CapitalShipCruiser", 1)}), 3.0f,
         1.0f, {{"CapitalShipCruiser", 3}}},
        {"an unknown type costs 1", SpawnList({SpawnRequired(u"NoSuchShip", 2, 2)}, {}), 1.0f, 1.0f,
         {{"NoSuchShip", 1}}},
    };
    for (const ChooseCase& c : cases) {
        RandomStream zero(0);
        ChosenSpawnShips chosen;
        // With 20 points two frigates take 16, the third does not fit, and the cruiser still gets
        // 1 of the remaining 4. The random case with 12 points differs: after one frigate 4 are
        // left, the next draw is a frigate again, and drawing ends although a cruiser would fit.
        ShipSpawner::ChooseShips(c.list, zero, c.points, c.points, c.scale, chosen);
        EXPECT_EQ(CountChosen(chosen), c.expected) << c.what;
    }
}

TEST(ShipSpawner, RequiredCountIsDrawnWithinItsRange)
{
    GalaxyScenario scenario;
    const SpawnShips list = SpawnList({SpawnRequired(u"CapitalShipCruiser", 2, 4)}, {});
    // One stream serves all 200 rounds. Seeded anew inside the loop, it would draw the same count
    // each time.
    RandomStream random(11);
    ShipCounts seen;
    for (int32_t i = 0; i < 200; ++i) {
        ChosenSpawnShips chosen;
        // Four cruisers cost 4 of the 100 points, so the budget never cuts the drawn count.
        ShipSpawner::ChooseShips(list, random, 100.0f, 100.0f, 1.0f, chosen);
        // An ASSERT, because the next line reads the first entry.
        ASSERT_EQ(chosen.Count(), 1);
        const int32_t count = chosen[0].count;
        ASSERT_GE(count, 2);
        ASSERT_LE(count, 4);
        ++seen[std::to_string(count)];
    }
    EXPECT_EQ(seen.size(), 3u) << "every count of the range is drawn";
}

// Pointers into the scenario's galaxy, usable only while that scenario lives.
struct SpawnWorld {
    Entity* star = nullptr;
    Entity* planet = nullptr;
};

SpawnWorld BuildSpawnWorld(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    SpawnWorld world;
    world.star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    world.planet = scenario.PlacePlanet(u"PlanetTerran", *world.star, {150000.0f, 0.0f, 0.0f});
    scenario.Flush();
    scenario.World().Start();
    return world;
}

// Minimum and maximum are equal, so the budget does not hang on a draw. The cruiser and two
// frigates come to 17 of 18 points; five frigates are asked for so that the points, not the list,
// end the choice.
SpawnShipsWithInternalFleetPoints RebelList()
{
    SpawnShipsWithInternalFleetPoints list;
    list.minFleetPoints = list.maxFleetPoints = 18.0f;
    list.requiredEntities.PushBack(SpawnRequired(u"CapitalShipCruiser", 1, 1));
    list.requiredEntities.PushBack(SpawnRequired(u"FrigateLancer", 5, 5));
    return list;
}

TEST(ShipSpawner, SpawnedGroupArrivesFacingThePlanet)
{
    GalaxyScenario scenario;
    const SpawnWorld world = BuildSpawnWorld(scenario);
    PlayerFacet& player = scenario.PlayerAt(1);
    // Room for the whole group, so that only its fleet points limit it.
    player.economy.shipSlots.maxSupplySlots = 100.0f;
    // New entities take their ids from here on, which lets the loop below find the arrivals
    // without a list of them.
    const int32_t before = scenario.World().NextEntityID();
    // Rebels arrive as the research's rebellion sends them: spawn mode 2,
    // 10 s of hyperspace travel at the race's 2000 a second.
    scenario.World().SpawnShips(RebelList(), 2, 1, *world.planet, 1.0f, 10.0f);
    scenario.Flush();

    EntityList ships;
    for (int32_t id = before; id < scenario.World().NextEntityID(); ++id) {
        Entity* entity = scenario.World().FindEntityByID(id);
        if (entity && entity->GetIOrder())
            ships.PushBack(entity);
    }
    // One cruiser and two frigates: the third frigate would pass 18 points.
    ASSERT_EQ(ships.Count(), 3);
    const GalaxyPosition& planetAt = EntityPosition(*world.planet);
    const Entity* leader = ships.Front();
    EXPECT_NEAR(Vector3Length(EntityPosition(*leader).GetOffsetTo(planetAt)), 20000.0f, 1.0f);
    // Unlike the length above, the direction depends on which position is asked: swapped, the dot
    // product below would be -1.
    const Vector3 towardPlanet = NormalizedVector3(planetAt.GetOffsetTo(EntityPosition(*leader)));
    // Both vectors have length 1, so 1 means parallel; the tolerance allows a bit less than one
    // degree.
    EXPECT_NEAR(Dot(EntityForwardAxis(*leader), towardPlanet), 1.0f, 1e-4f);
    for (Entity* ship : ships) {
        EXPECT_EQ(ship->GetIPlayerOwned()->GetPlayerIndex(), 1);
        EXPECT_EQ(ship->GetIChild()->GetParent(), world.planet);
        EXPECT_EQ(ship->GetIHyperspace()->spawnType, 2);
        // No tick has run since the spawn, so the order to leave the gravity well is given by the
        // spawn itself.
        EXPECT_EQ(ship->GetIOrder()->GetCurrentOrderKind(), OrderKind::kExitGravityWell);
    }
}

TEST(ShipSpawner, NormalPlayerWithoutFreeSupplySpawnsNothing)
{
    GalaxyScenario scenario;
    const SpawnWorld world = BuildSpawnWorld(scenario);
    PlayerFacet& player = scenario.PlayerAt(1);
    // All 16 slots are in use, which leaves 0 free.
    player.economy.shipSlots.maxSupplySlots = 16.0f;
    player.economy.shipSlots.supplySlotsUsedByFrigates.value = 16.0f;
    const int32_t before = scenario.World().NextEntityID();
    scenario.World().SpawnShips(RebelList(), 2, 1, *world.planet, 1.0f, 10.0f);
    // An unchanged next id shows that no entity was created at all, not even one removed again.
    EXPECT_EQ(scenario.World().NextEntityID(), before);
    // No player at the index: nothing either.
    scenario.World().SpawnShips(RebelList(), 2, 9, *world.planet, 1.0f, 10.0f);
    EXPECT_EQ(scenario.World().NextEntityID(), before);
}

// A rebellion of player 1 arrives at tick 10 and flies out of the gravity
// well; its trace is pinned and goes on alike through a save.
constexpr int32_t kRebellionTicks = 1000;
// Must stay after tick 10: the action set by ArriveRebels holds a pointer to the planet of the
// galaxy as first built, and uses it only at that tick.
constexpr int32_t kRebellionSaveTick = 500;

void ArriveRebels(GalaxyScenario& scenario)
{
    const SpawnWorld world = BuildSpawnWorld(scenario);
    Entity* planet = world.planet;
    // The player's supply cap follows its research each second; the rebels
    // get room for themselves in the tick they arrive.
    scenario.actions = [planet](GalaxyScenario& run, int32_t tick) {
        if (tick != 10)
            return;
        run.PlayerAt(1).economy.shipSlots.maxSupplySlots = 100.0f;
        run.World().SpawnShips(RebelList(), 2, 1, *planet, 1.0f, 1.0f);
    };
}

TEST(ShipSpawner, ArrivingRebelsArePinnedThroughASave)
{
    GalaxyScenario whole;
    ArriveRebels(whole);
    whole.RunTicks(kRebellionTicks);
    EXPECT_EQ(whole.PlayerAt(1).entities.ownedCapitalShips.Count(), 1);
    EXPECT_EQ(whole.PlayerAt(1).entities.ownedFrigates.Count(), 2);
    // The whole trace folded into one number. A change to the simulation that alters the trace
    // moves it, while the comparison with the reloaded run below needs no pinned value.
    EXPECT_EQ(TestKit::FoldTrace(whole.Trace()), 746098498);
    // Reloaded in each encoding in turn, in one run.
    GalaxyScenario scenario;
    ArriveRebels(scenario);
    scenario.RunThroughSaves(kRebellionTicks, TestKit::SavePointsAt({kRebellionSaveTick}));
    EXPECT_EQ(scenario.Trace(), whole.Trace());
}

} // namespace
} // namespace Tarv
