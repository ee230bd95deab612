// The collision responses in a real galaxy, with the ships' boxes from
// their meshes: frigates of 40 x 25 x 110 half extents (radius 120) and
// cruisers of 150 x 80 x 380 (radius 420), all facing +z, at a planet far
// from everything else. A separation pass pushes overlapping ships apart
// by the depth of their boxes' overlap (when that is below the spheres'),
// as far as each may be moved; detours are planned around what lies ahead.
#include "entity/model/Entity.h"
#include "entitytypes/definitions/FleetDef.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/movement/Collision.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseDef.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/OrientedBox.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class Collisions : public testing::Test {
protected:
    Collisions()
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kStarPlace);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
    }

    Entity* Ship(std::u16string_view name, float z)
    {
        return scenario.PlaceShip(name, *planet, {8000.0f, 0.0f, z}, 0);
    }
    // A far goal keeps the ship active without moving it.
    void Order(Entity& ship) { ship.GetIMove()->QueueGoToOffset({8000.0f, 0.0f, 20000.0f}, planet); }
    float Z(const Entity& ship) const { return ship.GetISpatial()->GetBasis().position.local.z - 50000.0f; }
    void Separate()
    {
        scenario.Flush();
        scenario.World().Dynamics().UpdateCollisions(false);
    }

    GalaxyScenario scenario;
    Entity* planet = nullptr;
};

// Boxes 200 apart overlap by 220 - 200 = 20 along z (the spheres by 40):
// each frigate moves 10 away from the other.
TEST_F(Collisions, TwoFrigatesSplitTheOverlap)
{
    Entity* first = Ship(u"FrigateLancer", 0.0f);
    Entity* second = Ship(u"FrigateLancer", 200.0f);
    Order(*first);
    Separate();
    EXPECT_FLOAT_EQ(Z(*first), -10.0f);
    EXPECT_FLOAT_EQ(Z(*second), 210.0f);
}

// Boxes 450 apart overlap by 490 - 450 = 40: the frigate moves the whole
// 40, whichever of the two is moving; the cruiser stays.
TEST_F(Collisions, AFrigateBumpingACapitalShipIsPushedTheWholeOverlap)
{
    for (const bool frigateMoves : {true, false}) {
        SCOPED_TRACE(frigateMoves);
        GalaxyScenario& s = scenario;
        Entity* cruiser = Ship(u"CapitalShipCruiser", 20000.0f * (frigateMoves ? 0.0f : 1.0f));
        Entity* frigate = Ship(u"FrigateLancer", 20000.0f * (frigateMoves ? 0.0f : 1.0f) + 450.0f);
        Order(frigateMoves ? *frigate : *cruiser);
        Separate();
        const float base = frigateMoves ? 0.0f : 20000.0f;
        EXPECT_FLOAT_EQ(Z(*cruiser), base);
        EXPECT_FLOAT_EQ(Z(*frigate), base + 490.0f);
        s.World().QueueEntityRemoval(cruiser);
        s.World().QueueEntityRemoval(frigate);
        s.Flush();
    }
}

// A star base: a body with engines (or none) that ships never push.
class StarBaseThing final : public Entity,
                            public IMove,
                            public IShipPhysics,
                            public IStarBase,
                            public ISpatial,
                            public ISpatialModification {
public:
    explicit StarBaseThing(bool canMove)
        : Entity(definition_), IMove(static_cast<Entity&>(*this)),
          IShipPhysics(static_cast<Entity&>(*this), canMove ? MovingEngines() : NoEngines()),
          IStarBase(static_cast<Entity&>(*this), starBaseDef_)
    {
    }
    TARV_ENTITY_ANSWERS(IMove, GetIMove)
    TARV_ENTITY_ANSWERS(IShipPhysics, GetIShipPhysics)
    TARV_ENTITY_ANSWERS(IStarBase, GetIStarBase)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    float GetArrivalTolerance() const override { return 0.0f; }
    EntityDefName& GetCreationSourceAbility() override { return ability_; }
    bool MeetsLevelRequirements(const StarBaseLevelRequirements&) const override { return true; }
    bool IsOperational() const override { return true; }
    const GalaxyBasis& GetBasis() const override { return basis; }
    float GetRadius() const override { return 500.0f; }
    GalaxyBasis& GetModifiableBasis() override { return basis; }

    GalaxyBasis basis;

private:
    static const IShipPhysicsDefinition& MovingEngines()
    {
        static IShipPhysicsDefinition engines = [] {
            IShipPhysicsDefinition definition;
            definition.maxAccelerationLinear = 1.0f;
            return definition;
        }();
        return engines;
    }
    static const IShipPhysicsDefinition& NoEngines()
    {
        static const IShipPhysicsDefinition engines;
        return engines;
    }
    FleetDef definition_;
    EntityDefName ability_;
    IStarBaseDef starBaseDef_;
};

// A ship whose front order uses an ability that may not touch its target
// (a colony frigate colonising) collides with nothing meanwhile: two such
// frigates 200 apart keep their places; their orders cleared, they split
// the overlap as two lancers do.
TEST_F(Collisions, AShipUsingAnAbilityThatMayNotTouchItsTargetCollidesWithNothing)
{
    Entity* first = Ship(u"FrigateColony", 0.0f);
    Entity* second = Ship(u"FrigateColony", 200.0f);
    scenario.Flush();
    for (Entity* ship : {first, second}) {
        ship->GetIAbilityContainer()->CreateAbilities(true);
        ship->GetIOrder()->IssueUseTargetAbilityOrder(Vector3(), 0, planet, true, IOrder::kReplaceAndLeaveFormation);
    }
    EXPECT_FALSE(first->GetICollidable()->CanCollideWith(*second));
    Order(*first);
    Separate();
    EXPECT_FLOAT_EQ(Z(*first), 0.0f);
    EXPECT_FLOAT_EQ(Z(*second), 200.0f);
    for (Entity* ship : {first, second})
        ship->GetIOrder()->StopAndLeaveFormation();
    EXPECT_TRUE(first->GetICollidable()->CanCollideWith(*second));
    Order(*first);
    Separate();
    EXPECT_FLOAT_EQ(Z(*first), -10.0f);
    EXPECT_FLOAT_EQ(Z(*second), 210.0f);
}

// A ship's leave to collide is asked once for all its pairs in a pass:
// it answers alike whatever the other, and a response between the asks
// (pushes, a detour queued or not) leaves it as it was, for a ship using
// an ability that may not touch its target and for one that is not,
// standing or moving toward the other.
TEST_F(Collisions, AResponseLeavesEachShipsLeaveToCollideAsItWas)
{
    struct Case {
        bool usingAbility;
        bool moving;
    };
    float x = 8000.0f;
    for (const Case c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        // Each pair 3,000 aside of the one before.
        x += 3000.0f;
        Entity* first = scenario.PlaceShip(u"FrigateColony", *planet, {x, 0.0f, 0.0f}, 0);
        Entity* second = scenario.PlaceShip(u"FrigateColony", *planet, {x, 0.0f, 200.0f}, 0);
        scenario.Flush();
        first->GetIAbilityContainer()->CreateAbilities(true);
        if (c.usingAbility)
            first->GetIOrder()->IssueUseTargetAbilityOrder(Vector3(), 0, planet, true,
                                                           IOrder::kReplaceAndLeaveFormation);
        if (c.moving) {
            Order(*first);
            first->GetIRigidBody()->SetLinearVelocity({0.0f, 0.0f, 300.0f});
            first->GetIRigidBody()->Integrate(0.0f);
        }
        scenario.Flush();
        const ICollidable& leave = *first->GetICollidable();
        const bool before = leave.CanCollideWith(*second);
        EXPECT_EQ(before, !c.usingAbility);
        EXPECT_EQ(leave.CanCollideWith(*planet), before);
        for (int push = 0; push < 3; ++push) {
            RespondToCollision(*second, {0.0f, 0.0f, -4.0f}, *first, {0.0f, 0.0f, 1.0f});
            EXPECT_EQ(leave.CanCollideWith(*second), before) << c.usingAbility << c.moving << push;
            EXPECT_TRUE(second->GetICollidable()->CanCollideWith(*first));
        }
    }
}

TEST_F(Collisions, StarBasesAreImmovableAgainstShipsAndTheSecondOfTwoMoves)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", 0.0f);
    Entity* frigate = Ship(u"FrigateLancer", 1000.0f);
    scenario.Flush();
    // Even a star base with engines is not pushed by ships.
    StarBaseThing engined(true);
    EXPECT_TRUE(IsImmovableAgainst(engined, *cruiser));
    EXPECT_TRUE(IsImmovableAgainst(engined, *frigate));
    EXPECT_FALSE(IsImmovableAgainst(*cruiser, engined));
    EXPECT_TRUE(IsImmovableAgainst(*cruiser, *frigate));
    EXPECT_FALSE(IsImmovableAgainst(*frigate, *cruiser));
    // Star bases without engines cannot move at all.
    StarBaseThing base(false);
    StarBaseThing other(false);
    EXPECT_TRUE(IsImmovableAgainst(base, other));
    EXPECT_TRUE(IsImmovableAgainst(other, base));
    // The planet cannot move at all.
    EXPECT_TRUE(IsImmovableAgainst(*planet, *frigate));

    // Both fixed: the second is moved back by the correction.
    RespondToCollision(base, {3.0f, 0.0f, 0.0f}, other, {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(base.basis.position, GalaxyPosition());
    EXPECT_EQ(other.basis.position.GetOffsetTo(GalaxyPosition()).x, -3.0f);
}

// The response moves what may be moved: a frigate against a cruiser or
// the planet the whole correction, whichever is listed first, and two
// cruisers half of it each.
TEST_F(Collisions, TheResponseMovesWhatMayBeMovedWhicheverComesFirst)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", 0.0f);
    Entity* frigate = Ship(u"FrigateLancer", 3000.0f);
    Entity* other = Ship(u"CapitalShipCruiser", 6000.0f);
    scenario.Flush();
    struct Case {
        Entity* a;
        Entity* b;
        float aMoves;
        float bMoves;
    };
    const Case cases[] = {
        {cruiser, frigate, 0.0f, -4.0f},
        {frigate, cruiser, 4.0f, 0.0f},
        {cruiser, other, 2.0f, -2.0f},
        {planet, frigate, 0.0f, -4.0f},
        {frigate, planet, 4.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(&c - cases);
        const float aBefore = c.a->GetISpatial()->GetBasis().position.local.z;
        const float bBefore = c.b->GetISpatial()->GetBasis().position.local.z;
        RespondToCollision(*c.a, {0.0f, 0.0f, 4.0f}, *c.b, {0.0f, 0.0f, 1.0f});
        EXPECT_EQ(c.a->GetISpatial()->GetBasis().position.local.z - aBefore, c.aMoves);
        EXPECT_EQ(c.b->GetISpatial()->GetBasis().position.local.z - bBefore, c.bMoves);
    }
}

} // namespace
} // namespace Tarv

namespace Tarv {
namespace {

// A cruiser flies toward +z; an obstacle stands 3000 ahead.
// Every float of a collidable's shapes, as bits; the path shapes with
// them or not.
std::vector<uint32_t> ShapeBits(const ICollidable& shapes, bool withPaths)
{
    std::vector<uint32_t> bits;
    const auto add = [&bits](const Vector3& v) {
        for (const float f : {v.x, v.y, v.z})
            bits.push_back(std::bit_cast<uint32_t>(f));
    };
    const auto addBox = [&](const CollisionBox& box) {
        add(box.centre);
        add(box.halfExtents);
        for (int32_t row = 0; row < 3; ++row)
            add(box.orientation.Row(row));
    };
    addBox(shapes.meshBox);
    if (!withPaths)
        return bits;
    addBox(shapes.pathBox);
    add(shapes.pathCapsuleStart);
    add(shapes.pathCapsuleEnd);
    add(shapes.pathSphereCentre.local);
    for (const float f : {shapes.pathCapsuleRadius, shapes.pathSphereRadius})
        bits.push_back(std::bit_cast<uint32_t>(f));
    for (const int32_t sector : {shapes.pathSphereCentre.sectorX, shapes.pathSphereCentre.sectorY,
                                 shapes.pathSphereCentre.sectorZ})
        bits.push_back(static_cast<uint32_t>(sector));
    return bits;
}

GalaxyBasis& Basis(Entity& ship)
{
    return ship.GetISpatialModification()->GetModifiableBasis();
}

// A pass without the look-ahead refreshes only the mesh's box; the pass
// that looks ahead then holds the path shapes a refresh at every pass
// would hold. Two twins take the same changes, one refreshed whole at every
// step, the other only its box but at the steps marked whole; their shapes
// agree to the bit at each step (the box) and at each whole step (all).
TEST_F(Collisions, PathShapesTakenOnlyWhenLookingAheadAreThoseOfEveryPass)
{
    Entity* every = Ship(u"CapitalShipCruiser", 0.0f);
    Entity* some = Ship(u"CapitalShipCruiser", 0.0f);
    scenario.Flush();
    const struct {
        const char* change;
        void (*apply)(Entity&, Entity& planet);
        bool whole;
    } steps[] = {
        {"nothing", [](Entity&, Entity&) {}, true},
        {"moved", [](Entity& s, Entity&) { Basis(s).position.Add({5.0f, 0.0f, 1.0f}); },
         false},
        {"ordered", [](Entity& s, Entity& p) { s.GetIMove()->QueueGoToOffset({8000.0f, 0.0f, 20000.0f}, &p); }, false},
        {"turned",
         [](Entity& s, Entity&) {
             Basis(s).orientation =
                 MakeBasisFromForwardUp(NormalizedVector3({1.0f, 0.0f, 1.0f}), {0.0f, 1.0f, 0.0f});
         },
         false},
        {"moved again", [](Entity& s, Entity&) { Basis(s).position.Add({0.0f, 3.0f, 0.0f}); },
         true},
        {"nothing after a whole step", [](Entity&, Entity&) {}, true},
        {"turned back",
         [](Entity& s, Entity&) { Basis(s).orientation = IdentityMatrix3(); },
         false},
        {"turned and back before a whole step",
         [](Entity& s, Entity&) {
             Basis(s).orientation =
                 MakeBasisFromForwardUp(NormalizedVector3({0.0f, 1.0f, 1.0f}), {0.0f, 0.0f, -1.0f});
         },
         false},
        {"turned back again",
         [](Entity& s, Entity&) { Basis(s).orientation = IdentityMatrix3(); },
         true},
        {"stopped", [](Entity& s, Entity&) { s.GetIMove()->StopMoving(); }, true},
    };
    for (const auto& step : steps) {
        step.apply(*every, *planet);
        step.apply(*some, *planet);
        every->GetICollidable()->UpdateShapes();
        if (step.whole)
            some->GetICollidable()->UpdateShapes();
        else
            some->GetICollidable()->UpdateMeshBox();
        EXPECT_EQ(ShapeBits(*some->GetICollidable(), step.whole), ShapeBits(*every->GetICollidable(), step.whole))
            << step.change;
        // The shapes and radii the box tests read (kept from the step
        // before) are those of the boxes as they stand.
        for (const CollisionBox* box : {&every->GetICollidable()->meshBox, &every->GetICollidable()->pathBox,
                                        &some->GetICollidable()->meshBox}) {
            const OrientedBox oriented = box->Oriented();
            EXPECT_EQ(std::memcmp(&box->Shape(), &oriented, sizeof(oriented)), 0) << step.change;
            const BoxOwnRadii fresh = OwnRadiiOf(oriented);
            EXPECT_EQ(std::memcmp(&box->OwnRadii(), &fresh, sizeof(fresh)), 0) << step.change;
        }
    }
}

class Detours : public Collisions {
protected:
    void SetUp() override
    {
        mover = Ship(u"CapitalShipCruiser", 0.0f);
        obstacle = Ship(u"CapitalShipCruiser", 3000.0f);
        scenario.Flush();
        mover->GetIMove()->QueueGoToOffset({8000.0f, 0.0f, 8000.0f}, planet);
        SetSpeed(*mover, 300.0f);
    }
    static void SetSpeed(Entity& ship, float speed)
    {
        ship.GetIRigidBody()->SetLinearVelocity({0.0f, 0.0f, speed});
        ship.GetIRigidBody()->Integrate(0.0f);
    }
    void Avoid() { AvoidNearestObstacle(*mover, *obstacle); }

    Entity* mover = nullptr;
    Entity* obstacle = nullptr;
};

TEST_F(Detours, AShipStandingInTheWayIsSwervedAround)
{
    Avoid();
    const MoveSegment* detour = mover->GetIMove()->GetFrontSegment();
    ASSERT_TRUE(detour && detour->avoidCollision);
    EXPECT_EQ(detour->collisionTarget, obstacle);
    EXPECT_EQ(detour->target, planet);
    EXPECT_EQ(mover->GetIMove()->Segments().Count(), 2);
    EXPECT_TRUE(mover->GetICollidable()->avoidanceActive);
    // The detour point lies beside the obstacle, the two radii out from it
    // toward the mover and then a quarter turn across the way: 840 back
    // and min(5000, 105 + 840) aside.
    const GalaxyPosition point = mover->GetIMove()->GetDestinationPosition(*detour, false);
    const Vector3 fromObstacle = point.GetOffsetTo(obstacle->GetISpatial()->GetBasis().position);
    EXPECT_NEAR(Vector3Length(fromObstacle), Vector3Length(Vector3{840.0f, 0.0f, 945.0f}), 0.5f);
    EXPECT_NEAR(fromObstacle.z, -840.0f, 0.5f);
}

TEST_F(Detours, AShipTravellingTheSameWayIsFollowedNotSwerved)
{
    // More than a tenth of the mover's speed, the same way: no detour.
    SetSpeed(*obstacle, 31.0f);
    Avoid();
    EXPECT_FALSE(mover->GetIMove()->IsFrontAvoidCollision());
    // A tenth or less is overtaken.
    SetSpeed(*obstacle, 30.0f);
    Avoid();
    EXPECT_TRUE(mover->GetIMove()->IsFrontAvoidCollision());
}

TEST_F(Detours, TwoDetoursKeepTheNearerAndAnUnneededOneIsDropped)
{
    Avoid();
    const GalaxyPosition first =
        mover->GetIMove()->GetDestinationPosition(*mover->GetIMove()->GetFrontSegment(), false);
    // A detour farther away is dropped; the queue keeps one.
    mover->GetIMove()->QueueAvoidCollision({20000.0f, 0.0f, 0.0f}, planet, obstacle);
    EXPECT_EQ(mover->GetIMove()->Segments().Count(), 2);
    EXPECT_EQ(mover->GetIMove()->GetDestinationPosition(*mover->GetIMove()->GetFrontSegment(), false), first);
    // The look-ahead finds nothing in the way once the obstacle has gone
    // far aside, and drops the detour.
    obstacle->GetISpatialModification()->GetModifiableBasis().position.Add({-6000.0f, 0.0f, 0.0f});
    CollisionBubbleList bubbles;
    BuildCollisionBubbles(bubbles, *planet);
    mover->GetICollidable()->UpdateShapes();
    LookAhead(*planet, bubbles);
    EXPECT_FALSE(mover->GetIMove()->IsFrontAvoidCollision());
    EXPECT_EQ(mover->GetIMove()->Segments().Count(), 1);
}

// The mover's goal (800 ahead) lies inside the obstacle (900 ahead); the
// rim on the goal's side, 900 - 840 = 60 ahead, is within the mover's
// arrival tolerance (105): it stops there, nothing queued.
TEST_F(Detours, AShipWhoseGoalIsInsideTheObstacleStopsAtItsRim)
{
    obstacle->GetISpatialModification()->GetModifiableBasis().position.Add({0.0f, 0.0f, -2100.0f});
    mover->GetIMove()->QueueGoToOffset({8000.0f, 0.0f, 800.0f}, planet);
    Avoid();
    EXPECT_FALSE(mover->GetIMove()->IsFrontAvoidCollision());
    EXPECT_TRUE(mover->GetIShipPhysics()->GetPhysicsState().IsDone());
    EXPECT_EQ(mover->GetIShipPhysics()->GetPhysicsState().destination.goal, IShipPhysics::kGoalNone);
}

} // namespace
} // namespace Tarv
