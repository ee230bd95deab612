// The order queue in a galaxy: a cruiser of player 0 at planet P of star S,
// with planet Q beside it and a lancer nearby; star S2 with planet R lies
// beyond a phase lane, for orders that need a jump.
#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IFormation.h"
#include "facets/orders/IOrder.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kOrderStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class OrderQueue : public testing::Test {
protected:
    OrderQueue()
    {
        scenario.PlaceTravellingPlayers(2);
        const TestKit::StarChain chain = scenario.PlaceStarChain(kOrderStarPlace, 2);
        star = chain.stars[0];
        star2 = chain.stars[1];
        p = chain.first;
        r = chain.last;
        // A second planet at the first star, off the chain.
        q = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        scenario.Connect(*q, *star);
        ship = scenario.PlaceShip(u"CapitalShipCruiser", *p, {3000.0f, 0.0f, 0.0f}, 0);
        lancer = scenario.PlaceShip(u"FrigateLancer", *p, {3000.0f, 0.0f, 3000.0f}, 0);
        scenario.Flush();
        for (Entity* body : {star, star2, p, q, r})
            body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
        scenario.World().Start();
        order = ship->GetIOrder();
    }

    std::vector<int32_t> Kinds() const
    {
        std::vector<int32_t> kinds;
        for (const OrderSegment& segment : order->Segments())
            kinds.push_back(segment.kind);
        return kinds;
    }
    static EntityList ListOf(std::initializer_list<Entity*> entities)
    {
        EntityList list;
        for (Entity* entity : entities)
            list.PushBack(entity);
        return list;
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* star2 = nullptr;
    Entity* p = nullptr;
    Entity* q = nullptr;
    Entity* r = nullptr;
    Entity* ship = nullptr;
    Entity* lancer = nullptr;
    IOrder* order = nullptr;
};

TEST(OrderKinds, NamesAndTheAutomaticSet)
{
    const std::vector<std::u16string> names{u"NONE",
                                            u"ATTACK",
                                            u"ATTACKAUTO",
                                            u"BOMB",
                                            u"BOMBAUTO",
                                            u"EXPLORE",
                                            u"MOVETOLERANCE",
                                            u"MOVEARBITRARY",
                                            u"MOVEARBITRARYAUTO",
                                            u"USETARGETABILITY",
                                            u"USETARGETABILITYAUTO",
                                            u"DOCK",
                                            u"AUTODOCK",
                                            u"LAUNCH",
                                            u"FORCEHYPERSPACE",
                                            u"EXITGRAVITYWELL",
                                            u"Retreat"};
    std::vector<int32_t> automatic;
    for (int32_t kind = 0; kind < OrderKind::kCount; ++kind) {
        ASSERT_NE(GetOrderKindName(kind), nullptr);
        EXPECT_EQ(std::u16string(GetOrderKindName(kind)), names[static_cast<size_t>(kind)]);
        if (IsAutomaticOrderKind(kind))
            automatic.push_back(kind);
    }
    EXPECT_EQ(automatic, (std::vector<int32_t>{2, 4, 8, 10, 12, 13}));
    EXPECT_EQ(GetOrderKindName(17), nullptr);
    EXPECT_EQ(GetOrderKindName(-1), nullptr);
}

// An automatic attack in mode 0 during the player's move: the queue is
// cleared, where the player left the ship is remembered (the front order
// was the player's), the ship leaves its formation and the attack starts.
TEST_F(OrderQueue, AnAutomaticAttackInModeZeroClearsRemembersAndLeavesTheFormation)
{
    CreateFormation(ListOf({ship, lancer}), ship);
    ASSERT_NE(GetMemberFormation(*ship), nullptr);
    order->IssueMoveArbitraryOrder(q, {0.0f, 0.0f, 5000.0f}, IOrder::kReplace);
    ASSERT_EQ(Kinds(), std::vector<int32_t>{OrderKind::kMoveArbitrary});
    const Vector3 fromP = GetEntityOffset(*p, *ship);
    order->IssueAutoAttackOrder(lancer, IOrder::kReplaceAndLeaveFormation, true);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{OrderKind::kAttackAuto});
    EXPECT_EQ(order->GetPreAutoActionTarget(), p);
    EXPECT_EQ(order->GetPreAutoActionOffset().space, GalaxyPositionOffset::kGalaxySpace);
    EXPECT_EQ(order->GetPreAutoActionOffset().offset, fromP);
    EXPECT_EQ(GetMemberFormation(*ship), nullptr);
    EXPECT_EQ(order->GetOrderAI().attack.IsDone(), false);
}

// Charging the first jump of a route to R, the ship takes an order in mode
// 1: the old front stays in front, aimed at the jump's destination, and
// the new order waits behind it.
TEST_F(OrderQueue, ModeOneOntoAChargingShipKeepsTheFrontAimedAtTheJump)
{
    order->IssueMoveArbitraryOrder(r, {}, IOrder::kReplace);
    for (int32_t i = 0; i < 400 && ship->GetIHyperspace()->state != IHyperspace::kCharging; ++i)
        scenario.RunTicks(50);
    ASSERT_EQ(ship->GetIHyperspace()->state, IHyperspace::kCharging);
    const MoveSegment* jump = ship->GetIMove()->GetFirstHyperspaceSegment();
    ASSERT_NE(jump, nullptr);
    ASSERT_EQ(jump->target, star);
    order->IssueAttackOrder(lancer, IOrder::kReplace);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{OrderKind::kMoveArbitrary, OrderKind::kAttack}));
    EXPECT_EQ(order->GetCurrentSegment()->target, star);
    // The jump goes on.
    EXPECT_EQ(ship->GetIHyperspace()->state, IHyperspace::kCharging);
    EXPECT_EQ(ship->GetIMove()->GetFirstHyperspaceSegment(), jump);
}

// An automatic ability order goes in front of the running move, which
// stays second and starts again once the ability order is done (the ship
// has no abilities, so its routine ends at the first update).
TEST_F(OrderQueue, AnAutomaticAbilityOrderInFrontLeavesTheMoveToRestart)
{
    order->IssueMoveArbitraryOrder(q, {0.0f, 0.0f, 5000.0f}, IOrder::kReplace);
    order->IssueAutoUseTargetAbilityOrder({}, 0, lancer, IOrder::kKeep);
    EXPECT_EQ(Kinds(), (std::vector<int32_t>{OrderKind::kUseTargetAbilityAuto, OrderKind::kMoveArbitrary}));
    EXPECT_TRUE(ship->GetIMove()->IsEmpty());
    scenario.RunTicks(101);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{OrderKind::kMoveArbitrary});
    ASSERT_FALSE(ship->GetIMove()->IsEmpty());
    EXPECT_EQ(ship->GetIMove()->GetFinalMoveTarget(), q);
}

// A fleet follower returns to its slot behind the leader and never to a
// place of its own, whatever the caller asks.
TEST_F(OrderQueue, AFleetFollowerNeverRemembersAPlaceOfItsOwn)
{
    Entity* fleet = CreateFleet(ListOf({ship, lancer}));
    ASSERT_NE(fleet, nullptr);
    ASSERT_EQ(fleet->GetIFleet()->GetLeader(), ship);
    IOrder& follower = *lancer->GetIOrder();
    EXPECT_EQ(follower.GetPreAutoActionTarget(), ship);
    EXPECT_EQ(follower.GetPreAutoActionOffset().space, GalaxyPositionOffset::kLocalSpace);
    follower.IssueMoveArbitraryOrder(q, {}, IOrder::kReplace);
    follower.ClearOrderQueue(true);
    follower.StopAndLeaveFormation();
    EXPECT_EQ(follower.GetPreAutoActionTarget(), ship);
    // The leader does.
    order->ClearOrderQueue(true);
    EXPECT_EQ(order->GetPreAutoActionTarget(), p);
}

// The front and the third order aim at Q: both go and the second starts.
TEST_F(OrderQueue, RemovingOrdersOnATargetTakesEachAndStartsWhatIsLeft)
{
    order->IssueMoveArbitraryOrder(q, {}, IOrder::kReplace);
    order->IssueMoveToleranceOrder(lancer, 500.0f, IOrder::kKeep);
    order->IssueMoveArbitraryOrder(q, {0.0f, 0.0f, 100.0f}, IOrder::kKeep);
    ASSERT_EQ(order->Segments().Count(), 3);
    order->RemoveOrdersOnTarget(q, -1);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{OrderKind::kMoveTolerance});
    EXPECT_EQ(ship->GetIMove()->GetFinalMoveTarget(), lancer);
    // A kind that does not match leaves the segment.
    order->RemoveOrdersOnTarget(lancer, OrderKind::kAttack);
    EXPECT_EQ(order->Segments().Count(), 1);
}

// Retreating: to the nearest neighbour of P (Q is two jumps away through
// the star, the star is no planet; P's neighbour over its lane is the
// star, so with no planet next to P nothing is found); from a body next to
// a neutral planet the ship retreats there, once.
TEST_F(OrderQueue, RetreatTwicePushesOneRetreat)
{
    scenario.Connect(*p, *q);
    scenario.Flush();
    const OrderSegment* first = order->Retreat();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->target, q);
    const OrderSegment* second = order->Retreat();
    EXPECT_EQ(second, first);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{OrderKind::kRetreat});
    EXPECT_EQ(ship->GetIMove()->GetFinalMoveTarget(), q);
}

TEST_F(OrderQueue, ARetreatToTheBodyTheShipIsAtDoesNothing)
{
    order->IssueRetreatOrder(p);
    EXPECT_EQ(Kinds(), std::vector<int32_t>{OrderKind::kRetreat});
    EXPECT_TRUE(ship->GetIMove()->IsEmpty());
}

TEST_F(OrderQueue, MoveSegmentsOfOrders)
{
    OrderSegment free(ship, OrderKind::kMoveArbitrary);
    free.offset = {0.0f, 0.0f, 100.0f};
    const MoveSegment a = order->MakeMoveSegment(free, q);
    EXPECT_TRUE(a.goToPosition);
    EXPECT_FALSE(a.useTolerance);
    EXPECT_EQ(a.target, q);
    EXPECT_EQ(a.offset, free.offset);
    OrderSegment near(ship, OrderKind::kMoveTolerance);
    near.reachTolerance = 750.0f;
    const MoveSegment b = order->MakeMoveSegment(near, lancer);
    EXPECT_TRUE(b.useTolerance);
    EXPECT_EQ(b.tolerance, 750.0f);
    OrderSegment exit(ship, OrderKind::kExitGravityWell);
    exit.exitGravityWellTarget = star;
    const MoveSegment c = order->MakeMoveSegment(exit, p);
    EXPECT_TRUE(c.exitGravityWell);
    EXPECT_FALSE(c.goToPosition);
    EXPECT_EQ(c.hyperspaceSource, p);
    EXPECT_EQ(c.hyperspaceTarget, star);
}

// Two free moves ahead of the ship: 100 units apart with a turn radius of
// 150 the ship stops at the first point; 2000 apart it passes through it.
TEST_F(OrderQueue, TwoFreeMovesFlowIntoEachOtherOnlyBeyondTheTurnRadius)
{
    IShipPhysics::State& state = ship->GetIShipPhysics()->GetPhysicsState();
    const Vector3 forward = ship->GetISpatial()->GetBasis().orientation.Row(2);
    const Vector3 ahead = GetEntityOffset(*p, *ship) + forward * 3000.0f;
    for (const auto& [gap, passes] : {std::pair{100.0f, false}, std::pair{2000.0f, true}}) {
        SCOPED_TRACE(gap);
        order->IssueMoveArbitraryOrder(p, ahead, IOrder::kReplace);
        order->IssueMoveArbitraryOrder(p, ahead + forward * gap, IOrder::kKeep);
        state.turnRadius = 150.0f;
        state.stoppingDistance = 0.0f;
        order->UpdateOrders(0.0f);
        const MoveSegment* front = ship->GetIMove()->GetFrontSegment();
        ASSERT_NE(front, nullptr);
        EXPECT_EQ(front->goThruPosition, passes);
    }
}

// An automatic order does not take a ship to another well, but a move back
// to where it belongs does.
TEST_F(OrderQueue, AnAutomaticOrderNeedsNoJump)
{
    IMove& move = *ship->GetIMove();
    EXPECT_EQ(move.CheckCanMoveTo(r, false, true), IMove::kCanMove);
    order->IssueAutoAttackOrder(r, IOrder::kReplace, true);
    EXPECT_EQ(move.CheckCanMoveTo(r, false, true), IMove::kAutomaticOrderNeedsJump);
    EXPECT_EQ(move.CheckCanMoveTo(p, false, true), IMove::kCanMove);
    order->IssueAutoMoveArbitraryOrder(r, {}, IOrder::kReplace);
    EXPECT_EQ(move.CheckCanMoveTo(r, false, true), IMove::kCanMove);
}

// The move check with the mover's place taken once for a pass over many
// targets answers as the check that takes it target by target, and as the
// rule: an automatic order needs no jump only to the body a route would
// start from, which a ship in hyperspace takes from its jump, not from
// where it stands.
TEST_F(OrderQueue, TheMoverPlaceTakenOnceAnswersAsTheCheckOfEachTarget)
{
    struct Case {
        const char* name;
        int32_t hyperspaceState;
        // Expected for p, q, r and the lancer at p.
        int32_t expected[4];
        // Expected for the lancer charging at p and jumping to r.
        int32_t lancerCharging;
        int32_t lancerJumping;
    };
    const Case cases[] = {
        {"at p", IHyperspace::kNone,
         {IMove::kCanMove, IMove::kAutomaticOrderNeedsJump, IMove::kAutomaticOrderNeedsJump, IMove::kCanMove},
         IMove::kCanMove, IMove::kAutomaticOrderNeedsJump},
        {"charging at p", IHyperspace::kCharging,
         {IMove::kCanMove, IMove::kAutomaticOrderNeedsJump, IMove::kAutomaticOrderNeedsJump, IMove::kCanMove},
         IMove::kCanMove, IMove::kAutomaticOrderNeedsJump},
        {"jumping to r", IHyperspace::kHyperspace,
         {IMove::kAutomaticOrderNeedsJump, IMove::kAutomaticOrderNeedsJump, IMove::kCanMove,
          IMove::kAutomaticOrderNeedsJump},
         IMove::kAutomaticOrderNeedsJump, IMove::kCanMove},
    };
    IMove& move = *ship->GetIMove();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ship->GetIHyperspace()->state = IHyperspace::kNone;
        move.ClearMoves();
        order->IssueAutoAttackOrder(r, IOrder::kReplace, true);
        move.QueueHyperspace(p, r, false, false);
        ship->GetIHyperspace()->state = c.hyperspaceState;
        const MoverPlace place = move.PlaceAt(GetEntityOrbitBody(ship));
        Entity* const targets[] = {p, q, r, lancer};
        for (size_t t = 0; t < std::size(targets); ++t) {
            Entity* target = targets[t];
            SCOPED_TRACE(t);
            const int32_t each = move.CheckCanMoveToSeen(target, true);
            EXPECT_EQ(move.CheckCanMoveToSeen(target, true, place, GetEntityOrbitBody(target)), each);
            EXPECT_EQ(each, c.expected[t]);
        }
        // The lancer as a target charging its drive at p, then jumping to
        // r: whether it is out of hyperspace decides both the hidden test
        // and the body its route is weighed to.
        IMove& lancerMove = *lancer->GetIMove();
        lancerMove.QueueHyperspace(p, r, false, false);
        for (const int32_t state : {IHyperspace::kCharging, IHyperspace::kHyperspace}) {
            SCOPED_TRACE(state);
            lancer->GetIHyperspace()->state = state;
            const int32_t each = move.CheckCanMoveToSeen(lancer, true);
            EXPECT_EQ(move.CheckCanMoveToSeen(lancer, true, place, GetEntityOrbitBody(lancer)), each);
            EXPECT_EQ(each, state == IHyperspace::kCharging ? c.lancerCharging : c.lancerJumping);
        }
        lancer->GetIHyperspace()->state = IHyperspace::kNone;
        lancerMove.ClearMoves();
    }
    ship->GetIHyperspace()->state = IHyperspace::kNone;
}

TEST_F(OrderQueue, RouteLineStyles)
{
    OrderSegment none(ship, OrderKind::kNone);
    OrderSegment bomb(ship, OrderKind::kBombAuto);
    OrderSegment explore(ship, OrderKind::kExplore);
    EXPECT_EQ(order->GetRouteLineStyle(none, p, q), 0);
    EXPECT_EQ(order->GetRouteLineStyle(bomb, p, p), 3);
    EXPECT_EQ(order->GetRouteLineStyle(explore, p, q), 1);
}

// A computer player commanding its units takes no orders while a ship of
// its charges its jump.
TEST_F(OrderQueue, AShipOfAComputerPlayerTakesNoOrdersWhileCharging)
{
    scenario.PlayerAt(0).ai.isUnitAIControlActive = true;
    EXPECT_TRUE(order->CanAcceptOrders());
    ship->GetIHyperspace()->state = IHyperspace::kCharging;
    EXPECT_FALSE(order->CanAcceptOrders());
    order->IssueMoveArbitraryOrder(q, {}, IOrder::kReplace);
    EXPECT_TRUE(order->Segments().IsEmpty());
    ship->GetIHyperspace()->state = IHyperspace::kNone;
}

// Three orders saved and loaded: the same queue, the same sum, the same
// bytes written again.
TEST_F(OrderQueue, ASavedQueueOfThreeReadsBack)
{
    order->IssueMoveArbitraryOrder(q, {0.0f, 0.0f, 5000.0f}, IOrder::kReplace);
    order->IssueMoveToleranceOrder(lancer, 500.0f, IOrder::kKeep);
    order->IssueExitGravityWellOrder(p, star);
    order->IssueMoveToleranceOrder(lancer, 600.0f, IOrder::kKeep);
    order->IssueMoveArbitraryOrder(star, {}, IOrder::kKeep);
    ASSERT_EQ(Kinds(),
              (std::vector<int32_t>{OrderKind::kExitGravityWell, OrderKind::kMoveTolerance, OrderKind::kMoveArbitrary}));
    const int32_t sum = order->ComputeCheckSum();
    const int32_t id = ship->id;
    const int32_t starId = star->id;
    EXPECT_NE(scenario.Save(false).find("orderSegmentCount 3"), std::string::npos);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_TRUE(scenario.Reload(binary));
        Entity* loaded = scenario.World().FindEntityByID(id);
        IOrder* orders = loaded->GetIOrder();
        ASSERT_EQ(orders->Segments().Count(), 3);
        EXPECT_EQ(orders->GetCurrentSegment()->kind, OrderKind::kExitGravityWell);
        EXPECT_EQ(orders->GetCurrentSegment()->exitGravityWellTarget, scenario.World().FindEntityByID(starId));
        EXPECT_EQ(orders->ComputeCheckSum(), sum);
    }
}

// Saved state is outside data: a kind that names no order is kept and
// carried out as nothing, a target that names no entity is none, and a
// count beyond the segments costs only what is there.
TEST_F(OrderQueue, ASavedQueueIsReadAsOutsideData)
{
    order->IssueMoveArbitraryOrder(q, {}, IOrder::kReplace);
    std::string saved = scenario.Save(false);
    const size_t at = saved.find("orderSegmentCount 1");
    ASSERT_NE(at, std::string::npos);
    saved.replace(at, 19, "orderSegmentCount 9");
    const size_t kind = saved.find("m_order 7", at);
    ASSERT_NE(kind, std::string::npos);
    saved.replace(kind, 9, "m_order 99");
    const size_t target = saved.find("entityID " + std::to_string(q->id), kind);
    ASSERT_NE(target, std::string::npos);
    saved.replace(target, 9 + std::to_string(q->id).size(), "entityID 4711");
    const int32_t shipId = ship->id;
    const int32_t qId = q->id;
    scenario.Load(saved);
    IOrder* loaded = scenario.World().FindEntityByID(shipId)->GetIOrder();
    ASSERT_EQ(loaded->Segments().Count(), 1);
    EXPECT_EQ(loaded->GetCurrentOrderKind(), 99);
    EXPECT_EQ(loaded->GetCurrentSegment()->target, nullptr);
    EXPECT_EQ(loaded->GetOrderAI().GetRoutineForKind(99), nullptr);
    scenario.RunTicks(200);
    EXPECT_EQ(loaded->GetCurrentOrderKind(), 99);
    // A new order replaces it.
    loaded->IssueMoveArbitraryOrder(scenario.World().FindEntityByID(qId), {}, IOrder::kReplace);
    EXPECT_EQ(loaded->GetCurrentOrderKind(), OrderKind::kMoveArbitrary);
}

// An entity that leaves the galaxy leaves every queue aimed at it.
TEST_F(OrderQueue, AnEntityLeavingTheGalaxyLeavesTheQueuesAimedAtIt)
{
    order->IssueMoveToleranceOrder(lancer, 500.0f, IOrder::kReplace);
    order->IssueMoveArbitraryOrder(q, {}, IOrder::kKeep);
    scenario.World().QueueEntityRemoval(lancer);
    scenario.Flush();
    EXPECT_EQ(Kinds(), std::vector<int32_t>{OrderKind::kMoveArbitrary});
    EXPECT_EQ(ship->GetIMove()->GetFinalMoveTarget(), q);
}

} // namespace
} // namespace Tarv
