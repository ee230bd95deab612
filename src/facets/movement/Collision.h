#pragma once
// Ships must not fly through each other, planets or stars. The separation
// step pushes overlapping bodies apart directly (no physics), by the share
// each may be moved; the look-ahead step notices an obstacle on a mover's
// way and queues a detour segment around it. Both run per collision bubble
// of an orbit body, in list order, which is part of the lockstep contract:
// the box test may draw from the simulation stream when two boxes share
// their centre.

#include "facets/movement/CollisionBubbles.h"
#include "foundation/math/Vector3.h"

namespace Tarv {

class Entity;

// a is not pushed by b: it cannot move, it is in hyperspace, or it is a
// capital ship against a frigate, or a star base against either.
bool IsImmovableAgainst(const Entity& a, const Entity& b);
// Whether a and b overlap; when they do, the normal points from a to b and the
// correction moves a out of b.
bool TestCollision(Entity& a, Entity& b, Vector3& normal, Vector3& correction);
// a's and b's mesh boxes at their entities; the correction moves b out of
// a (the collision test asks with the pair reversed).
bool IntersectMeshBoxes(const Entity& a, const Entity& b, Vector3& correction, float& depth);
void RespondToCollision(Entity& a, const Vector3& correction, Entity& b, const Vector3& normal);
bool IsOnCollisionCourse(const Entity& mover, const Entity& obstacle);
// normal: from the obstacle toward the mover.
void AvoidObstacle(Entity& mover, Entity& obstacle, const Vector3& normal);
void AvoidNearestObstacle(Entity& mover, Entity& obstacle);
void DisplaceEntity(Entity& entity, const Vector3& displacement);
// When the two come closest at their current velocities; 0 when they move
// alike.
float ClosestApproachTime(const Entity& a, const Entity& b);

// The separation step over one bubble: each active mover against every
// entity after it in the bubble that it has not yet been tested with.
void SeparateBubble(const CollisionBubble& bubble, CollisionScratch& scratch);
void SeparateBubble(const CollisionBubble& bubble);
// The look-ahead step over an orbit body's bubbles: detours for the movers
// on a collision course, and the detours no longer needed dropped.
void LookAhead(Entity& orbitBody, const CollisionBubbleList& bubbles, CollisionScratch& scratch);
void LookAhead(Entity& orbitBody, const CollisionBubbleList& bubbles);

} // namespace Tarv
