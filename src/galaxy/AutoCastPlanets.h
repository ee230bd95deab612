#pragma once
// The planets automatic casts are aimed at, as the computer players'
// planners name them: planets to explore, and planets a cannon fires at.
// Forwarded from the galaxy's answerer (GalaxyBuffActions.cpp).

#include "foundation/containers/ListKinds.h"

namespace Tarv {

class Entity;

// The galaxy's planets the owner's player has not explored, in galaxy
// order: with reachableOnly only those the owner can move to; unless
// includeClaimed, without those another ship of the player heads for or
// targets. None for an owner without a player.
void FindUnexploredPlanets(EntityList& out, const Entity& owner, bool reachableOnly, bool includeClaimed);
// The targets of the player's attack-planet missions, in the order they
// run; when it has none, every planet the player has explored and is
// hostile to, in galaxy order.
void CollectCannonTargetPlanets(EntityList& out, const Entity& player);

} // namespace Tarv
