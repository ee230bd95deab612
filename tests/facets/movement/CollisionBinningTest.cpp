// The collision pass finds what an entity may touch through a grid; the
// outcome must be that of comparing everything at the body with
// everything, as the pass did before the grid. The reference here is that
// pass, kept as it was: bubbles built by testing each entity against
// every bubble, each bubble separated pair by pair over its whole working
// list with the collision test alone (asking the entities for their
// places and shapes, and working every box projection out afresh), the
// look-ahead comparing every mover with every member by asking the
// entities for their places and leave to collide. Crowds of ships drawn at
// random about a planet (some on one spot, so that the box test draws from
// the simulation stream, some with their spheres touching the one before,
// where the spheres' test answers either way, or the edge of its bubble,
// where the bubbles' test does; some crowds straddle a sector's end, where
// a pair's offset is taken across sectors; some hold ships charging their
// hyperspace drives, which are not pushed, or colony ships using their
// ability, which may not collide) go through both, each in a galaxy of its
// own built alike, and must end alike to the bit: the bubbles, every
// position, every detour queued and the stream. A pair found or missed by
// the pass alone would push ships the reference does not.
#include "entity/model/Entity.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/movement/Collision.h"
#include "facets/movement/CollisionBubbles.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/math/OrientedBox.h"
#include "foundation/math/Sphere.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/DynamicsSystem.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace Tarv {
namespace {

// The pass before the grid.
namespace Reference {

bool OverlapsAny(Entity& entity, const CollisionBubbleList& bubbles)
{
    for (const CollisionBubble& bubble : bubbles) {
        if (OverlapsBubble(entity, bubble))
            return true;
    }
    return false;
}

void AddToOverlapping(CollisionBubbleList& bubbles, Entity* entity)
{
    if (!entity || !entity->GetISpatial())
        return;
    for (CollisionBubble& bubble : bubbles) {
        if (OverlapsBubble(*entity, bubble))
            bubble.entities.PushBack(entity);
    }
}

bool TryOpenBubble(CollisionBubbleList& bubbles, Entity& entity)
{
    const ICollidable* collidable = entity.GetICollidable();
    if (!collidable || !collidable->IsActive() || OverlapsAny(entity, bubbles))
        return false;
    const IRigidBody* body = entity.GetIRigidBody();
    const Vector3 velocity = body ? body->LinearVelocity() : Vector3{};
    const float speed = Vector3Length(velocity);
    const Vector3 direction = speed > 0.0f ? Vector3{velocity.x / speed, velocity.y / speed, velocity.z / speed}
                                           : Vector3{};
    const IShipPhysics* physics = entity.GetIShipPhysics();
    const float turnTime = physics ? physics->GetTimeToTurn(0.5235988f) : 0.0f;
    const float radius = entity.GetISpatial()->GetRadius();
    const float upper = radius > 2000.0f ? 2000.0f + radius : 2000.0f;
    float lower = 200.0f;
    const IMove* move = entity.GetIMove();
    const MoveSegment* front = move ? move->GetFrontSegment() : nullptr;
    if (front && front->avoidCollision && front->collisionTarget && front->collisionTarget->GetISpatial()) {
        const float toObstacle = GetEntityDistance(entity, *front->collisionTarget, false);
        lower = std::min(std::max(toObstacle, 200.0f), upper);
    }
    float bubbleRadius = std::max(radius + turnTime * speed, lower);
    bubbleRadius = std::min(bubbleRadius, upper);
    CollisionBubble& bubble = *bubbles.PushBack(CollisionBubble{});
    bubble.centre = entity.GetISpatial()->GetBasis().position.Offset(direction * (bubbleRadius - radius));
    bubble.radius = bubbleRadius;
    bubble.entities.PushBack(&entity);
    return true;
}

void BuildBubbles(CollisionBubbleList& bubbles, Entity& orbitBody)
{
    const IParent* parent = orbitBody.GetIParent();
    EntityList deferred;
    for (Entity* entity : parent->List(IParent::kCapitalShipsFrigatesAndStarBases)) {
        if (entity && !TryOpenBubble(bubbles, *entity))
            deferred.PushBack(entity);
    }
    if (bubbles.IsEmpty())
        return;
    for (Entity* entity : deferred)
        AddToOverlapping(bubbles, entity);
    for (Entity* entity : parent->List(IParent::kResourceAsteroids))
        AddToOverlapping(bubbles, entity);
    if (IsOrbitBodySolid(orbitBody))
        AddToOverlapping(bubbles, &orbitBody);
}

bool IsPlanetOrStar(const Entity& entity)
{
    return entity.GetIPlanet() || entity.GetIStar();
}

OrientedBox PlaceBox(const CollisionBox& box, const Entity& entity, const GalaxyPosition& origin)
{
    OrientedBox placed = box.Oriented();
    placed.centre = EntityBasis(entity).position.GetOffsetTo(origin) + box.centre;
    return placed;
}

// The box test with every projection worked out afresh.
bool IntersectMeshBoxes(const Entity& a, const Entity& b, Vector3& correction, float& depth)
{
    const ICollidable* first = a.GetICollidable();
    const ICollidable* second = b.GetICollidable();
    if (!first || !second)
        return false;
    const GalaxyPosition& origin = EntityBasis(a).position;
    Vector3 direction;
    if (!BoxesIntersect(PlaceBox(first->meshBox, a, origin), PlaceBox(second->meshBox, b, origin),
                        GetCore().SynchronisedRandom(), direction, depth))
        return false;
    correction = -direction;
    return true;
}

bool TestCollision(Entity& a, Entity& b, Vector3& normal, Vector3& correction)
{
    const Vector3 offset = GetEntityOffset(a, b);
    const float distance = Vector3Length(offset);
    const float overlap = distance - (EntityRadius(b) + EntityRadius(a));
    if (overlap > 0.0f)
        return false;
    const ICollidable* bCollidable = b.GetICollidable();
    if (bCollidable && !bCollidable->CanCollideWith(a))
        return false;
    normal = distance > 0.01f ? Vector3{offset.x / distance, offset.y / distance, offset.z / distance}
                              : -EntityBasis(a).orientation.Row(2);
    const Vector3 sphereCorrection = -normal * AbsFloat(overlap);
    if (IsPlanetOrStar(a)) {
        correction = sphereCorrection;
        return true;
    }
    Vector3 boxCorrection;
    float depth = 0.0f;
    if (!Reference::IntersectMeshBoxes(b, a, boxCorrection, depth))
        return false;
    correction = depth <= AbsFloat(overlap) ? boxCorrection : sphereCorrection;
    return true;
}

// The course test asking the entities for their places, the mover's leave
// to collide first.
bool IsOnCollisionCourse(const Entity& mover, const Entity& obstacle)
{
    const ICollidable* collidable = mover.GetICollidable();
    if (!collidable || !collidable->CanCollideWith(obstacle))
        return false;
    const float reach = collidable->pathSphereRadius + EntityRadius(obstacle);
    if (LengthSquared(EntityBasis(obstacle).position.GetOffsetTo(collidable->pathSphereCentre)) > reach * reach)
        return false;
    const GalaxyPosition& origin = EntityBasis(mover).position;
    if (IsPlanetOrStar(obstacle)) {
        const Capsule capsule{collidable->pathCapsuleStart, collidable->pathCapsuleEnd, collidable->pathCapsuleRadius};
        const Vector3 centre = EntityBasis(obstacle).position.GetOffsetTo(origin);
        return CapsuleIntersectsSphere(capsule, Sphere(centre, EntityRadius(obstacle)));
    }
    const ICollidable* other = obstacle.GetICollidable();
    if (!other)
        return false;
    Vector3 direction;
    float depth = 0.0f;
    return BoxesIntersect(PlaceBox(collidable->pathBox, mover, origin), PlaceBox(other->meshBox, obstacle, origin),
                          GetCore().SynchronisedRandom(), direction, depth);
}

void Separate(const CollisionBubble& bubble)
{
    EntityList working = bubble.entities;
    for (Entity* entity : bubble.entities) {
        if (!entity || !entity->GetIMove())
            break;
        const ICollidable* collidable = entity->GetICollidable();
        if (!collidable || !collidable->IsActive())
            continue;
        working.EraseValue(entity);
        for (Entity* other : working) {
            Vector3 normal;
            Vector3 correction;
            if (other && Reference::TestCollision(*other, *entity, normal, correction))
                RespondToCollision(*other, correction, *entity, normal);
        }
    }
}


void LookAhead(Entity& orbitBody, const CollisionBubbleList& bubbles)
{
    const IParent* parent = orbitBody.GetIParent();
    for (Entity* child : parent->Children()) {
        if (ICollidable* collidable = child ? child->GetICollidable() : nullptr)
            collidable->avoidanceActive = false;
    }
    for (const CollisionBubble& bubble : bubbles) {
        for (Entity* mover : bubble.entities) {
            const IRigidBody* body = mover->GetIRigidBody();
            if (!mover->GetIMove() || !body || !(LengthSquared(body->LinearVelocity()) > 1.0f))
                continue;
            EntityList candidates;
            for (Entity* other : bubble.entities) {
                if (other && other != mover && Reference::IsOnCollisionCourse(*mover, *other))
                    candidates.PushBack(other);
            }
            Entity* home = GetEntityOrbitBody(mover);
            if (home && IsOrbitBodySolid(*home) && Reference::IsOnCollisionCourse(*mover, *home))
                candidates.PushBack(home);
            if (candidates.IsEmpty())
                continue;
            const Entity& from = *mover;
            candidates.Sort([&from](const Entity* x, const Entity* y) {
                return GetEntityDistance(from, *x, false) < GetEntityDistance(from, *y, false);
            });
            AvoidNearestObstacle(*mover, *candidates.Front());
        }
    }
    for (Entity* child : parent->Children()) {
        const ICollidable* collidable = child ? child->GetICollidable() : nullptr;
        IMove* move = child ? child->GetIMove() : nullptr;
        if (collidable && move && !collidable->avoidanceActive && move->IsFrontAvoidCollision())
            move->RemoveFrontSegment();
    }
}

} // namespace Reference

// Draws of the crowd's layout, apart from the simulation's stream.
class Layout {
public:
    explicit Layout(uint32_t seed) : state_(seed) {}
    uint32_t Next()
    {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    float Between(float low, float high) { return low + (high - low) * static_cast<float>(Next() % 65536) / 65536.0f; }

private:
    uint32_t state_;
};

struct Crowd {
    int32_t seed = 0;
    int32_t ships = 0;
    // Half the side of the square they are drawn in, about the planet.
    float spread = 0.0f;
    // One ship in this many (none at 0) is set, once under way, at the sum
    // of the radii from the one before: their spheres touch, to the
    // rounding, on either side of it.
    int32_t touchingOneIn = 0;
    // Set instead at the least bubble's radius plus their own from the one
    // before: a sphere on the edge of the bubble of a ship at rest.
    bool onBubbleEdge = false;
    // The planet a little short of a sector's end, so that the crowd
    // straddles it and pairs stand in two sectors.
    bool acrossSectors = false;
    // One ship in this many (none at 0) charges its hyperspace drive once
    // placed: it cannot be pushed, nor take a detour.
    int32_t chargingOneIn = 0;
    // One ship in this many (none at 0) is a colony frigate using its
    // ability on the planet: it may not collide.
    int32_t colonistOneIn = 0;
    // How far from the planet the ships under way are sent, each way.
    float goalReach = 9000.0f;
    // In one bubble in this many (none at 0), two ships are set on the path
    // of one under way before the look-ahead (SetOnPaths).
    int32_t onPathOneIn = 0;
};

// Where the crowd's planet stands from its star (whose local x is 50,000):
// well inside the sector, or 1,000 units short of its end.
constexpr float kPlanetFromStar = 30000.0f;
constexpr float kPlanetShortOfSectorEnd = 49000.0f;

// The radius of the bubble of a ship at rest smaller than it.
constexpr float kLeastBubbleRadius = 200.0f;

// Sets ships, drawn one in the crowd's number, touching the one before
// along a drawn direction of the plane.
void SetTouching(const Crowd& crowd, Layout& layout, const std::vector<Entity*>& ships)
{
    const Vector3 directions[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}, {0.6f, 0.0f, 0.8f}, {-0.28f, 0.0f, 0.96f}};
    for (size_t i = 1; crowd.touchingOneIn > 0 && i < ships.size(); ++i) {
        if (layout.Next() % static_cast<uint32_t>(crowd.touchingOneIn) != 0)
            continue;
        const Vector3& direction = directions[layout.Next() % 4];
        const float before = crowd.onBubbleEdge ? kLeastBubbleRadius : EntityRadius(*ships[i - 1]);
        const float reach = EntityRadius(*ships[i]) + before;
        ships[i]->GetISpatialModification()->GetModifiableBasis().position =
            EntityBasis(*ships[i - 1]).position.Offset(direction * reach);
    }
}

// In one bubble in the crowd's number, sets two ships on the path of its
// first member under way: one with its box's centre on the path box's, so
// that their box test draws, and one nearer, half as far along.
void SetOnPaths(const Crowd& crowd, const CollisionBubbleList& bubbles)
{
    int32_t index = 0;
    for (const CollisionBubble& bubble : bubbles) {
        if (crowd.onPathOneIn == 0 || index++ % crowd.onPathOneIn != 0)
            continue;
        std::vector<Entity*> members(bubble.entities.begin(), bubble.entities.end());
        const auto mover = std::find_if(members.begin(), members.end(), [](const Entity* member) {
            return member->GetIMove() && !member->GetIMove()->IsEmpty() &&
                   LengthSquared(member->GetIRigidBody()->LinearVelocity()) > 1.0f;
        });
        if (mover == members.end())
            continue;
        const ICollidable& path = *(*mover)->GetICollidable();
        float share = 1.0f;
        for (Entity* member : members) {
            if (member == *mover || !member->GetIMove() || share < 0.5f)
                continue;
            member->GetISpatialModification()->GetModifiableBasis().position = EntityBasis(**mover).position.Offset(
                path.pathBox.centre * share - member->GetICollidable()->meshBox.centre);
            share -= 0.5f;
        }
    }
}

// What a pass leaves: the bubbles, then every ship's position and detour,
// then the stream's next draw.
// The pass's working storage may come from passes at other bodies, as the
// galaxy keeps one for all of them.
std::vector<uint32_t> Outcome(const Crowd& crowd, bool reference, CollisionScratch& scratch)
{
    TestKit::GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(2);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* planet = scenario.PlacePlanet(
        u"PlanetTerran", *star, {crowd.acrossSectors ? kPlanetShortOfSectorEnd : kPlanetFromStar, 0.0f, 0.0f});
    Layout layout(static_cast<uint32_t>(crowd.seed));
    std::vector<Entity*> ships;
    Vector3 last;
    for (int32_t i = 0; i < crowd.ships; ++i) {
        // One ship in eight on the spot of the one before.
        const Vector3 offset = i > 0 && layout.Next() % 8 == 0
                                   ? last
                                   : Vector3{layout.Between(-crowd.spread, crowd.spread), layout.Between(-50.0f, 50.0f),
                                             layout.Between(-crowd.spread, crowd.spread)};
        last = offset;
        const bool colonist = crowd.colonistOneIn > 0 && i % crowd.colonistOneIn == 0;
        const std::u16string_view kind = colonist     ? u"FrigateColony"
                                         : i % 3 == 0 ? u"CapitalShipCruiser"
                                                      : u"FrigateLancer";
        ships.push_back(scenario.PlaceShip(kind, *planet, offset, i % 2));
    }
    scenario.Flush();
    int32_t colonists = 0;
    for (size_t i = 0; crowd.colonistOneIn > 0 && i < ships.size(); i += static_cast<size_t>(crowd.colonistOneIn)) {
        Entity& colonist = *ships[i];
        colonist.GetIAbilityContainer()->CreateAbilities(true);
        colonist.GetIOrder()->IssueUseTargetAbilityOrder(Vector3(), 0, planet, true, IOrder::kReplaceAndLeaveFormation);
        colonists += colonist.GetICollidable()->CanCollideWith(*planet) ? 0 : 1;
    }
    EXPECT_EQ(colonists, crowd.colonistOneIn > 0 ? (crowd.ships + crowd.colonistOneIn - 1) / crowd.colonistOneIn : 0);
    // Two ships in three under way, across the crowd.
    for (Entity* ship : ships) {
        if (layout.Next() % 3 != 0)
            ship->GetIMove()->QueueGoToOffset({layout.Between(-crowd.goalReach, crowd.goalReach), 0.0f,
                                               layout.Between(-crowd.goalReach, crowd.goalReach)},
                                              planet);
    }
    DynamicsSystem& dynamics = scenario.World().Dynamics();
    for (int32_t step = 0; step < 3; ++step)
        dynamics.UpdateShipPhysics(0.5f);
    SetTouching(crowd, layout, ships);
    for (size_t i = 0; crowd.chargingOneIn > 0 && i < ships.size(); i += static_cast<size_t>(crowd.chargingOneIn))
        ships[i]->GetIHyperspace()->state = IHyperspace::kCharging;

    GetCore().SynchronisedRandom().Seed(crowd.seed);
    CollisionBubbleList bubbles;
    if (reference)
        Reference::BuildBubbles(bubbles, *planet);
    else
        BuildCollisionBubbles(bubbles, *planet, scratch);
    std::vector<uint32_t> outcome;
    const auto add = [&outcome](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        outcome.push_back(bits);
    };
    for (const CollisionBubble& bubble : bubbles) {
        outcome.push_back(static_cast<uint32_t>(bubble.entities.Count()));
        for (const Entity* member : bubble.entities)
            outcome.push_back(static_cast<uint32_t>(member->id));
        add(bubble.radius);
    }
    for (Entity* child : planet->GetIParent()->Children()) {
        if (ICollidable* collidable = child->GetICollidable())
            collidable->UpdateShapes();
    }
    for (const CollisionBubble& bubble : bubbles) {
        if (reference)
            Reference::Separate(bubble);
        else
            SeparateBubble(bubble, scratch);
    }
    SetOnPaths(crowd, bubbles);
    if (reference)
        Reference::LookAhead(*planet, bubbles);
    else
        LookAhead(*planet, bubbles, scratch);
    int32_t pastTheSectorEnd = 0;
    for (const Entity* ship : ships) {
        const GalaxyPosition& position = ship->GetISpatial()->GetBasis().position;
        outcome.push_back(static_cast<uint32_t>(position.sectorX));
        pastTheSectorEnd += position.sectorX != EntityBasis(*planet).position.sectorX ? 1 : 0;
        add(position.local.x);
        add(position.local.y);
        add(position.local.z);
        outcome.push_back(static_cast<uint32_t>(ship->GetIMove()->IsFrontAvoidCollision()));
        // The detour's obstacle and where it leads: the look-ahead must
        // avoid the nearest obstacle on the course, not merely one.
        if (ship->GetIMove()->IsFrontAvoidCollision()) {
            const MoveSegment& detour = *ship->GetIMove()->GetFrontSegment();
            outcome.push_back(static_cast<uint32_t>(detour.collisionTarget ? detour.collisionTarget->id : -1));
            add(detour.offset.x);
            add(detour.offset.y);
            add(detour.offset.z);
        }
    }
    // A crowd across sectors has ships on both sides of the sector's end.
    if (crowd.acrossSectors) {
        EXPECT_GT(pastTheSectorEnd, 0);
        EXPECT_LT(pastTheSectorEnd, crowd.ships);
    }
    outcome.push_back(static_cast<uint32_t>(GetCore().SynchronisedRandom().State()));
    return outcome;
}

TEST(CollisionBinning, CrowdsEndAsWhenEverythingWasComparedWithEverything)
{
    const Crowd crowds[] = {
        {1, 40, 1500.0f},       {2, 120, 2500.0f},      {3, 160, 4000.0f},      {4, 200, 1200.0f},
        {5, 60, 9000.0f},       {6, 1, 100.0f},         {7, 30, 800.0f, 2},     {8, 90, 1500.0f, 3},
        {9, 160, 2500.0f, 2},   {10, 240, 4000.0f, 1},  {11, 47, 600.0f, 1},    {12, 48, 600.0f, 2},
        {13, 40, 1500.0f, 1, true}, {14, 160, 3000.0f, 2, true}, {15, 15, 400.0f, 1, true},
        {16, 120, 1500.0f, 2, false, true}, {17, 40, 800.0f, 1, false, true},
        {18, 120, 1500.0f, 2, false, false, 5}, {19, 90, 1200.0f, 2, false, false, 0, 4},
        {20, 60, 800.0f, 1, false, false, 7, 3},
        {25, 60, 600.0f, 0, false, false, 0, 0, 9000.0f, 1}, {26, 120, 1000.0f, 3, false, false, 0, 0, 3000.0f, 2},
    };
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(testing::Message() << "seed " << crowd.seed << ", " << crowd.ships << " ships");
        CollisionScratch unused;
        const std::vector<uint32_t> expected = Outcome(crowd, true, unused);
        CollisionScratch scratch;
        EXPECT_EQ(Outcome(crowd, false, scratch), expected);
    }
}

// One working storage through every crowd, each in a galaxy of its own
// gone before the next: nothing a pass kept of the last body (its ships
// that opened no bubble among them) reaches the next one's bubbles.
TEST(CollisionBinning, AWorkingStorageFromEarlierBodiesChangesNoOutcome)
{
    const Crowd crowds[] = {{21, 160, 4000.0f}, {22, 40, 1500.0f, 1}, {23, 200, 1200.0f}, {24, 6, 300.0f}};
    CollisionScratch shared;
    for (const Crowd& crowd : crowds) {
        SCOPED_TRACE(testing::Message() << "seed " << crowd.seed << ", " << crowd.ships << " ships");
        CollisionScratch unused;
        const std::vector<uint32_t> expected = Outcome(crowd, true, unused);
        EXPECT_EQ(Outcome(crowd, false, shared), expected);
    }
}

} // namespace
} // namespace Tarv
