// The move queue in a real galaxy: a star with planets P (30000 units out)
// and Q (on the far side), a cruiser of radius 420 at P owned by player 0,
// who has explored every body. How segments finish, what a jump puts in
// front of the segment that needs it, the fail-safe at an exit point, what
// leaving the galaxy takes out of a queue, the arrival distances, orbiting
// and a saved queue read as outside data.
#include "entity/model/Entity.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbiter.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MoveSegment.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IOrder.h"
#include "foundation/math/FloatMath.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using SegmentKind = MoveSegment::Kind;

const GalaxyPosition kQueueStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class MoveQueue : public testing::Test {
protected:
    explicit MoveQueue(const Vector3& pOffset = {30000.0f, 0.0f, 0.0f},
                       const Vector3& qOffset = {-30000.0f, 0.0f, 0.0f})
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kQueueStarPlace);
        p = scenario.PlacePlanet(u"PlanetTerran", *star, pOffset);
        q = scenario.PlacePlanet(u"PlanetTerran", *star, qOffset);
        ship = scenario.PlaceShip(u"CapitalShipCruiser", *p, {5000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        for (Entity* body : {star, p, q})
            body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
        move = ship->GetIMove();
    }

    GalaxyBasis& Basis(Entity& entity) { return entity.GetISpatialModification()->GetModifiableBasis(); }
    std::vector<SegmentKind> Kinds() const
    {
        std::vector<SegmentKind> kinds;
        for (const MoveSegment& segment : move->Segments())
            kinds.push_back(segment.GetKind());
        return kinds;
    }
    float Distance(Entity& a, Entity& b) { return Vector3Length(Basis(a).position.GetOffsetTo(Basis(b).position)); }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* p = nullptr;
    Entity* q = nullptr;
    Entity* ship = nullptr;
    IMove* move = nullptr;
};

// A go-to with a tolerance of 500 that accepts closer: its destination lies
// 500 units short of the target on the ship's side, and it finishes as soon
// as the centres are less than 500 apart, the ship then told to stop.
TEST_F(MoveQueue, AGoToWithAToleranceFinishesInsideIt)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 0.0f, 10000.0f}, 0);
    scenario.Flush();
    move->QueueGoTo(frigate, true, 500.0f, true, true);
    const MoveSegment& front = *move->GetFrontSegment();
    const Vector3 toShip = Basis(*ship).position.GetOffsetTo(Basis(*frigate).position);
    EXPECT_EQ(Vector3Length(toShip), 10000.0f);
    const GalaxyPosition destination = move->GetDestinationPosition(front, false);
    const Vector3 fromFrigate = destination.GetOffsetTo(Basis(*frigate).position);
    EXPECT_NEAR(fromFrigate.z, -500.0f, 0.01f);
    EXPECT_NEAR(fromFrigate.x, 0.0f, 0.01f);
    EXPECT_EQ(ship->GetIShipPhysics()->GetPhysicsState().destination.goal, IShipPhysics::kGoToPosition);

    Basis(*ship).position = Basis(*frigate).position.Offset({0.0f, 0.0f, -501.0f});
    move->Update();
    EXPECT_EQ(move->Segments().Count(), 1);
    Basis(*ship).position = Basis(*frigate).position.Offset({0.0f, 0.0f, -499.0f});
    move->Update();
    EXPECT_TRUE(move->IsEmpty());
    EXPECT_TRUE(ship->GetIShipPhysics()->GetPhysicsState().IsDone());
}

// While the ship charges a jump nothing can be queued and it cannot be
// stopped; clearing its moves ends the jump.
TEST_F(MoveQueue, ChargingRefusesQueueingAndStopping)
{
    scenario.Connect(*p, *q);
    move->QueueGoToOffset({0.0f, 0.0f, 1000.0f}, p);
    ship->GetIHyperspace()->state = IHyperspace::kCharging;
    move->QueueGoToOffset({0.0f, 0.0f, 2000.0f}, p);
    move->QueueFaceDirection({1.0f, 0.0f, 0.0f});
    ASSERT_EQ(move->Segments().Count(), 1);
    EXPECT_EQ(move->GetFrontSegment()->offset.z, 1000.0f);
    move->StopMoving();
    EXPECT_EQ(move->Segments().Count(), 1);
    move->ClearMoves();
    EXPECT_TRUE(move->IsEmpty());
    EXPECT_EQ(ship->GetIHyperspace()->state, IHyperspace::kNone);
    move->QueueFaceDirection({1.0f, 0.0f, 0.0f});
    EXPECT_EQ(move->Segments().Count(), 1);
}

// A target at a body joined to the ship's own by a lane: the queue runs
// exit, rotate-to-charge and jump ahead of the segment that needed them.
TEST_F(MoveQueue, ADirectJumpPutsExitRotateAndJumpInFront)
{
    scenario.Connect(*p, *q);
    move->QueueGoToOffset({0.0f, 0.0f, 1000.0f}, q);
    EXPECT_EQ(Kinds(), (std::vector<SegmentKind>{SegmentKind::ExitGravityWell, SegmentKind::RotateToCharge, SegmentKind::HyperspaceToPosition,
                                          SegmentKind::GoToPosition}));
    for (const MoveSegment& segment : move->Segments()) {
        if (segment.goToPosition)
            continue;
        EXPECT_EQ(segment.hyperspaceSource, p);
        EXPECT_EQ(segment.hyperspaceTarget, q);
    }
    EXPECT_EQ(move->GetFirstHyperspaceSegment(), &*std::next(move->Segments().Begin(), 2));
    EXPECT_EQ(move->GetFinalMoveTarget(), q);
    // The exit starts the fail-safe afresh.
    EXPECT_FALSE(move->IsUsingFailSafeTimer());
}

// The known orbit body with the entity's own body given answers as the one
// that finds it: for a body, and for the ship at P and in hyperspace to Q,
// seen by its own player's ship and another's, revealed or not.
TEST_F(MoveQueue, TheKnownOrbitBodyWithItsBodyGivenAnswersAsWithout)
{
    scenario.Connect(*p, *q);
    Entity* other = scenario.PlaceShip(u"CapitalShipCruiser", *p, {-5000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    move->QueueGoToOffset({0.0f, 0.0f, 1000.0f}, q);
    ASSERT_NE(move->GetFirstHyperspaceSegment(), nullptr);
    for (const int32_t state : {IHyperspace::kNone, IHyperspace::kHyperspace}) {
        ship->GetIHyperspace()->state = state;
        for (const Entity* entity : {p, ship}) {
            for (const Entity* viewer : {ship, other}) {
                for (const bool reveal : {false, true}) {
                    SCOPED_TRACE(std::to_string(state) + (entity == p ? " body" : " ship") +
                                 (viewer == ship ? " own" : " other") + (reveal ? " revealed" : ""));
                    EXPECT_EQ(GetKnownOrbitBody(*entity, *viewer, reveal, GetEntityOrbitBody(entity)),
                              GetKnownOrbitBody(*entity, *viewer, reveal));
                }
            }
        }
    }
    // In hyperspace another player sees no body; its own player the one it
    // jumps to.
    EXPECT_EQ(GetKnownOrbitBody(*ship, *other, false), nullptr);
    EXPECT_EQ(GetKnownOrbitBody(*ship, *ship, false), q);
}

// A ship that cannot reach its exit point exactly, held 2500 units inside
// the exit sphere short of it (its surface 2080 from the point, nearer than
// 3000): the timer starts at once and the exit finishes 30 s later.
TEST_F(MoveQueue, AnExitThatCannotBeReachedFinishesThirtySecondsAfterTheTimerStarts)
{
    scenario.Connect(*p, *q);
    scenario.World().Start();
    move->QueueExitGravityWell(p, q);
    const GalaxyPosition exit = move->GetDestinationPosition(*move->GetFrontSegment(), false);
    const Vector3 inward = NormalizedVector3(Basis(*p).position.GetOffsetTo(exit));
    const GalaxyPosition held = exit.Offset(inward * 2500.0f);
    int32_t doneTick = -1;
    // The queue under test runs every tick here, not only at the ship's
    // turn in the order updates.
    scenario.actions = [&](GalaxyScenario& s, int32_t tick) {
        Basis(*ship).position = held;
        ship->GetIRigidBody()->SetLinearVelocity({});
        move->Update();
        if (doneTick < 0 && move->IsEmpty())
            doneTick = tick;
        (void)s;
    };
    scenario.RunTicks(1);
    ASSERT_TRUE(move->IsUsingFailSafeTimer());
    EXPECT_EQ(move->FailSafeTimerStart(), 0.0f);
    scenario.RunTicks(3100);
    // 30 s are 3000 ticks of 0.01 s; the first update past them finishes.
    EXPECT_GE(doneTick, 3000);
    EXPECT_LE(doneTick, 3003);
}

// What leaves the galaxy leaves every queue: a segment aiming at it goes,
// the front finished first and the next started.
TEST_F(MoveQueue, RemovingATargetTakesItsSegmentsAndStartsTheNext)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 0.0f, 10000.0f}, 0);
    scenario.Flush();
    move->QueueFaceDirection({1.0f, 0.0f, 0.0f});
    move->QueueGoTo(frigate, true, 0.0f, false, false);
    move->QueueGoTo(frigate, true, 0.0f, false, true);
    ASSERT_EQ(move->Segments().Count(), 3);
    move->RemoveSegmentsTargeting(frigate);
    EXPECT_EQ(Kinds(), std::vector<SegmentKind>{SegmentKind::FaceDirection});
    EXPECT_EQ(ship->GetIShipPhysics()->GetPhysicsState().destination.goal, IShipPhysics::kFaceDirection);
}

// A go-to the ship passes through when another order follows; a go-to with
// a tolerance keeps stopping.
TEST_F(MoveQueue, AFrontGoToBecomesAPassThrough)
{
    move->QueueGoToOffset({0.0f, 0.0f, 1000.0f}, p);
    move->MakeFrontPassThrough();
    EXPECT_EQ(Kinds(), std::vector<SegmentKind>{SegmentKind::GoThruPosition});
    move->QueueGoTo(p, true, 200.0f, true, true);
    move->MakeFrontPassThrough();
    EXPECT_EQ(Kinds(), std::vector<SegmentKind>{SegmentKind::GoToPosition});
}

// Another ship: the two radii; another body: its move area; the ship's own
// planet, which has a mesh: the two radii.
TEST_F(MoveQueue, ArrivalDistances)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 0.0f, 10000.0f}, 0);
    scenario.Flush();
    const float shipRadius = ship->GetISpatial()->GetRadius();
    EXPECT_EQ(shipRadius, 420.0f);
    EXPECT_EQ(move->GetArrivalDistance(*frigate), 420.0f + 120.0f);
    EXPECT_EQ(move->GetArrivalDistance(*q), 24000.0f);
    EXPECT_EQ(move->GetArrivalDistance(*star), 90000.0f);
    EXPECT_EQ(move->GetArrivalDistance(*p), 420.0f + p->GetISpatial()->GetRadius());
}

// At 1000 units from its planet a ship orbits at a degree a second: 17.45
// units in a second, at the same distance, and its orbit velocity says so.
TEST_F(MoveQueue, AnOrbiterAtAThousandUnitsMovesAboutSeventeenAndAHalfUnitsASecond)
{
    Entity* near = scenario.PlaceShip(u"FrigateLancer", *p, {1000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    const GalaxyPosition before = Basis(*near).position;
    IOrbiter* orbiter = near->GetIOrbiter();
    ASSERT_NE(orbiter, nullptr);
    IOrbiter::Orbit(*near, *orbiter, 1.0f);
    EXPECT_NEAR(Vector3Length(Basis(*near).position.GetOffsetTo(before)), 17.45f, 0.01f);
    EXPECT_NEAR(Distance(*near, *p), 1000.0f, 0.01f);
    EXPECT_NEAR(Vector3Length(orbiter->orbitVelocity), 17.45f, 0.01f);
}

// A queue read from a save holds what the save held; a saved segment with
// two kinds is dropped as the galaxy finishes loading, and said so.
TEST_F(MoveQueue, ASavedSegmentOfTwoKindsIsDroppedOnLoad)
{
    move->QueueGoToOffset({0.0f, 0.0f, 1000.0f}, p);
    move->QueueFaceDirection({1.0f, 0.0f, 0.0f});
    move->QueueGoTo(p, true, 300.0f, false, false);
    ASSERT_EQ(move->Segments().Count(), 2);
    const int32_t shipId = ship->id;
    const std::string saved = scenario.Save(false);

    ASSERT_TRUE(scenario.Load(saved));
    Entity* loaded = scenario.World().FindEntityByID(shipId);
    EXPECT_EQ(loaded->GetIMove()->Segments().Count(), 2);
    EXPECT_EQ(loaded->GetIMove()->GetFrontSegment()->tolerance, 300.0f);

    const size_t goTo = saved.find("goToPosition TRUE");
    ASSERT_NE(goTo, std::string::npos);
    const size_t face = saved.find("faceDirection FALSE", goTo);
    ASSERT_NE(face, std::string::npos);
    std::string mended = saved;
    mended.replace(face, 19, "faceDirection TRUE ");
    TestKit::ReportCapture reports;
    scenario.Load(mended);
    loaded = scenario.World().FindEntityByID(shipId);
    ASSERT_EQ(loaded->GetIMove()->Segments().Count(), 1);
    EXPECT_TRUE(loaded->GetIMove()->GetFrontSegment()->faceDirection);
    EXPECT_TRUE(reports.Contains("move segment of 2 kinds is dropped"));
}

// What a saved segment names that is no place (here a player) is forgotten
// as the galaxy finishes loading, said so: the run measures from what a
// segment names, and only a place's leaving takes it out of the queues (a
// go-to naming a weapon named it once the weapon was gone; a turn toward a
// jump to a player had no place to turn to).
TEST_F(MoveQueue, WhatASavedSegmentNamesThatIsNoPlaceIsForgotten)
{
    struct Case {
        const char* field;
        std::vector<std::pair<std::string, std::string>> kind;
    };
    const std::vector<Case> cases = {
        {"target", {}},
        {"hyperspaceTarget", {{"goToPosition TRUE", "goToPosition FALSE"}, {"rotateToCharge FALSE", "rotateToCharge TRUE"}}},
        {"hyperspaceSource", {}},
        {"collisionTarget", {}},
    };
    move->QueueGoTo(p, true, 300.0f, false, false);
    const int32_t shipId = ship->id;
    const std::string original = scenario.Save(false);
    const int32_t playerId = (*scenario.World().EntitiesOfType(EntityType::Player).begin())->id;
    for (const Case& item : cases) {
        SCOPED_TRACE(item.field);
        std::string saved = original;
        const std::string field = "\t" + std::string(item.field) + "\r\n\t\t\tentityID ";
        const size_t at = saved.find(field, saved.find("moveSegment\r\n"));
        ASSERT_NE(at, std::string::npos);
        const size_t id = at + field.size();
        saved.replace(id, saved.find("\r\n", id) - id, std::to_string(playerId));
        for (const auto& [from, to] : item.kind) {
            const size_t kind = saved.find(from);
            ASSERT_NE(kind, std::string::npos) << from;
            saved.replace(kind, from.size(), to);
        }
        TestKit::ReportCapture reports;
        scenario.Load(saved);
        const IMove& loaded = *scenario.World().FindEntityByID(shipId)->GetIMove();
        ASSERT_EQ(loaded.Segments().Count(), 1);
        const MoveSegment& front = *loaded.GetFrontSegment();
        for (const Entity* named : {front.target, front.hyperspaceTarget, front.hyperspaceSource, front.collisionTarget})
            EXPECT_TRUE(named == nullptr || named->GetISpatial());
        EXPECT_TRUE(reports.Contains("IMove: a saved move segment names entity " + std::to_string(playerId) +
                                     ", which is no place; it is forgotten\n"))
            << reports.Text();
        scenario.RunTicks(10);
    }
}

// A saved segment naming another owner (here a second cruiser) is the
// mover's own after the load, and a jump's end naming it is forgotten,
// reported (a jump's ends are orbit bodies, which never leave, or the
// segment's target): the cruiser's leaving reaches no queue through them,
// and the segment would name it in the checksums and saves after it.
TEST_F(MoveQueue, ASavedSegmentIsItsMoversOwnAndJumpsOnlyBetweenWhatStays)
{
    Entity* other = scenario.PlaceShip(u"CapitalShipCruiser", *p, {-5000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    move->QueueGoTo(p, true, 300.0f, false, false);
    const int32_t shipId = ship->id;
    const std::string otherId = std::to_string(other->id);
    const std::string original = scenario.Save(false);
    const std::vector<std::pair<std::string, std::string>> fields = {
        {"owner", std::to_string(shipId)}, {"hyperspaceTarget", "-1"}, {"hyperspaceSource", "-1"}};
    for (const auto& [label, value] : fields) {
        SCOPED_TRACE(label);
        std::string saved = original;
        const std::string field = "\t" + label + "\r\n\t\t\tentityID ";
        const size_t at = saved.find(field + value + "\r\n", saved.find("moveSegment\r\n"));
        ASSERT_NE(at, std::string::npos);
        saved.replace(at + field.size(), value.size(), otherId);
        TestKit::ReportCapture reports;
        scenario.Load(saved);
        Galaxy& galaxy = scenario.World();
        Entity* loaded = galaxy.FindEntityByID(shipId);
        ASSERT_EQ(loaded->GetIMove()->Segments().Count(), 1);
        const MoveSegment& front = *loaded->GetIMove()->GetFrontSegment();
        EXPECT_EQ(front.owner, loaded);
        EXPECT_EQ(front.hyperspaceTarget, nullptr);
        EXPECT_EQ(front.hyperspaceSource, nullptr);
        if (label != "owner")
            EXPECT_TRUE(reports.Contains("IMove: a saved move segment jumps by entity " + otherId +
                                         ", which is neither its target nor an orbit body; it is forgotten\n"))
                << reports.Text();
        galaxy.QueueEntityRemoval(galaxy.FindEntityByID(std::stoi(otherId)));
        scenario.Flush();
        galaxy.ComputeChecksum(true);
        scenario.Save(true);
    }
}

// What a queue holds of a segment, its owner aside.
std::string Described(const MoveSegment& segment)
{
    return std::to_string(static_cast<int32_t>(segment.GetKind())) + (segment.done ? " done " : " ") +
           std::to_string(reinterpret_cast<std::uintptr_t>(segment.target)) + " " +
           std::to_string(reinterpret_cast<std::uintptr_t>(segment.collisionTarget)) + " " +
           std::to_string(segment.offset.x) + "," + std::to_string(segment.offset.y) + "," +
           std::to_string(segment.offset.z) + " " + std::to_string(segment.tolerance) +
           (segment.useTolerance ? " within " : " ") + std::to_string(segment.direction.x) + "," +
           std::to_string(segment.direction.z) + (segment.follow ? " follow" : "");
}

// Two ships' queues hold the same segments and their physics the same
// request.
void ExpectSameMoves(Entity& one, Entity& other)
{
    IMove& a = *one.GetIMove();
    IMove& b = *other.GetIMove();
    ASSERT_EQ(a.Segments().Count(), b.Segments().Count());
    for (auto x = a.Segments().Begin(), y = b.Segments().Begin(); x != a.Segments().End(); ++x, ++y)
        EXPECT_EQ(Described(*x), Described(*y));
    EXPECT_EQ(one.GetIShipPhysics()->GetPhysicsState().ComputeCheckSum(),
              other.GetIShipPhysics()->GetPhysicsState().ComputeCheckSum());
}

// A queue cleared for a new segment, where its one segment names the same
// entities as the new one, takes the new one in its place; it must end as a
// queue emptied first would, physics request included, and the galaxy must
// still reach the ship when the named entity leaves. Two cruisers in one
// place: one queues over its segment, the other has its moves cleared
// between.
TEST_F(MoveQueue, QueueingOverOneSegmentEndsAsOnAnEmptyQueue)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 0.0f, 10000.0f}, 0);
    Entity* other = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 3000.0f, 10000.0f}, 0);
    Entity* twin = scenario.PlaceShip(u"CapitalShipCruiser", *p, {5000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    using Queueing = std::function<void(IMove&)>;
    const Queueing toFrigate = [&](IMove& m) { m.QueueGoToOffset({0.0f, 0.0f, -1000.0f}, frigate); };
    const Queueing nearFrigate = [&](IMove& m) { m.QueueGoTo(frigate, true, 800.0f, true, true); };
    const Queueing throughFrigate = [&](IMove& m) { m.QueueGoThruOffset({200.0f, 0.0f, 0.0f}, frigate); };
    const Queueing face = [](IMove& m) { m.QueueFaceDirection({1.0f, 0.0f, 0.0f}); };
    const Queueing faceOther = [](IMove& m) { m.QueueFaceDirection({0.0f, 0.0f, 1.0f}); };
    const Queueing detour = [&](IMove& m) { m.QueueAvoidCollision({0.0f, 500.0f, 0.0f}, frigate, other); };
    const Queueing two = [&](IMove& m) {
        m.QueueGoToOffset({0.0f, 0.0f, 500.0f}, frigate);
        m.QueueGoTo(frigate, true, 0.0f, false, false);
    };
    struct Case {
        const char* name;
        Queueing before;
        Queueing after;
    };
    const std::vector<Case> cases = {
        {"the same target, a new offset", toFrigate, [&](IMove& m) { m.QueueGoToOffset({0.0f, 0.0f, -900.0f}, frigate); }},
        {"the same target, another kind", nearFrigate, toFrigate},
        {"a pass-through, then a go-to", throughFrigate, toFrigate},
        {"a detour, whose obstacle the go-to lacks", detour, toFrigate},
        {"two segments", two, toFrigate},
        {"no target, then a target", face, toFrigate},
        {"a target, then none", toFrigate, face},
        {"no target either time", face, faceOther},
    };
    IMove& kept = *move;
    IMove& cleared = *twin->GetIMove();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(kept);
        c.before(cleared);
        c.after(kept);
        cleared.ClearMoves();
        c.after(cleared);
        ExpectSameMoves(*ship, *twin);
        kept.ClearMoves();
        cleared.ClearMoves();
    }
    // A ship it never named before: named over a segment naming nothing,
    // then queued over its own segment, it still reaches the ship when it
    // leaves.
    Entity* fresh = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, -3000.0f, 10000.0f}, 0);
    scenario.Flush();
    face(kept);
    kept.QueueGoToOffset({0.0f, 0.0f, -1000.0f}, fresh);
    kept.QueueGoToOffset({0.0f, 0.0f, -700.0f}, fresh);
    ASSERT_EQ(kept.GetFrontSegment()->offset.z, -700.0f);
    scenario.World().QueueEntityRemoval(fresh);
    scenario.Flush();
    EXPECT_TRUE(kept.IsEmpty());
}

// A segment started sets the ship's request once; it must be the request a
// later update of the segment, with nothing changed, sets again.
TEST_F(MoveQueue, AStartedSegmentAsksWhatItsNextUpdateAsks)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 0.0f, 10000.0f}, 0);
    Entity* other = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 3000.0f, 10000.0f}, 0);
    scenario.Flush();
    const std::vector<std::pair<const char*, std::function<void()>>> starts = {
        {"go to an offset", [&] { move->QueueGoToOffset({0.0f, 0.0f, -1000.0f}, frigate); }},
        {"go to within a tolerance", [&] { move->QueueGoTo(frigate, true, 800.0f, true, true); }},
        {"follow", [&] { move->QueueGoTo(frigate, true, 800.0f, true, true, true); }},
        {"pass through", [&] { move->QueueGoThruOffset({200.0f, 0.0f, 0.0f}, frigate); }},
        {"go to a moving offset", [&] { move->QueueGoToMovingOffset({0.0f, 100.0f, 0.0f}, frigate); }},
        {"face a direction", [&] { move->QueueFaceDirection({0.0f, 1.0f, 1.0f}); }},
        {"a detour before a go-to",
         [&] {
             move->QueueGoToOffset({0.0f, 0.0f, -1000.0f}, frigate);
             move->QueueAvoidCollision({0.0f, 500.0f, 0.0f}, frigate, other);
         }},
    };
    for (const auto& [name, start] : starts) {
        SCOPED_TRACE(name);
        move->ClearMoves();
        ship->GetIShipPhysics()->GetPhysicsState().SetFinished();
        start();
        const int32_t started = ship->GetIShipPhysics()->GetPhysicsState().ComputeCheckSum();
        const std::string front = Described(*move->GetFrontSegment());
        move->Update();
        ASSERT_FALSE(move->IsEmpty());
        EXPECT_EQ(Described(*move->GetFrontSegment()), front);
        EXPECT_EQ(ship->GetIShipPhysics()->GetPhysicsState().ComputeCheckSum(), started);
    }
}

// A go-to an offset of a target the caller has found reachable skips only
// the start's move check: it must end as the plain go-to does, segments and
// physics request, over any queue. The plain go-to still asks: to an enemy
// the player does not see, its segment is done at once.
TEST_F(MoveQueue, AGoToAReachableTargetEndsAsThePlainGoTo)
{
    Entity* frigate = scenario.PlaceShip(u"FrigateLancer", *p, {5000.0f, 0.0f, 10000.0f}, 0);
    Entity* twin = scenario.PlaceShip(u"CapitalShipCruiser", *p, {5000.0f, 0.0f, 0.0f}, 0);
    Entity* hidden = scenario.PlaceShip(u"FrigateLancer", *q, {5000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    ASSERT_EQ(move->CheckCanMoveTo(frigate, false, true), IMove::kCanMove);
    const Vector3 offset{0.0f, 0.0f, -800.0f};
    using Queueing = std::function<void(IMove&)>;
    struct Case {
        const char* name;
        Queueing before;
    };
    const std::vector<Case> cases = {
        {"an empty queue", [](IMove&) {}},
        {"a go-to the same target", [&](IMove& m) { m.QueueGoToOffset({0.0f, 0.0f, 500.0f}, frigate); }},
        {"a facing", [](IMove& m) { m.QueueFaceDirection({1.0f, 0.0f, 0.0f}); }},
        {"two segments",
         [&](IMove& m) {
             m.QueueGoToOffset({0.0f, 0.0f, 500.0f}, frigate);
             m.QueueGoTo(frigate, true, 0.0f, false, false);
         }},
    };
    IMove& reached = *move;
    IMove& plain = *twin->GetIMove();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.before(reached);
        c.before(plain);
        reached.QueueGoToReachableOffset(offset, *frigate);
        plain.QueueGoToOffset(offset, frigate);
        ExpectSameMoves(*ship, *twin);
        reached.ClearMoves();
        plain.ClearMoves();
    }
    ASSERT_NE(move->CheckCanMoveTo(hidden, false, true), IMove::kCanMove);
    move->QueueGoToOffset(offset, hidden);
    ASSERT_NE(move->GetFrontSegment(), nullptr);
    EXPECT_TRUE(move->GetFrontSegment()->done);
}

// A route over the star: one go-to for the star goes in front, its
// tolerance the star's move area; the jump on to Q is planned only once
// the ship is at the star. P and Q lie 100000 units from the star, 30
// degrees apart, beyond each other's wells and the star's.
class MoveQueueOverARoute : public MoveQueue {
protected:
    MoveQueueOverARoute() : MoveQueue({100000.0f, 0.0f, 0.0f}, {86602.5f, 0.0f, 50000.0f}) {}
};

TEST_F(MoveQueueOverARoute, OneBodyBetweenPutsOneGoToInFront)
{
    scenario.Connect(*p, *star);
    scenario.Connect(*star, *q);
    scenario.World().Start();
    move->QueueGoToOffset({0.0f, 0.0f, 5000.0f}, q);
    ASSERT_EQ(Kinds(), (std::vector<SegmentKind>{SegmentKind::GoToPosition, SegmentKind::GoToPosition}));
    const MoveSegment& front = *move->GetFrontSegment();
    EXPECT_EQ(front.target, star);
    EXPECT_TRUE(front.useTolerance);
    EXPECT_EQ(front.tolerance, 90000.0f);

    // Each jump's destination, as it is queued.
    std::vector<const Entity*> jumps;
    scenario.actions = [&](GalaxyScenario&, int32_t) {
        const MoveSegment* jump = move->GetFirstHyperspaceSegment();
        if (!jump || (!jumps.empty() && jumps.back() == jump->hyperspaceTarget))
            return;
        jumps.push_back(jump->hyperspaceTarget);
        if (jump->hyperspaceTarget == q) {
            EXPECT_EQ(GetEntityOrbitBody(ship), star);
        }
    };
    for (int32_t i = 0; i < 600 && !move->IsEmpty(); ++i)
        scenario.RunTicks(100);
    EXPECT_TRUE(move->IsEmpty());
    EXPECT_EQ(GetEntityOrbitBody(ship), q);
    EXPECT_LT(Vector3Length(Basis(*ship).position.GetOffsetTo(Basis(*q).position.Offset({0.0f, 0.0f, 5000.0f}))),
              105.0f);
    EXPECT_EQ(jumps, (std::vector<const Entity*>{star, q}));
}

} // namespace
} // namespace Tarv
