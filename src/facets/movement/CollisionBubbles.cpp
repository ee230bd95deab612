#include "facets/movement/CollisionBubbles.h"

#include "entity/model/Entity.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"

#include <algorithm>

namespace Tarv {

namespace {

// The angle whose turning time sizes a bubble: 30 degrees.
constexpr float kBubbleTurnAngle = 0.5235988f;
constexpr float kLeastBubble = 200.0f;
constexpr float kLargestBubble = 2000.0f;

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
    // A body at rest (a star base) gets its bubble centred on itself.
    const Vector3 direction = speed > 0.0f ? Vector3{velocity.x / speed, velocity.y / speed, velocity.z / speed}
                                           : Vector3{};
    const IShipPhysics* physics = entity.GetIShipPhysics();
    const float turnTime = physics ? physics->GetTimeToTurn(kBubbleTurnAngle) : 0.0f;
    const float radius = entity.GetISpatial()->GetRadius();
    const float upper = radius > kLargestBubble ? kLargestBubble + radius : kLargestBubble;
    float lower = kLeastBubble;
    const IMove* move = entity.GetIMove();
    const MoveSegment* front = move ? move->GetFrontSegment() : nullptr;
    if (front && front->avoidCollision && front->collisionTarget && front->collisionTarget->GetISpatial()) {
        const float toObstacle = GetEntityDistance(entity, *front->collisionTarget, false);
        lower = std::min(std::max(toObstacle, kLeastBubble), upper);
    }
    float bubbleRadius = std::max(radius + turnTime * speed, lower);
    bubbleRadius = std::min(bubbleRadius, upper);
    CollisionBubble& bubble = *bubbles.PushBack(CollisionBubble{});
    bubble.centre = entity.GetISpatial()->GetBasis().position.Offset(direction * (bubbleRadius - radius));
    bubble.radius = bubbleRadius;
    bubble.entities.PushBack(&entity);
    return true;
}

} // namespace

bool OverlapsBubble(Entity& entity, const CollisionBubble& bubble)
{
    const GalaxySphere& sphere = entity.GetISpatial()->UpdateBoundingSphere();
    const float reach = bubble.radius + sphere.radius;
    return LengthSquared(sphere.position.GetOffsetTo(bubble.centre)) <= reach * reach;
}

void BuildCollisionBubbles(CollisionBubbleList& bubbles, Entity& orbitBody)
{
    const IParent* parent = orbitBody.GetIParent();
    if (!parent)
        return;
    EntityList deferred;
    for (Entity* entity : parent->List(IParent::kCapitalShipsFrigatesAndStarBases)) {
        if (entity && !TryOpenBubble(bubbles, *entity))
            deferred.PushBack(entity);
    }
    // Without a bubble nothing can join one: a body where nothing moves
    // (most of them, with their asteroids) costs no more than its ships.
    if (bubbles.IsEmpty())
        return;
    for (Entity* entity : deferred)
        AddToOverlapping(bubbles, entity);
    // A planet's modules join here once modules are built.
    for (Entity* entity : parent->List(IParent::kResourceAsteroids))
        AddToOverlapping(bubbles, entity);
    if (IsOrbitBodySolid(orbitBody))
        AddToOverlapping(bubbles, &orbitBody);
}

} // namespace Tarv
