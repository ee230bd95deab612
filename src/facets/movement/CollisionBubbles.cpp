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
// The grid's cells are as wide as the largest bubble of a ship of middling
// size; a body with fewer bubbles than this tests them all, which costs
// less than the grid does.
constexpr float kBubbleCell = 2000.0f;
constexpr size_t kGriddedBubbles = 16;

bool SphereOverlapsBubble(const GalaxySphere& sphere, const CollisionBubble& bubble)
{
    const float reach = bubble.radius + sphere.radius;
    return LengthSquared(sphere.position.GetOffsetTo(bubble.centre)) <= reach * reach;
}

GalaxyPosition OriginOf(const Entity& orbitBody)
{
    const ISpatial* spatial = orbitBody.GetISpatial();
    return spatial ? spatial->GetBasis().position : GalaxyPosition();
}

// The bubbles of one body with the grid that finds those near an entity.
class BubbleIndex {
public:
    BubbleIndex(CollisionBubbleList& bubbles, const Entity& orbitBody, CollisionScratch& scratch)
        : bubbles_(bubbles), origin_(OriginOf(orbitBody)), scratch_(scratch)
    {
        scratch_.bubbles.clear();
        // Bubbles already in the list are met as those opened here.
        for (CollisionBubble& bubble : bubbles)
            Index(bubble);
    }

    bool IsEmpty() const { return scratch_.bubbles.empty(); }

    void Open(Entity& opener, const GalaxyPosition& centre, float radius)
    {
        CollisionBubble& bubble = *bubbles_.PushBack(CollisionBubble{});
        bubble.centre = centre;
        bubble.radius = radius;
        bubble.entities.PushBack(&opener);
        Index(bubble);
    }

    // The bubbles the entity's sphere, refreshed from its basis, reaches,
    // in the bubbles' order.
    const std::vector<int32_t>& Overlapping(Entity& entity)
    {
        const GalaxySphere& sphere = entity.GetISpatial()->UpdateBoundingSphere();
        if (!gridded_) {
            scratch_.found.clear();
            for (size_t item = 0; item < scratch_.bubbles.size(); ++item) {
                if (SphereOverlapsBubble(sphere, *scratch_.bubbles[item]))
                    scratch_.found.push_back(static_cast<int32_t>(item));
            }
            return scratch_.found;
        }
        const Vector3 offset = sphere.position.GetOffsetTo(origin_);
        const float reach = sphere.radius + CollisionGrid::MarginAt(offset);
        const auto reached = [this, &sphere](int32_t item) {
            return SphereOverlapsBubble(sphere, *scratch_.bubbles[static_cast<size_t>(item)]);
        };
        // Most spheres lie in one cell, whose bubbles come once each, the
        // last opened first.
        const CollisionGrid::Cells cells = scratch_.grid.CellsNear(offset, reach);
        if (int32_t first = -1; scratch_.grid.FirstInOneCell(cells, first)) {
            std::vector<int32_t>& found = scratch_.found;
            found.clear();
            scratch_.grid.ForEachInCell(first, [&found, &reached](int32_t item) {
                if (reached(item))
                    found.push_back(item);
            });
            std::reverse(found.begin(), found.end());
            return found;
        }
        scratch_.BeginQuery(scratch_.bubbles.size());
        // Each bubble the grid gives is tested as first given, so that
        // only those the sphere reaches are gathered and sorted.
        scratch_.grid.ForEachIn(cells, [this, &reached](int32_t item) { scratch_.NoteKept(item, reached); });
        return scratch_.SortedFound();
    }

    // Whether the entity's sphere, refreshed from its basis, reaches any
    // bubble: the same tests as Overlapping, without gathering and sorting
    // what they find.
    bool AnyOverlapping(Entity& entity)
    {
        const GalaxySphere& sphere = entity.GetISpatial()->UpdateBoundingSphere();
        bool any = false;
        const auto note = [this, &sphere, &any](int32_t item) {
            any = any || SphereOverlapsBubble(sphere, *scratch_.bubbles[static_cast<size_t>(item)]);
        };
        if (!gridded_) {
            for (size_t item = 0; item < scratch_.bubbles.size() && !any; ++item)
                note(static_cast<int32_t>(item));
            return any;
        }
        const Vector3 offset = sphere.position.GetOffsetTo(origin_);
        const float reach = sphere.radius + CollisionGrid::MarginAt(offset);
        const CollisionGrid::Cells cells = scratch_.grid.CellsNear(offset, reach);
        if (int32_t first = -1; scratch_.grid.FirstInOneCell(cells, first)) {
            scratch_.grid.ForEachInCell(first, note);
            return any;
        }
        scratch_.grid.ForEachIn(cells, note);
        return any;
    }

    void AddToOverlapping(Entity* entity)
    {
        if (!entity || !entity->GetISpatial() || IsEmpty())
            return;
        for (const int32_t item : Overlapping(*entity))
            scratch_.bubbles[static_cast<size_t>(item)]->entities.PushBack(entity);
    }

    bool TryOpenBubble(Entity& entity);

private:
    void Index(CollisionBubble& bubble)
    {
        scratch_.bubbles.push_back(&bubble);
        if (gridded_) {
            AddToGrid(scratch_.bubbles.size() - 1);
        } else if (scratch_.bubbles.size() >= kGriddedBubbles) {
            scratch_.grid.Reset(kBubbleCell);
            for (size_t item = 0; item < scratch_.bubbles.size(); ++item)
                AddToGrid(item);
            gridded_ = true;
        }
    }
    void AddToGrid(size_t item)
    {
        const CollisionBubble& bubble = *scratch_.bubbles[item];
        const Vector3 offset = bubble.centre.GetOffsetTo(origin_);
        scratch_.grid.AddBox(static_cast<int32_t>(item), offset, bubble.radius + CollisionGrid::MarginAt(offset));
    }

    CollisionBubbleList& bubbles_;
    const GalaxyPosition origin_;
    CollisionScratch& scratch_;
    bool gridded_ = false;
};

bool BubbleIndex::TryOpenBubble(Entity& entity)
{
    const ICollidable* collidable = entity.GetICollidable();
    if (!collidable || !collidable->IsActive() || (!IsEmpty() && AnyOverlapping(entity)))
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
    Open(entity, entity.GetISpatial()->GetBasis().position.Offset(direction * (bubbleRadius - radius)), bubbleRadius);
    return true;
}

} // namespace

void CollisionScratch::Reserve(size_t entities)
{
    grid.Reserve(entities);
    bubbles.reserve(entities);
    members.reserve(entities);
    deferred.reserve(entities);
    spheres.reserve(entities);
    entries.reserve(entities);
    erased.reserve(entities);
    large.reserve(entities);
    seen.reserve(entities);
    found.reserve(entities);
    courses.reserve(entities);
    courseKeys.reserve(entities);
}

void CollisionScratch::BeginQuery(size_t count)
{
    if (seen.size() < count)
        seen.resize(count, 0);
    // A new query number forgets what earlier queries found.
    if (++query == 0) {
        std::fill(seen.begin(), seen.end(), 0);
        query = 1;
    }
    found.clear();
}

const std::vector<int32_t>& CollisionScratch::SortedFound()
{
    std::sort(found.begin(), found.end());
    return found;
}

bool OverlapsBubble(Entity& entity, const CollisionBubble& bubble)
{
    return SphereOverlapsBubble(entity.GetISpatial()->UpdateBoundingSphere(), bubble);
}

void BuildCollisionBubbles(CollisionBubbleList& bubbles, Entity& orbitBody)
{
    CollisionScratch scratch;
    BuildCollisionBubbles(bubbles, orbitBody, scratch);
}

void BuildCollisionBubbles(CollisionBubbleList& bubbles, Entity& orbitBody, CollisionScratch& scratch)
{
    const IParent* parent = orbitBody.GetIParent();
    if (!parent)
        return;
    BubbleIndex index(bubbles, orbitBody, scratch);
    std::vector<Entity*>& deferred = scratch.deferred;
    deferred.clear();
    for (Entity* entity : parent->List(IParent::kCapitalShipsFrigatesAndStarBases)) {
        if (entity && !index.TryOpenBubble(*entity))
            deferred.push_back(entity);
    }
    // Without a bubble nothing can join one: a body where nothing moves
    // (most of them, with their asteroids) costs no more than its ships.
    if (index.IsEmpty())
        return;
    for (Entity* entity : deferred)
        index.AddToOverlapping(entity);
    // A planet's modules join here once modules are built.
    for (Entity* entity : parent->List(IParent::kResourceAsteroids))
        index.AddToOverlapping(entity);
    if (IsOrbitBodySolid(orbitBody))
        index.AddToOverlapping(&orbitBody);
}

} // namespace Tarv
