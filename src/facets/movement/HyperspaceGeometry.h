#pragma once
// Where jumps leave and end: the exit sphere of a gravity well (its radius
// with the player's research and the mover's buffs), the cone of the jump
// angle about the line to the destination, the departure point at the edge
// of the well and the arrival point at the destination's. A ship leaves at
// its own height and comes out at the destination's.

#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"

namespace Tarv {

class Entity;

// The body's "hyperspaceExitRadius" with the player's research; unscaled
// without a player.
float GetHyperspaceExitRadius(const Entity& orbitBody, const Entity* player);
// For the mover's owner (unscaled without one).
float GetHyperspaceExitRadiusForMover(const Entity& orbitBody, const Entity& mover);
// The mover at the position reaches the exit sphere.
bool IsWithinExitRadius(const Entity& orbitBody, const Entity& mover, const GalaxyPosition& position);
// The angle at a between the direction to the position and that to b.
float GetJumpAngleFrom(const Entity& a, const Entity& b, const GalaxyPosition& position);
GalaxyPosition GetDeparturePoint(const Entity& mover, const Entity& from, const Entity& to,
                                 const GalaxyPosition& moverPosition, bool keepDistance);
GalaxyPosition GetArrivalPoint(const Entity& current, const Entity& mover, const Entity& destination,
                               const Vector3& offset, bool straight);
// The point where the mover's exit sphere of the body meets the body's
// level toward the other body.
GalaxyPosition GetExitPointToward(const Entity& body, const Entity& toward, const Entity& mover);

} // namespace Tarv
