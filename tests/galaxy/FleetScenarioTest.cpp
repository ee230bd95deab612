// A fleet of nine ships of player 0 (a cruiser, which leads, and eight
// lancers) at planet P1 of star S1 is ordered to a point 5000 units from
// planet P3 of star S3: P1 - S1 - S2 - S3 - P3 are joined by phase lanes.
// Each ship is sent to the point plus its own slot in the fleet's
// formation. At every body the ships leave the well at their slots beside
// the leader's jump-off point, turn toward the jump and wait there until
// nine tenths of the formation's slots face the exit; only then does each
// charge its jump (the race's 10 s plus its own random second either way),
// so the fleet leaves each body within seconds and arrives together,
// where each comes out at its slot beside the leader's arrival point. The
// player explores S2, S3 and P3 on the way.
//
// The checksum trace is pinned; a run saved while the fleet is in
// hyperspace between S2 and S3 and loaded into a fresh galaxy arrives on
// the same tick with the same trace.
#include "entity/model/Entity.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kVoyageOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kVoyagePoint{0.0f, 0.0f, 5000.0f};
constexpr int32_t kVoyageShips = 9;
constexpr int32_t kVoyageTicks = 80000;
// The whole voyage's pinned outcome: the fleet at rest at P3 at 775.6 s,
// the fold of its checksum trace, and the tick of the save between S2 and
// S3 (100 ticks after the last ship entered hyperspace on the third leg).
constexpr int32_t kVoyageArrivalTick = 77557;
constexpr int32_t kVoyageTrace = 1425810954;
constexpr int32_t kVoyageSaveTick = 55531;

struct Voyage {
    Entity* s1 = nullptr;
    Entity* s2 = nullptr;
    Entity* s3 = nullptr;
    Entity* p1 = nullptr;
    Entity* p3 = nullptr;
    std::vector<int32_t> shipIds;
    int32_t fleetId = -1;
};

Voyage BuildVoyage(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    Voyage v;
    const TestKit::StarChain chain = scenario.PlaceStarChain(kVoyageOrigin, 3);
    v.s1 = chain.stars[0];
    v.s2 = chain.stars[1];
    v.s3 = chain.stars[2];
    v.p1 = chain.first;
    v.p3 = chain.last;
    EntityList ships;
    ships.PushBack(scenario.PlaceShip(u"CapitalShipCruiser", *v.p1, {3000.0f, 0.0f, 0.0f}, 0));
    for (int32_t i = 0; i < kVoyageShips - 1; ++i) {
        const float x = 3000.0f + 400.0f * static_cast<float>(i % 4) - 600.0f;
        const float z = -1500.0f - 400.0f * static_cast<float>(i / 4);
        ships.PushBack(scenario.PlaceShip(u"FrigateLancer", *v.p1, {x, 0.0f, z}, 0));
    }
    scenario.Flush();
    for (Entity* body : {v.s1, v.s2, v.s3, v.p1})
        body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
    for (Entity* ship : ships)
        v.shipIds.push_back(ship->id);
    Entity* fleet = CreateFleet(ships);
    v.fleetId = fleet ? fleet->id : -1;
    scenario.Flush();
    scenario.World().Start();
    for (Entity* ship : ships)
        ship->GetIOrder()->IssueMoveArbitraryOrder(v.p3, kVoyagePoint, IOrder::kReplace);
    return v;
}

// Per ship: the ticks at which it began to charge and at which it entered
// hyperspace; and the tick at which every queue was empty.
struct VoyageLog {
    std::map<int32_t, std::vector<int32_t>> chargeTicks;
    std::map<int32_t, std::vector<int32_t>> jumpTicks;
    std::map<int32_t, int32_t> lastState;
    int32_t arrivalTick = -1;
    // Whether the formation was ready each time a ship began to charge.
    bool alwaysReadyWhenCharging = true;
};

void WatchVoyage(GalaxyScenario& scenario, const Voyage& v, VoyageLog& log)
{
    scenario.actions = [&v, &log](GalaxyScenario& s, int32_t tick) {
        bool allEmpty = true;
        for (const int32_t id : v.shipIds) {
            Entity* ship = s.World().FindEntityByID(id);
            const int32_t state = ship->GetIHyperspace()->state;
            const int32_t last = log.lastState[id];
            if (state == IHyperspace::kCharging && last == IHyperspace::kNone) {
                log.chargeTicks[id].push_back(tick);
                const IFormation* formation = GetMemberFormation(*ship);
                if (!formation || !IsFormationReady(*ship, *formation))
                    log.alwaysReadyWhenCharging = false;
            }
            if (state == IHyperspace::kHyperspace && last == IHyperspace::kCharging)
                log.jumpTicks[id].push_back(tick);
            log.lastState[id] = state;
            allEmpty = allEmpty && ship->GetIMove()->IsEmpty() &&
                       ship->GetIOrder()->GetCurrentOrderKind() == OrderKind::kNone;
        }
        if (log.arrivalTick < 0 && allEmpty && tick > 0)
            log.arrivalTick = tick;
    };
}

// The voyage's galaxy, watched from its start.
struct VoyageGame {
    VoyageGame() : voyage(BuildVoyage(scenario)) { WatchVoyage(scenario, voyage, log); }

    GalaxyScenario scenario;
    Voyage voyage;
    VoyageLog log;
};

// Where a ship of the fleet is at the voyage's end.
struct ShipAtEnd {
    int32_t id = -1;
    bool atP3 = false;
    bool inFleet = false;
    float fromSlot = 0.0f;
    float radius = 0.0f;
};

// The voyage straight through and through its save, which share their
// first kVoyageSaveTick ticks: played once a process, whichever test asks
// first. The straight run is saved in text at the save tick (a save
// changes nothing of the galaxy, or the straight run would leave its pin),
// and a fresh galaxy goes on from that save through the binary encoding.
struct PlayedVoyages {
    // At the start.
    bool ledByTheCruiser = false;
    bool cruiserHasFormation = false;
    // At the save tick.
    bool allInHyperspaceAtSave = false;
    // At the straight run's end.
    VoyageLog log;
    std::vector<TracePoint> trace;
    int32_t formationShips = -1;
    std::vector<ShipAtEnd> ships;
    float leaderFromPoint = 0.0f;
    // S2, S3 and P3 explored by player 0; S2 by player 1.
    std::vector<bool> explored;
    bool s2ExploredByPlayer1 = true;
    // The run through the save's.
    std::vector<TracePoint> throughSave;
    int32_t throughSaveArrivalTick = -1;
};

void RecordTheStart(VoyageGame& game, PlayedVoyages& played)
{
    const Voyage& v = game.voyage;
    Entity* fleet = game.scenario.World().FindEntityByID(v.fleetId);
    Entity* leader = game.scenario.World().FindEntityByID(v.shipIds[0]);
    played.ledByTheCruiser = fleet && fleet->GetIFleet()->GetLeader() == leader;
    played.cruiserHasFormation = GetMemberFormation(*leader) != nullptr;
}

void RecordTheEnd(VoyageGame& game, PlayedVoyages& played)
{
    const Voyage& v = game.voyage;
    Galaxy& galaxy = game.scenario.World();
    Entity* fleet = galaxy.FindEntityByID(v.fleetId);
    Entity* leader = galaxy.FindEntityByID(v.shipIds[0]);
    played.log = game.log;
    played.trace = game.scenario.Trace();
    const IFormation* formation = GetMemberFormation(*leader);
    played.formationShips = formation ? formation->Ships().Count() : -1;
    for (const int32_t id : v.shipIds) {
        Entity* ship = galaxy.FindEntityByID(id);
        played.ships.push_back(
            {id, GetEntityOrbitBody(ship) == v.p3, ship->GetIFleetMember()->GetFleet() == fleet,
             Vector3Length(
                 ship->GetIOrder()->GetPreAutoActionPosition().GetOffsetTo(ship->GetISpatial()->GetBasis().position)),
             ship->GetISpatial()->GetRadius()});
    }
    const GalaxyPosition point = v.p3->GetISpatial()->GetBasis().position.Offset(kVoyagePoint);
    played.leaderFromPoint = Vector3Length(point.GetOffsetTo(leader->GetISpatial()->GetBasis().position));
    for (Entity* body : {v.s2, v.s3, v.p3})
        played.explored.push_back(body->GetIOrbitBody()->Knowledge().IsExploredBy(0));
    played.s2ExploredByPlayer1 = v.s2->GetIOrbitBody()->Knowledge().IsExploredBy(1);
}

const PlayedVoyages& TheVoyagesPlayed()
{
    static const PlayedVoyages played = [] {
        PlayedVoyages voyages;
        std::string saved;
        VoyageLog logAtSave;
        {
            VoyageGame game;
            RecordTheStart(game, voyages);
            game.scenario.RunTicks(kVoyageSaveTick);
            voyages.allInHyperspaceAtSave = true;
            for (const int32_t id : game.voyage.shipIds)
                voyages.allInHyperspaceAtSave = voyages.allInHyperspaceAtSave &&
                    game.scenario.World().FindEntityByID(id)->GetIHyperspace()->state == IHyperspace::kHyperspace;
            saved = game.scenario.Save(false);
            logAtSave = game.log;
            game.scenario.RunTicks(kVoyageTicks - kVoyageSaveTick);
            RecordTheEnd(game, voyages);
        }
        VoyageGame resumed;
        resumed.log = logAtSave;
        voyages.throughSave = resumed.scenario.ResumeThroughSaves(saved, voyages.trace, kVoyageTicks);
        voyages.throughSaveArrivalTick = resumed.log.arrivalTick;
        return voyages;
    }();
    return played;
}

TEST(FleetVoyage, JumpsTogetherWhenReadyAndArrivesInFormation)
{
    const PlayedVoyages& played = TheVoyagesPlayed();
    ASSERT_TRUE(played.ledByTheCruiser);
    ASSERT_TRUE(played.cruiserHasFormation);
    const VoyageLog& log = played.log;

    EXPECT_TRUE(log.alwaysReadyWhenCharging);
    // Four jumps each, the fleet leaving each body within 8 s.
    for (const ShipAtEnd& ship : played.ships) {
        ASSERT_EQ(log.jumpTicks.at(ship.id).size(), 4u) << ship.id;
        EXPECT_EQ(log.chargeTicks.at(ship.id).size(), 4u) << ship.id;
    }
    for (size_t leg = 0; leg < 4; ++leg) {
        int32_t first = kVoyageTicks;
        int32_t last = 0;
        for (const ShipAtEnd& ship : played.ships) {
            first = std::min(first, log.jumpTicks.at(ship.id)[leg]);
            last = std::max(last, log.jumpTicks.at(ship.id)[leg]);
        }
        EXPECT_LE(last - first, 800) << "leg " << leg;
    }
    ASSERT_GT(log.arrivalTick, 0);

    // Every ship at P3, still in the fleet under its leader, each follower
    // at its slot behind the leader (its return point) as an idle ship keeps
    // it: within four of its radii.
    EXPECT_EQ(played.formationShips, kVoyageShips);
    for (const ShipAtEnd& ship : played.ships) {
        EXPECT_TRUE(ship.atP3) << ship.id;
        EXPECT_TRUE(ship.inFleet) << ship.id;
        EXPECT_LE(ship.fromSlot, 4.0f * ship.radius) << ship.id;
    }
    // The leader stops at the point.
    EXPECT_LT(played.leaderFromPoint, 105.0f);

    // What the fleet passed and reached is explored for its player.
    EXPECT_EQ(played.explored, std::vector<bool>(3, true)) << "S2, S3, P3";
    EXPECT_FALSE(played.s2ExploredByPlayer1);

    EXPECT_EQ(log.arrivalTick, kVoyageArrivalTick);
    EXPECT_EQ(TestKit::FoldTrace(played.trace), kVoyageTrace);
    int32_t saveTick = 0;
    for (const auto& [id, ticks] : log.jumpTicks)
        saveTick = std::max(saveTick, ticks.at(2) + 100);
    EXPECT_EQ(saveTick, kVoyageSaveTick);
}

TEST(FleetVoyage, SavedInHyperspaceArrivesOnTheSameTickWithTheSameTrace)
{
    // The whole voyage is the one the test above pins, with the save tick
    // it derives; reloaded there in each encoding in turn.
    const PlayedVoyages& played = TheVoyagesPlayed();
    EXPECT_TRUE(played.allInHyperspaceAtSave);
    EXPECT_EQ(TestKit::FoldTrace(played.throughSave), kVoyageTrace);
    EXPECT_EQ(played.throughSaveArrivalTick, kVoyageArrivalTick);
}

// A follower fights within its fleet's cohesion range; the leader, and a
// ship in no fleet, keep to their own setting.
TEST(FleetCohesion, FollowersAutoAttackWithinTheFleetsRange)
{
    GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(1);
    Entity* star = scenario.PlaceStar(u"StarYellow", kVoyageOrigin);
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    EntityList ships;
    ships.PushBack(scenario.PlaceShip(u"CapitalShipCruiser", *planet, {3000.0f, 0.0f, 0.0f}, 0));
    ships.PushBack(scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, -1500.0f}, 0));
    Entity* loner = scenario.PlaceShip(u"FrigateLancer", *planet, {-3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    const float own = loner->GetIAttacker()->GetAutoAttackDistance();
    Entity* fleet = CreateFleet(ships);
    ASSERT_NE(fleet, nullptr);
    scenario.Flush();
    IFleet& facet = *fleet->GetIFleet();
    Entity* leader = facet.GetLeader();
    Entity* follower = leader == ships.Front() ? ships.Back() : ships.Front();
    EXPECT_EQ(leader->GetIAttacker()->GetAutoAttackDistance(), own);
    EXPECT_EQ(loner->GetIAttacker()->GetAutoAttackDistance(), own);
    const struct {
        CohesionRangeType range;
        float distance;
    } cases[] = {{CohesionRangeType::None, 2500.0f},
                 {CohesionRangeType::Near, 5000.0f},
                 {CohesionRangeType::Far, 7500.0f},
                 {CohesionRangeType::Invalid, -1.0f}};
    for (const auto& c : cases) {
        facet.cohesionRange = c.range;
        EXPECT_EQ(follower->GetIAttacker()->GetAutoAttackDistance(), c.distance) << static_cast<int>(c.range);
    }
}

} // namespace
} // namespace Tarv
