// The hyperspace drive's timing, the routine framework, the order AI's
// choice of routine and the explore routine, and the AI update system's
// updaters, in a galaxy: a cruiser of player 0 (race charge time 10 s) at
// planet P of star S; star S2 beyond a phase lane, with planet R.
#include "entity/model/Entity.h"
#include "facets/ResearchEnums.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/Routine.h"
#include "foundation/CheckSum.h"
#include "foundation/DebugTextRender.h"
#include "galaxy/systems/AIUpdateSystem.h"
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

const GalaxyPosition kRoutineStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class Routines : public testing::Test {
protected:
    Routines()
    {
        scenario.PlaceTravellingPlayers(2);
        const TestKit::StarChain chain = scenario.PlaceStarChain(kRoutineStarPlace, 2);
        star = chain.stars[0];
        star2 = chain.stars[1];
        p = chain.first;
        r = chain.last;
        ship = scenario.PlaceShip(u"CapitalShipCruiser", *p, {3000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        scenario.World().Start();
    }

    void Explore(std::initializer_list<Entity*> bodies)
    {
        for (Entity* body : bodies)
            body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* star2 = nullptr;
    Entity* p = nullptr;
    Entity* r = nullptr;
    Entity* ship = nullptr;
};

// --- Hyperspace -------------------------------------------------------------------

// 10 s over a rate of 1.25 (research 0.25, no buffs) is 8 s, plus the
// charge's own draw in [-1, 1) from the simulation stream.
TEST_F(Routines, ChargeTimeIsTheRaceTimeOverTheResearchRatePlusTheDraw)
{
    scenario.PlayerAt(0).research.SetCurrentTotal(ResearchFloatModifier::HyperspaceChargeUpRateAdjustment, 0.25f);
    IHyperspace& drive = *ship->GetIHyperspace();
    for (int32_t i = 0; i < 20; ++i) {
        drive.BeginHyperspace(IHyperspace::kJump, star);
        ASSERT_EQ(drive.state, IHyperspace::kCharging);
        EXPECT_GE(drive.randomJumpTimeOffset, -1.0f);
        EXPECT_LT(drive.randomJumpTimeOffset, 1.0f);
        EXPECT_EQ(drive.GetChargeUpTime(), 8.0f + drive.randomJumpTimeOffset);
        drive.state = IHyperspace::kNone;
    }
}

// Charging toward S (the route's first jump), jumps are switched off after
// 3 s: the next step abandons the charge, progress 0. The travel effect
// comes on 0.8 s before a charge completes.
TEST_F(Routines, AChargeBlockedAfterThreeSecondsReturnsToNone)
{
    Explore({star, star2, p, r});
    ship->GetIOrder()->IssueMoveArbitraryOrder(r, {}, IOrder::kReplace);
    IHyperspace& drive = *ship->GetIHyperspace();
    for (int32_t i = 0; i < 2000 && drive.state != IHyperspace::kCharging; ++i)
        scenario.RunTicks(10);
    ASSERT_EQ(drive.state, IHyperspace::kCharging);
    drive.chargeUpProgress = 0.0f;
    drive.UpdateHyperspace(3.0f);
    EXPECT_EQ(drive.chargeUpProgress, 3.0f);
    EXPECT_FALSE(drive.travelEffectOn);
    const float lead = drive.GetChargeUpTime() - 0.8f - 3.0f;
    drive.UpdateHyperspace(lead - 0.01f);
    EXPECT_FALSE(drive.travelEffectOn);
    drive.UpdateHyperspace(0.01f);
    EXPECT_TRUE(drive.travelEffectOn);
    drive.chargeUpProgress = 3.0f;
    scenario.World().isHyperspaceDisabled = true;
    drive.UpdateHyperspace(0.1f);
    EXPECT_EQ(drive.state, IHyperspace::kNone);
    EXPECT_EQ(drive.chargeUpProgress, 0.0f);
    scenario.World().isHyperspaceDisabled = false;
}

// Jumping from P to S: a lancer spawned at a fleet beacon is announced as
// such once, then as any fleet of the player; a scout is never announced.
TEST_F(Routines, ArrivalsAreAnnouncedToTheLocalPlayerButAScoutsAreNot)
{
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *p, {3000.0f, 0.0f, 3000.0f}, 0);
    Entity* scout = scenario.PlaceShip(u"FrigatePicket", *p, {3000.0f, 0.0f, -3000.0f}, 0);
    scenario.Flush();
    Explore({star, star2, p, r});
    lancer->GetIHyperspace()->spawnType = 0;
    TestKit::RecordedGameEvents posted;
    const auto jump = [&](Entity* to) {
        for (Entity* ship : {lancer, scout})
            ship->GetIOrder()->IssueForceHyperspaceOrder(to);
        for (int32_t i = 0; i < 300 && (!lancer->GetIMove()->IsEmpty() || !scout->GetIMove()->IsEmpty()); ++i)
            scenario.RunTicks(100);
    };
    jump(star);
    ASSERT_EQ(GetEntityOrbitBody(lancer), star);
    ASSERT_EQ(GetEntityOrbitBody(scout), star);
    std::vector<std::pair<GameEventType, Entity*>> heard;
    for (const GameEvent& event : posted.events)
        heard.emplace_back(event.type, event.focusEntity);
    EXPECT_EQ(heard, (std::vector<std::pair<GameEventType, Entity*>>{
                         {GameEventType::PlayerFleetArrivedToFleetBeacon, star}}));
    EXPECT_EQ(lancer->GetIHyperspace()->spawnType, -1);
    posted.events.clear();
    jump(p);
    ASSERT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(posted.events[0].type, GameEventType::PlayerFleetArrived);
}

TEST_F(Routines, DebugTextOfTheDriveAndTheQueue)
{
    IHyperspace& drive = *ship->GetIHyperspace();
    const auto text = [](const DebugTextRender::StringList& lines) {
        std::vector<std::u16string> out;
        for (int32_t i = 0; i < lines.Count(); ++i)
            out.emplace_back(lines[i].text.View());
        return out;
    };
    DebugTextRender::StringList lines;
    drive.DrawHyperspaceDebugText(lines);
    EXPECT_EQ(text(lines), (std::vector<std::u16string>{u"HyperState: None", u"HyperChargeUpProg: 0.00", u"Charged: 0", u""}));
    drive.state = IHyperspace::kWormholeRequested;
    drive.chargeUpProgress = 12.5f;
    lines.Clear();
    drive.DrawHyperspaceDebugText(lines);
    EXPECT_EQ(text(lines), (std::vector<std::u16string>{u"HyperState: ", u"HyperChargeUpProg: 12.50", u"Charged: 1", u""}));
    drive.state = IHyperspace::kNone;
    drive.chargeUpProgress = 0.0f;
    ship->GetIOrder()->IssueExploreOrder();
    ship->GetIOrder()->IssueRetreatOrder(p);
    ship->GetIOrder()->IssueDockOrder(IOrder::kKeep);
    lines.Clear();
    ship->GetIOrder()->DrawOrderDebugText(lines);
    EXPECT_EQ(text(lines), (std::vector<std::u16string>{u"Order: Retreat", u"Order: DOCK"}));
}

// --- The routine framework ------------------------------------------------------------

class CountingRoutine final : public Routine {
public:
    using Routine::Routine;
    int32_t starts = 0;
    int32_t stops = 0;

protected:
    void OnStart() override { ++starts; }
    void OnStop() override { ++stops; }
};

TEST_F(Routines, ARoutineNeverStartedIsDoneAndStopsNothing)
{
    CountingRoutine routine(*ship);
    EXPECT_TRUE(routine.IsDone());
    EXPECT_EQ(routine.CheckSum(), 1);
    routine.Stop();
    EXPECT_EQ(routine.stops, 0);
    routine.Start();
    EXPECT_FALSE(routine.IsDone());
    EXPECT_EQ(routine.CheckSum(), 0);
    routine.Stop();
    routine.Stop();
    EXPECT_EQ(routine.starts, 1);
    EXPECT_EQ(routine.stops, 1);
}

TEST_F(Routines, EachOrderKindHasItsRoutine)
{
    OrderAI& ai = ship->GetIOrder()->GetOrderAI();
    const std::vector<std::pair<int32_t, Routine*>> cases{
        {OrderKind::kNone, nullptr},       {OrderKind::kAttack, &ai.attack},
        {OrderKind::kAttackAuto, &ai.attack}, {OrderKind::kBomb, &ai.bomb},
        {OrderKind::kBombAuto, &ai.bomb},  {OrderKind::kExplore, &ai.explore},
        {OrderKind::kMoveTolerance, &ai.move}, {OrderKind::kMoveArbitrary, &ai.move},
        {OrderKind::kMoveArbitraryAuto, &ai.move}, {OrderKind::kUseTargetAbility, &ai.useAbility},
        {OrderKind::kUseTargetAbilityAuto, &ai.useAbility}, {OrderKind::kDock, nullptr},
        {OrderKind::kAutoDock, nullptr},   {OrderKind::kLaunch, nullptr},
        {OrderKind::kForceHyperspace, &ai.move}, {OrderKind::kExitGravityWell, &ai.move},
        {OrderKind::kRetreat, &ai.move},   {17, nullptr},
        {-1, nullptr}};
    for (const auto& [kind, routine] : cases)
        EXPECT_EQ(ai.GetRoutineForKind(kind), routine) << kind;
}

// The routines' saved values and sums: the bomb routine's state and time,
// the ability routine's flag.
TEST_F(Routines, RoutineStateIsSavedAndSummed)
{
    OrderAI& ai = ship->GetIOrder()->GetOrderAI();
    EXPECT_EQ(ai.CheckSum(), 6 + -1 + FloatCheckSum(0.0f) + -1);
    ai.bomb.state = 2;
    ai.bomb.lastRefreshTime = 4.5f;
    ai.useAbility.usedAbility = true;
    ai.fighterAttack.state = 3;
    const int32_t sum = ai.CheckSum();
    const int32_t id = ship->id;
    const std::string saved = scenario.Save(false);
    for (const char* label : {"State 2", "lastRefreshTime 4.5", "usedAbility TRUE", "state 3"})
        EXPECT_NE(saved.find(label), std::string::npos) << label;
    ASSERT_TRUE(scenario.Reload(false));
    OrderAI& loaded = scenario.World().FindEntityByID(id)->GetIOrder()->GetOrderAI();
    EXPECT_EQ(loaded.bomb.state, 2);
    EXPECT_EQ(loaded.bomb.lastRefreshTime, 4.5f);
    EXPECT_TRUE(loaded.useAbility.usedAbility);
    EXPECT_EQ(loaded.fighterAttack.state, 3);
    EXPECT_EQ(loaded.CheckSum(), sum);
}

// An attack on what cannot be attacked (a star) ends at its routine's
// first update, and so does a bombing by a ship with no bomber.
TEST_F(Routines, AnAttackOnWhatCannotBeAttackedEnds)
{
    ship->GetIOrder()->IssueAttackOrder(star, IOrder::kReplace);
    ship->GetIOrder()->IssueBombOrder(p, IOrder::kKeep);
    scenario.RunTicks(101);
    EXPECT_EQ(ship->GetIOrder()->GetCurrentOrderKind(), OrderKind::kBomb);
    scenario.RunTicks(100);
    EXPECT_EQ(ship->GetIOrder()->GetCurrentOrderKind(), OrderKind::kNone);
}

// --- Explore --------------------------------------------------------------------------

// A body the player has revealed and never explored comes first; among
// bodies explored and never detected since (all equally old news) the
// first in the galaxy's order, a star, wins; the ship's own planet never
// counts.
TEST_F(Routines, AnExplorerGoesWhereThePlayerKnowsLeast)
{
    Explore({star, star2, p});
    ExploreRoutine& explore = ship->GetIOrder()->GetOrderAI().explore;
    ASSERT_TRUE(r->GetIOrbitBody()->Knowledge().IsRevealedOnMapTo(0));
    EXPECT_EQ(explore.ChooseTarget(), r);
    Explore({r});
    EXPECT_EQ(explore.ChooseTarget(), star);
    ship->GetIOrder()->IssueExploreOrder();
    EXPECT_EQ(ship->GetIMove()->GetFinalMoveTarget(), star);
}

// Alone at its planet with nothing else to reach, the explorer stops and
// its order ends.
TEST_F(Routines, AnExplorerWithNothingToExploreStops)
{
    GalaxyScenario lone;
    lone.PlaceTravellingPlayers(1);
    Entity* s = lone.PlaceStar(u"StarYellow", kRoutineStarPlace);
    Entity* planet = lone.PlacePlanet(u"PlanetTerran", *s, {150000.0f, 0.0f, 0.0f});
    Entity* scout = lone.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
    lone.Flush();
    lone.World().Start();
    EXPECT_EQ(scout->GetIOrder()->GetOrderAI().explore.ChooseTarget(), nullptr);
    scout->GetIOrder()->IssueExploreOrder();
    EXPECT_EQ(scout->GetIOrder()->GetCurrentOrderKind(), OrderKind::kExplore);
    lone.RunTicks(201);
    EXPECT_EQ(scout->GetIOrder()->GetCurrentOrderKind(), OrderKind::kNone);
}

// --- The AI update system ---------------------------------------------------------------

TEST_F(Routines, EachKindOfEntityHasItsUpdater)
{
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *p, {3000.0f, 0.0f, 3000.0f}, 0);
    scenario.Flush();
    AIUpdateSystem& ai = scenario.World().AIUpdates();
    EXPECT_TRUE(ai.capitalShipUpdater.Contains(ship));
    EXPECT_TRUE(ai.frigateUpdater.Contains(lancer));
    EXPECT_FALSE(ai.capitalShipUpdater.Contains(lancer));
    EXPECT_TRUE(ai.planetUpdater.Contains(p));
    EXPECT_FALSE(ai.planetUpdater.Contains(star));
    // Every player is updated; only the normal ones (0 to 9) consider
    // alliance offers.
    EXPECT_EQ(ai.allPlayerUpdater.Entities().Count(), scenario.World().EntitiesOfType(EntityType::Player).Count());
    for (Entity* player : scenario.World().EntitiesOfType(EntityType::Player)) {
        const bool normal = player->GetIPlayer()->GetQueries()->GetPlayerIndex() < 10;
        EXPECT_EQ(ai.normalPlayerUpdater.Contains(player), normal);
    }
    scenario.World().QueueEntityRemoval(lancer);
    scenario.Flush();
    EXPECT_EQ(ai.frigateUpdater.Entities().Count(), 0);
}

// Every ship's orders run once per 50 frames; its automatic step for one
// ship a frame. After a save and load each updater goes on with the ship
// it would have visited next.
TEST_F(Routines, TheUpdatersGoOnWhereTheyStoodThroughASave)
{
    for (int32_t i = 0; i < 4; ++i)
        scenario.PlaceShip(u"CapitalShipCruiser", *p, {3000.0f, 0.0f, 3000.0f * static_cast<float>(i + 1)}, 0);
    scenario.Flush();
    scenario.RunTicks(23);
    AIUpdateSystem& ai = scenario.World().AIUpdates();
    const int32_t fast = ai.capitalShipUpdater.FastCursorIndex();
    const int32_t slow = ai.capitalShipUpdater.SlowCursorIndex();
    const float carry = ai.capitalShipUpdater.FastCarry();
    const int32_t sum = ai.ComputeChecksum();
    EXPECT_EQ(slow, 23 % 5);
    ASSERT_TRUE(scenario.Load(scenario.Save(true)));
    AIUpdateSystem& loaded = scenario.World().AIUpdates();
    EXPECT_EQ(loaded.capitalShipUpdater.FastCursorIndex(), fast);
    EXPECT_EQ(loaded.capitalShipUpdater.SlowCursorIndex(), slow);
    EXPECT_EQ(loaded.capitalShipUpdater.FastCarry(), carry);
    EXPECT_EQ(loaded.ComputeChecksum(), sum);
}

} // namespace
} // namespace Tarv
