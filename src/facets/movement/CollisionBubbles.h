#pragma once
// The groups of neighbouring entities at an orbit body that the collision
// tests compare, so that only neighbours are compared. A moving ship opens
// a bubble ahead of it, as far as it travels while turning through 30
// degrees (between 200 and 2000 units, or its radius beyond that); ships at
// rest, modules, asteroids and the body itself join every bubble they
// overlap. The bubble list lives for one collision pass; its nodes and its
// members' come from the list kinds' pools, and the pass's working storage
// (CollisionScratch) is kept between passes, so a warm pass allocates
// nothing. Bubbles and members are found through a grid
// (CollisionGrid.h), so an entity is tested only against the bubbles near
// it, in the bubbles' order, with the same outcome as against all of them.

#include "facets/movement/CollisionGrid.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>
#include <vector>

namespace Tarv {

class Entity;
class ICollidable;

struct CollisionBubble {
    EntityList entities;
    GalaxyPosition centre;
    float radius = 0.0f;
};

using CollisionBubbleList = PooledList<CollisionBubble, ListCapacity::kCollisionBubbles>;

// The working storage of the collision pass: the grid and the lists the
// steps fill, kept for the next pass.
struct CollisionScratch {
    CollisionGrid grid;
    std::vector<CollisionBubble*> bubbles;
    std::vector<Entity*> members;
    // The ships that opened no bubble, in the walk's order, to join those
    // opened after them.
    std::vector<Entity*> deferred;
    // Per member: where it stands and its radius, kept up to date through
    // the pushes, so that the pair's test reads them side by side; placed
    // is false for a member without a place.
    struct MemberSphere {
        int32_t sectorX = 0;
        int32_t sectorY = 0;
        int32_t sectorZ = 0;
        Vector3 local;
        float radius = 0.0f;
        bool placed = false;
        // Placed in the sector of the bubble's centre, so that two such
        // members are known to share their sector.
        bool inHome = false;
    };
    std::vector<MemberSphere> spheres;
    // Per member: its grid entry (-1 for one too large for the grid), and
    // whether it is out of the separation's working list (left it, or no
    // entity).
    std::vector<int32_t> entries;
    std::vector<uint8_t> erased;
    std::vector<int32_t> large;
    // Per bubble or member: the query that last found it.
    std::vector<uint32_t> seen;
    uint32_t query = 0;
    std::vector<int32_t> found;
    // The look-ahead's obstacles for one mover that are or may be on its
    // course, in the order they were met: shapes, when set, are the
    // obstacle's whose box test is yet to be asked (the obstacle is on the
    // course when unset).
    struct CourseCandidate {
        Entity* obstacle = nullptr;
        const ICollidable* shapes = nullptr;
        GalaxyPosition position;
    };
    std::vector<CourseCandidate> courses;
    // Per candidate, what orders them: the mover's distance to the
    // obstacle and the candidate's place in courses. Sorted apart from the
    // candidates, which move slowly.
    struct CourseKey {
        float distance = 0.0f;
        int32_t order = 0;
    };
    std::vector<CourseKey> courseKeys;

    // Room for a body holding that many entities, so that a pass there
    // allocates nothing.
    void Reserve(size_t entities);
    // Starts a query over items 0 .. count - 1, with nothing found.
    void BeginQuery(size_t count);
    // Notes the item found, once however often the grid gives it.
    void Note(int32_t item)
    {
        NoteKept(item, [](int32_t) { return true; });
    }
    // Notes the item found where keep, a pure query, accepts it: asked
    // once however often the grid gives the item.
    template <class Keep>
    void NoteKept(int32_t item, Keep keep)
    {
        if (seen[static_cast<size_t>(item)] != query) {
            seen[static_cast<size_t>(item)] = query;
            if (keep(item))
                found.push_back(item);
        }
    }
    // What the query found, in item order.
    const std::vector<int32_t>& SortedFound();
};

// Appends the bubbles of the body's children (and of the body when it is
// solid) to the list.
void BuildCollisionBubbles(CollisionBubbleList& bubbles, Entity& orbitBody, CollisionScratch& scratch);
void BuildCollisionBubbles(CollisionBubbleList& bubbles, Entity& orbitBody);
// The entity's sphere, refreshed from its basis, reaches the bubble.
bool OverlapsBubble(Entity& entity, const CollisionBubble& bubble);

} // namespace Tarv
