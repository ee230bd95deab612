// A carrier at planet P1 of player 0 is asked for two squads of
// interceptors (three fighters each, 4 s and 20 antimatter a fighter, the
// squad's 60 shared among its three). It starts with 40 antimatter and
// restores 1 a second, so its fighters are paid for as the pool allows;
// each fighter leaves the hangar as it is built, from the hangar point its
// id picks of the carrier's three, and forms up on its squad's leader.
// At 60 s the carrier is sent to P2, a phase lane away; its computer
// player calls its squads home first, and the squads dock before the jump.
// On arrival they are launched again.
//
// The trace is pinned; a run saved while the fighters fly home and loaded
// into a fresh galaxy goes on exactly as the run that never stopped.
#include "entity/model/Entity.h"
#include "facets/SquadCombatQueries.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IStats.h"
#include "facets/combat/TargetFilter.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IOrder.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kCarrierOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kRecallTick = 9000;
constexpr int32_t kRelaunchTick = 10000;
constexpr int32_t kSendTick = 10500;
constexpr int32_t kCarrierTicks = 19000;
// The whole flight's pinned launches, dockings and checksum trace (see the
// first test), which a flight through a save must give again.
const std::vector<int32_t> kLaunchTicks{376, 401, 2401, 4401, 6362, 8368, 10001, 10043,
                                        18310, 18318, 18326, 18335, 18343, 18351};
const std::vector<int32_t> kDockTicks{9351, 9643, 16901};
constexpr int32_t kCarrierTrace = 2057832334;

struct CarrierWorld {
    Entity* p1 = nullptr;
    Entity* p2 = nullptr;
    Entity* carrier = nullptr;
};

CarrierWorld BuildCarrierWorld(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    CarrierWorld w;
    Entity* star = scenario.PlaceStar(u"StarYellow", kCarrierOrigin);
    w.p1 = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    w.p2 = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 60000.0f});
    scenario.Connect(*w.p1, *w.p2);
    w.carrier = scenario.PlaceShip(u"CapitalShipCarrier", *w.p1, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.ArmShip(*w.carrier);
    scenario.Flush();
    w.carrier->GetIAntiMatterPool()->SetAntiMatter(40.0f);
    scenario.World().Start();
    ISquadOwner& hangar = *w.carrier->GetISquadOwner();
    hangar.AddSquadRequest(0);
    hangar.AddSquadRequest(0);
    return w;
}

// What the squads do, noted as it changes.
struct CarrierLog {
    std::vector<int32_t> builtTicks;
    std::vector<int32_t> launchTicks;
    std::vector<int32_t> dockTicks;
    int32_t jumpTick = -1;
    int32_t arrivalTick = -1;
    int32_t lastState = 0;
    int32_t launchedFromWrongPoint = 0;
    int32_t fighterCount = 0;
    int32_t undockedCount = 0;
    int32_t undockedInHyperspace = 0;
};

void WatchCarrier(GalaxyScenario& scenario, const CarrierWorld& w, CarrierLog& log)
{
    scenario.actions = [carrierId = w.carrier->id, p2Id = w.p2->id, &log](GalaxyScenario& s, int32_t tick) {
        Entity* carrier = s.World().FindEntityByID(carrierId);
        ISquadOwner& hangar = *carrier->GetISquadOwner();
        if (tick == kSendTick) {
            carrier->GetIOrder()->IssueMoveArbitraryOrder(s.World().FindEntityByID(p2Id), {0.0f, 0.0f, 3000.0f},
                                                          IOrder::kReplaceAndLeaveFormation);
        }
        // The computer player asks each tick until its squads are called.
        if (tick >= kSendTick && log.jumpTick < 0)
            hangar.DockSquadsBeforeJump();
        // The player calls the first squad home, then sends it out again.
        if (tick == kRecallTick)
            hangar.Squads().Front()->GetIOrder()->IssueDockOrder(IOrder::kReplaceAndLeaveFormation);
        if (tick == kRelaunchTick)
            hangar.Squads().Front()->GetIOrder()->IssueLaunchOrder(IOrder::kReplaceAndLeaveFormation);
        const int32_t state = carrier->GetIHyperspace()->state;
        if (state == IHyperspace::kHyperspace && log.lastState != IHyperspace::kHyperspace)
            log.jumpTick = tick;
        if (state == IHyperspace::kNone && log.lastState == IHyperspace::kHyperspace)
            log.arrivalTick = tick;
        log.lastState = state;
        int32_t fighters = 0;
        int32_t undocked = 0;
        for (Entity* squad : hangar.Squads()) {
            for (Entity* fighter : squad->GetISquad()->fighters) {
                ++fighters;
                undocked += fighter->GetIFighter()->IsDocked() ? 0 : 1;
            }
        }
        if (fighters > log.fighterCount)
            log.builtTicks.push_back(tick);
        if (undocked > log.undockedCount)
            log.launchTicks.push_back(tick);
        if (undocked < log.undockedCount)
            log.dockTicks.push_back(tick);
        log.fighterCount = fighters;
        log.undockedCount = undocked;
        if (state == IHyperspace::kHyperspace)
            log.undockedInHyperspace = std::max(log.undockedInHyperspace, undocked);
    };
}

TEST(CarrierScenario, BuildsLaunchesDocksBeforeTheJumpAndRelaunches)
{
    GalaxyScenario scenario;
    const CarrierWorld w = BuildCarrierWorld(scenario);
    CarrierLog log;
    WatchCarrier(scenario, w, log);
    scenario.RunTicks(kCarrierTicks);

    ISquadOwner& hangar = *w.carrier->GetISquadOwner();
    ASSERT_EQ(hangar.Squads().Count(), 2);
    for (Entity* squad : hangar.Squads()) {
        EXPECT_EQ(squad->GetISquad()->fighters.Count(), 3);
        EXPECT_EQ(squad->GetISquad()->GetOwner(), w.carrier);
    }
    // Each fighter takes 4 s once paid for; the pool pays for two at once
    // and then for one each 20 s of restoring. Each leaves the hangar at its
    // next fighter step. The recalled squad's fighters are in by 96.43 s
    // and out again by 100.43 s; the jump docks everything at once and
    // nothing flies in hyperspace; on arrival the six launch one by one.
    EXPECT_EQ(log.builtTicks, (std::vector<int32_t>{351, 2351, 4351, 6351, 8351}));
    EXPECT_EQ(log.launchTicks, kLaunchTicks);
    EXPECT_EQ(log.dockTicks, kDockTicks);
    EXPECT_EQ(log.jumpTick, 16901);
    EXPECT_EQ(log.arrivalTick, 18301);
    EXPECT_EQ(log.undockedInHyperspace, 0);
    EXPECT_EQ(log.undockedCount, 6);
    for (Entity* squad : hangar.Squads()) {
        EXPECT_EQ(squad->GetIChild()->GetParent(), w.p2);
        EXPECT_EQ(squad->GetIStats()->Get(StatType::NumFightersBuilt), 3.0f);
    }
    EXPECT_EQ(w.carrier->GetIStats()->Get(StatType::NumFightersBuilt), 6.0f);

    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kCarrierTrace);
}

TEST(CarrierScenario, SavedWhileDockingOrInHyperspaceGoesOnTheSameWay)
{
    // The recalled squad flying home; the carrier between the planets. One
    // run, reloaded at each point in each encoding in turn.
    GalaxyScenario scenario;
    const CarrierWorld w = BuildCarrierWorld(scenario);
    CarrierLog log;
    WatchCarrier(scenario, w, log);
    scenario.RunThroughSaves(kCarrierTicks, TestKit::SavePointsAt({9400, 17500}));
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kCarrierTrace);
    EXPECT_EQ(log.launchTicks, kLaunchTicks);
    EXPECT_EQ(log.dockTicks, kDockTicks);
}

// The fighters of the carrier's squads are linked to it, squad by squad:
// a gather from the carrier takes them as the filter and the count allow.
TEST(CarrierScenario, TheHangarsFightersAreItsLinkedTargets)
{
    GalaxyScenario scenario;
    const CarrierWorld w = BuildCarrierWorld(scenario);
    scenario.RunTicks(kRecallTick);
    std::vector<int32_t> expected;
    for (const Entity* squad : w.carrier->GetISquadOwner()->Squads()) {
        for (const Entity* fighter : squad->GetISquad()->fighters)
            expected.push_back(fighter->id);
    }
    ASSERT_GE(expected.size(), 4u);

    TargetFilter own;
    own.ownerships.PushBack(TargetOwnershipType::Player);
    own.objects.PushBack(TargetObjectType::Fighter);
    own.spaces.PushBack(TargetSpaceType::Normal);
    EntityList linked;
    CollectLinkedTargets(own, linked, *w.carrier, 100);
    std::vector<int32_t> ids;
    for (const Entity* fighter : linked)
        ids.push_back(fighter->id);
    EXPECT_EQ(ids, expected);

    EntityList two;
    CollectLinkedTargets(own, two, *w.carrier, 2);
    EXPECT_EQ(two.Count(), 2);
    TargetFilter enemies = own;
    enemies.ownerships.Clear();
    enemies.ownerships.PushBack(TargetOwnershipType::Enemy);
    EntityList none;
    CollectLinkedTargets(enemies, none, *w.carrier, 100);
    EXPECT_TRUE(none.IsEmpty());
}

// What an ability held by a squad asks of it: whether a fighter is out of
// the hangar, and the fighters as a share of the squad's maximum.
TEST(CarrierScenario, ASquadTellsItsAbilitiesOfItsFightersOut)
{
    GalaxyScenario scenario;
    const CarrierWorld w = BuildCarrierWorld(scenario);
    scenario.RunTicks(kRecallTick);
    Entity* squad = w.carrier->GetISquadOwner()->Squads().Front();
    ISquad& facet = *squad->GetISquad();
    const int32_t maximum = facet.GetMaxFighters();
    ASSERT_GT(maximum, 1);
    ASSERT_EQ(facet.fighters.Count(), maximum);
    EXPECT_TRUE(HasUndockedSquadFighter(*squad));
    EXPECT_EQ(GetSquadFighterFraction(*squad), 1.0f);
    facet.DockAllFighters();
    EXPECT_FALSE(HasUndockedSquadFighter(*squad));
    facet.RemoveFighter(facet.fighters.Front(), nullptr);
    EXPECT_EQ(GetSquadFighterFraction(*squad),
              static_cast<float>(maximum - 1) / static_cast<float>(maximum));
    EXPECT_FALSE(HasUndockedSquadFighter(*w.carrier));
    EXPECT_EQ(GetSquadFighterFraction(*w.carrier), 1.0f);
}

} // namespace
} // namespace Tarv
