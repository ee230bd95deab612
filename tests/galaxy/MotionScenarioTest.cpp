// Ships flying in a real galaxy. A capital ship at rest at a planet is
// ordered to a point of the planet's well: it turns toward it while it
// gathers speed, cruises at its top speed of 350 units a second, brakes
// from 1.5 v^2 / a = 3062.5 units out and stops within a quarter of its
// radius (420 / 4 = 105 units) of the point. Its place and heading every 10
// ticks are pinned, as is the galaxy's checksum every 100, and the same
// come out of every build and through a save and load mid-flight. Two ships
// crossing paths swerve and never overlap.
#include "entity/model/Entity.h"
#include "facets/movement/Collision.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/presentation/IRender.h"
#include "foundation/math/SameBits.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kPlanetOffset{30000.0f, 0.0f, 0.0f};
const Vector3 kShipOffset{5000.0f, 0.0f, 0.0f};
// The point, from the planet.
const Vector3 kPointOffset{-4000.0f, 0.0f, 9000.0f};
constexpr int32_t kFlightTicks = 5000;

struct Flight {
    Entity* planet = nullptr;
    Entity* ship = nullptr;
};

// A star, a planet 30000 units from it, a cruiser 5000 units from the
// planet, ordered at tick 0 to the point.
Flight BuildFlight(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    Entity* star = scenario.PlaceStar(u"StarYellow", kStarPlace);
    Flight flight;
    flight.planet = scenario.PlacePlanet(u"PlanetTerran", *star, kPlanetOffset);
    flight.ship = scenario.PlaceShip(u"CapitalShipCruiser", *flight.planet, kShipOffset, 0);
    scenario.Flush();
    scenario.World().Start();
    flight.ship->GetIOrder()->IssueMoveArbitraryOrder(flight.planet, kPointOffset, IOrder::kReplaceAndLeaveFormation);
    return flight;
}

// The ship's basis every 10 ticks, folded in order.
class TrajectoryRecorder {
public:
    void Record(const Entity& ship, int32_t tick)
    {
        if (tick % 10 != 0)
            return;
        fold_ = fold_ * 31u + static_cast<uint32_t>(ship.GetISpatial()->GetBasis().ComputeCheckSum());
        ++samples_;
    }
    int32_t Fold() const { return static_cast<int32_t>(fold_); }
    int32_t Samples() const { return samples_; }

private:
    uint32_t fold_ = 0;
    int32_t samples_ = 0;
};

struct FlightResult {
    int32_t fold = 0;
    int32_t arrivalTick = -1;
    GalaxyPosition end;
    std::vector<TracePoint> trace;
};

// Runs the flight through the saves given (none: straight through),
// recording at the start of each tick what the last left; the ship is
// found anew after each load.
FlightResult Fly(GalaxyScenario& scenario, Entity* ship, TrajectoryRecorder& recorder,
                 const std::vector<TestKit::SavePoint>& saves = {})
{
    const int32_t shipId = ship->id;
    scenario.afterLoad = [&scenario, &ship, shipId] { ship = scenario.World().FindEntityByID(shipId); };
    FlightResult result;
    scenario.actions = [&](GalaxyScenario&, int32_t tick) {
        recorder.Record(*ship, tick);
        if (result.arrivalTick < 0 && ship->GetIMove()->IsEmpty())
            result.arrivalTick = tick;
    };
    scenario.RunThroughSaves(kFlightTicks, saves,
                             {.afterLoad = [&ship](const TestKit::SavePoint&) { ASSERT_NE(ship, nullptr); }});
    scenario.afterLoad = nullptr;
    scenario.actions = nullptr;
    if (!ship)
        return result;
    result.fold = recorder.Fold();
    result.end = ship->GetISpatial()->GetBasis().position;
    result.trace = scenario.Trace();
    return result;
}

FlightResult FlyWhole(const std::vector<TestKit::SavePoint>& saves = {})
{
    GalaxyScenario scenario;
    const Flight flight = BuildFlight(scenario);
    TrajectoryRecorder recorder;
    return Fly(scenario, flight.ship, recorder, saves);
}

// Every point, for pinning anew.
std::string Listed(const std::vector<TracePoint>& trace)
{
    std::ostringstream text;
    for (const TracePoint& point : trace)
        text << "{" << point.tick << ", " << point.checksum << "}, ";
    return text.str();
}

float DistanceToPoint(const Flight& flight)
{
    const GalaxyPosition point = flight.planet->GetISpatial()->GetBasis().position.Offset(kPointOffset);
    return Vector3Length(point.GetOffsetTo(flight.ship->GetISpatial()->GetBasis().position));
}

// The same in every build: Debug and optimised, gcc and clang.
TEST(ShipFlight, TrajectoryIsPinnedAndEndsAtRestWithinTheTolerance)
{
    GalaxyScenario scenario;
    const Flight flight = BuildFlight(scenario);
    TrajectoryRecorder recorder;
    const FlightResult result = Fly(scenario, flight.ship, recorder);
    EXPECT_EQ(recorder.Samples(), kFlightTicks / 10);

    EXPECT_LT(DistanceToPoint(flight), 105.0f);
    EXPECT_EQ(Vector3Length(flight.ship->GetIRigidBody()->LinearVelocity()), 0.0f);
    EXPECT_TRUE(flight.ship->GetIShipPhysics()->GetPhysicsState().IsDone());

    const std::vector<TracePoint> pinned = {
        {0, 305406807}, {100, 792433076}, {200, -277724817}, {300, -1635130785}, {400, 725735811},
        {500, -615143408}, {600, -124553188}, {700, 616621422}, {800, 1426763923}, {900, -631135010},
        {1000, 1762467628}, {1100, -2079790142}, {1200, 534349116}, {1300, -1569545093}, {1400, -205517988},
        {1500, -1011151816}, {1600, 1592356267}, {1700, -158349886}, {1800, -85143641}, {1900, 654699694},
        {2000, 1869190719}, {2100, -6067741}, {2200, -1891090259}, {2300, 907651376}, {2400, 28716511},
        {2500, -318747873}, {2600, -1596760862}, {2700, 1410366389}, {2800, -63953709}, {2900, -1590501486},
        {3000, -1929345065}, {3100, -2058426238}, {3200, 551810907}, {3300, -1337968507}, {3400, 1388876355},
        {3500, 1109997755}, {3600, -558783385}, {3700, -439664755}, {3800, -489773502}, {3900, 479984578},
        {4000, -162457160}, {4100, 2102996033}, {4200, -1272910182}, {4300, 1253305775}, {4400, -1548492725},
        {4500, 210193226}, {4600, -1766997903}, {4700, -121580442}, {4800, -739535607}, {4900, 711951590}};
    EXPECT_EQ(result.trace, pinned) << Listed(result.trace);
    EXPECT_EQ(result.fold, -727752306);
    // 45.5 s: at its top speed from about 7 s, braking from about 30 s; the
    // queue is found empty at the ship's next turn in the order updates.
    EXPECT_EQ(result.arrivalTick, 4551);
    EXPECT_EQ(result.end.local.x, 76058.8672f);
    EXPECT_EQ(result.end.local.z, 58946.8945f);
}

// Two cruisers cross at right angles at the same speed and would meet
// where their ways cross: the one that sees the other ahead swerves (a
// detour segment leads its queue) and both reach their points. The hulls
// never pass through each other: every collision pass pushes them apart
// along the line of their centres by the depth it measured, so while one
// presses on the other between passes a few units of its 760-unit hull are
// all that ever overlap.
TEST(ShipFlight, CrossingShipsSwerveAndDoNotPassThroughEachOther)
{
    GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(2);
    Entity* star = scenario.PlaceStar(u"StarYellow", kStarPlace);
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, kPlanetOffset);
    Entity* a = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {8000.0f, 0.0f, -6000.0f}, 0);
    Entity* b = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {14000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    scenario.World().Start();
    const Vector3 aPoint{8000.0f, 0.0f, 6000.0f};
    const Vector3 bPoint{2000.0f, 0.0f, 0.0f};
    a->GetIOrder()->IssueMoveArbitraryOrder(planet, aPoint, IOrder::kReplaceAndLeaveFormation);
    b->GetIOrder()->IssueMoveArbitraryOrder(planet, bPoint, IOrder::kReplaceAndLeaveFormation);
    int32_t detourTicks = 0;
    float deepest = 0.0f;
    scenario.actions = [&](GalaxyScenario&, int32_t tick) {
        if (a->GetIMove()->IsFrontAvoidCollision() || b->GetIMove()->IsFrontAvoidCollision())
            ++detourTicks;
        // Just after each collision pass.
        Vector3 correction;
        float depth = 0.0f;
        if (tick % 10 == 1 && IntersectMeshBoxes(*a, *b, correction, depth))
            deepest = std::max(deepest, depth);
    };
    scenario.RunTicks(6000);
    EXPECT_GT(detourTicks, 0);
    EXPECT_LT(deepest, 10.0f);
    const GalaxyPosition& centre = planet->GetISpatial()->GetBasis().position;
    for (const auto& [ship, point] : {std::pair{a, aPoint}, std::pair{b, bPoint}}) {
        EXPECT_TRUE(ship->GetIMove()->IsEmpty());
        EXPECT_LT(Vector3Length(centre.Offset(point).GetOffsetTo(ship->GetISpatial()->GetBasis().position)), 105.0f);
    }
}

TEST(ShipFlight, SavedMidFlightAndLoadedFliesOnTheSameTrajectory)
{
    const FlightResult whole = FlyWhole();
    // Reloaded in each encoding in turn, in one run.
    const FlightResult rest = FlyWhole(TestKit::SavePointsAt({1234}));
    EXPECT_EQ(rest.trace, whole.trace);
    EXPECT_EQ(rest.fold, whole.fold);
    EXPECT_EQ(rest.arrivalTick, whole.arrivalTick);
    EXPECT_EQ(rest.end, whole.end);
}

// The render bases keep each member's basis where it lies: every update
// takes the live basis the tick began with, for the ship that flies, one at
// rest that takes a leaving ship's place in the walk, and the planet.
TEST(ShipFlight, RenderBasesTakeEachMembersLiveBasis)
{
    GalaxyScenario scenario;
    const Flight flight = BuildFlight(scenario);
    Entity* leaving = scenario.PlaceShip(u"CapitalShipCruiser", *flight.planet, -kShipOffset, 0);
    Entity* resting = scenario.PlaceShip(u"CapitalShipCruiser", *flight.planet, {0.0f, 0.0f, 5000.0f}, 1);
    scenario.Flush();
    const std::vector<Entity*> watched{flight.ship, resting, flight.planet};
    std::vector<int32_t> updates(watched.size(), 0);
    const GalaxyPosition start = flight.ship->GetISpatial()->GetBasis().position;
    for (int32_t tick = 0; tick < 400; ++tick) {
        if (tick == 150)
            scenario.World().QueueEntityRemoval(leaving);
        std::vector<GalaxyBasis> before;
        std::vector<int32_t> stamps;
        for (const Entity* entity : watched) {
            before.push_back(entity->GetISpatial()->GetBasis());
            stamps.push_back(entity->GetIRender()->UpdateStamp());
        }
        scenario.RunTicks(1);
        for (size_t i = 0; i < watched.size(); ++i) {
            const IRender& render = *watched[i]->GetIRender();
            if (render.UpdateStamp() == stamps[i])
                continue;
            ++updates[i];
            const GalaxyBasis& taken = render.CurrentBasis();
            EXPECT_TRUE(SameBits(taken.orientation, before[i].orientation)) << i << " at " << tick;
            EXPECT_TRUE(SameBits(taken.position.local, before[i].position.local)) << i << " at " << tick;
            EXPECT_TRUE(taken.position.SameSector(before[i].position)) << i << " at " << tick;
        }
    }
    EXPECT_EQ(updates, (std::vector<int32_t>{39, 39, 7}));
    EXPECT_GT(Vector3Length(start.GetOffsetTo(flight.ship->GetISpatial()->GetBasis().position)), 400.0f);
}

} // namespace
} // namespace Tarv
