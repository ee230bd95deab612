// A cruiser at planet P1 of star S1 is ordered to a point 5000 units from
// planet P3 of star S2: P1 - S1 - S2 - P3 are joined by phase lanes and
// player 0 has explored all but P3. The path finder gives the route S1, S2,
// P3; for each leg the ship leaves the gravity well (swerving round P1,
// which stands between it and its way out), turns toward the jump, charges
// for its race's 10 s plus a random second either way, jumps (2000 units a
// second in a system, 6000 between stars) and arrives at the edge of the
// next well; at P3 it flies in to the point and stops. Arriving, it shows
// P3 to its player, who hears of the new planet once.
//
// The galaxy's checksum trace and the ship's way are pinned; a run saved
// while the ship charges, or while it is in hyperspace between the stars,
// and loaded into a fresh galaxy goes on exactly as the run that never
// stopped.
#include "entity/model/Entity.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/HyperspaceGeometry.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IOrder.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kPoint{0.0f, 0.0f, 5000.0f};
constexpr int32_t kJourneyTicks = 34500;
// The journey's pinned outcome. The jumps begin at 75.5 s, 137.4 s and
// 237.8 s, and the ship is at the point at 343.5 s: its queue moves on at
// its turn in the order updates, every 0.5 s, so each leg ends on one of
// them.
const std::vector<int32_t> kJourneyJumpTicks = {7551, 13741, 23781};
constexpr int32_t kJourneyArrivalTick = 34351;
constexpr int32_t kJourneyTrace = 1883724682;

struct Journey {
    Entity* s1 = nullptr;
    Entity* s2 = nullptr;
    Entity* p1 = nullptr;
    Entity* p3 = nullptr;
    Entity* ship = nullptr;
};

Journey BuildJourney(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    Journey j;
    const TestKit::StarChain chain = scenario.PlaceStarChain(kOrigin, 2);
    j.s1 = chain.stars[0];
    j.s2 = chain.stars[1];
    j.p1 = chain.first;
    j.p3 = chain.last;
    j.ship = scenario.PlaceShip(u"CapitalShipCruiser", *j.p1, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    for (Entity* body : {j.s1, j.s2, j.p1})
        body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
    scenario.World().Start();
    j.ship->GetIOrder()->IssueMoveArbitraryOrder(j.p3, kPoint, IOrder::kReplaceAndLeaveFormation);
    return j;
}

// What the ship does, noted as it changes: each jump's destination as it
// begins, and how far the ship then is from the body it leaves.
struct Log {
    std::vector<int32_t> jumpTargets;
    std::vector<int32_t> jumpTicks;
    std::vector<float> marginsOutsideTheWell;
    int32_t arrivalTick = -1;
    int32_t lastState = 0;
};

void Watch(GalaxyScenario& scenario, const Journey& j, Log& log)
{
    // By id: a load makes the entities anew.
    scenario.actions = [shipId = j.ship->id, &log](GalaxyScenario& s, int32_t tick) {
        Entity* ship = s.World().FindEntityByID(shipId);
        const int32_t state = ship->GetIHyperspace()->state;
        if (state == IHyperspace::kHyperspace && log.lastState == IHyperspace::kCharging) {
            const MoveSegment* jump = ship->GetIMove()->GetFrontSegment();
            log.jumpTargets.push_back(jump->hyperspaceTarget->id);
            log.jumpTicks.push_back(tick);
            const Entity& from = *jump->hyperspaceSource;
            // The ship's surface reaches the exit sphere.
            log.marginsOutsideTheWell.push_back(
                Vector3Length(ship->GetISpatial()->GetBasis().position.GetOffsetTo(
                    from.GetISpatial()->GetBasis().position)) +
                ship->GetISpatial()->GetRadius() - GetHyperspaceExitRadiusForMover(from, *ship));
        }
        log.lastState = state;
        if (log.arrivalTick < 0 && ship->GetIMove()->IsEmpty())
            log.arrivalTick = tick;
    };
}

TEST(ShipJourney, ExitsEachWellJumpsThreeTimesAndStopsAtThePoint)
{
    GalaxyScenario scenario;
    const Journey j = BuildJourney(scenario);
    TestKit::RecordedGameEvents posted;
    Log log;
    Watch(scenario, j, log);
    scenario.RunTicks(kJourneyTicks);

    EXPECT_EQ(log.jumpTargets, (std::vector<int32_t>{j.s1->id, j.s2->id, j.p3->id}));
    for (const float margin : log.marginsOutsideTheWell)
        EXPECT_GE(margin, 0.0f);
    EXPECT_EQ(j.ship->GetIChild()->GetParent(), j.p3);
    EXPECT_GT(log.arrivalTick, 0);
    EXPECT_TRUE(j.ship->GetIMove()->IsEmpty());
    const GalaxyPosition point = j.p3->GetISpatial()->GetBasis().position.Offset(kPoint);
    EXPECT_LT(Vector3Length(point.GetOffsetTo(j.ship->GetISpatial()->GetBasis().position)), 105.0f);
    EXPECT_TRUE(scenario.World().Orbits().ShipsInHyperspace().IsEmpty());

    // The local player hears of its ship's arrival after each jump; shown
    // P3, it hears of the new planet once (the bodies it knew already post
    // nothing).
    EXPECT_TRUE(j.p3->GetIOrbitBody()->Knowledge().IsExploredBy(0));
    std::vector<std::pair<GameEventType, Entity*>> heard;
    for (const GameEvent& event : posted.events)
        heard.emplace_back(event.type, event.focusEntity);
    EXPECT_EQ(heard, (std::vector<std::pair<GameEventType, Entity*>>{
                         {GameEventType::PlayerFleetArrived, j.s1},
                         {GameEventType::PlayerFleetArrived, j.s2},
                         {GameEventType::PlayerFleetArrived, j.p3},
                         {GameEventType::NewPlanetDiscovered, j.p3}}));
    EXPECT_EQ(scenario.PlayerAt(0).stats.playerMiscStats[PlayerMiscStat::PlanetsExplored], 1);
    EXPECT_TRUE(scenario.PlayerAt(0).entities.hasTravelledStarLane);

    EXPECT_EQ(log.jumpTicks, kJourneyJumpTicks);
    EXPECT_EQ(log.arrivalTick, kJourneyArrivalTick);
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kJourneyTrace);
}

// Where the game's notices place the ship: while it charges at the body it
// leaves, between the bodies at the one it is bound for.
TEST(ShipJourney, BetweenOrbitBodiesTheShipCountsAtItsDestination)
{
    GalaxyScenario scenario;
    const Journey j = BuildJourney(scenario);
    scenario.RunTicks(7000);
    ASSERT_EQ(j.ship->GetIHyperspace()->state, IHyperspace::kCharging);
    EXPECT_EQ(GetOrbitBodyOrDestination(j.ship), j.p1);
    scenario.RunTicks(1000);
    ASSERT_EQ(j.ship->GetIHyperspace()->state, IHyperspace::kHyperspace);
    EXPECT_EQ(GetEntityOrbitBody(j.ship), nullptr);
    EXPECT_EQ(GetOrbitBodyOrDestination(j.ship), j.s1);
    // An orbit body is at itself.
    EXPECT_EQ(GetOrbitBodyOrDestination(j.p3), j.p3);
    EXPECT_EQ(GetOrbitBodyOrDestination(nullptr), nullptr);
}

TEST(ShipJourney, SavedWhileChargingOrInHyperspaceGoesOnTheSameWay)
{
    // Charging at P1; in hyperspace between the stars. One run, reloaded at
    // each point in each encoding in turn, held to the straight run's pins.
    GalaxyScenario scenario;
    const Journey j = BuildJourney(scenario);
    Log log;
    Watch(scenario, j, log);
    scenario.RunThroughSaves(kJourneyTicks, TestKit::SavePointsAt({7000, 17000}));
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kJourneyTrace);
    EXPECT_EQ(log.jumpTicks, kJourneyJumpTicks);
    EXPECT_EQ(log.arrivalTick, kJourneyArrivalTick);
}

} // namespace
} // namespace Tarv
