#pragma once
// The groups of neighbouring entities at an orbit body that the collision
// tests compare, so that only neighbours are compared. A moving ship opens
// a bubble ahead of it, as far as it travels while turning through 30
// degrees (between 200 and 2000 units, or its radius beyond that); ships at
// rest, modules, asteroids and the body itself join every bubble they
// overlap. The bubble list lives for one collision pass; its nodes and its
// members' come from the list kinds' pools, so a warm pass allocates
// nothing.

#include "foundation/containers/ListKinds.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Entity;

struct CollisionBubble {
    EntityList entities;
    GalaxyPosition centre;
    float radius = 0.0f;
};

using CollisionBubbleList = PooledList<CollisionBubble, ListCapacity::kCollisionBubbles>;

// Appends the bubbles of the body's children (and of the body when it is
// solid) to the list.
void BuildCollisionBubbles(CollisionBubbleList& bubbles, Entity& orbitBody);
// The entity's sphere, refreshed from its basis, reaches the bubble.
bool OverlapsBubble(Entity& entity, const CollisionBubble& bubble);

} // namespace Tarv
