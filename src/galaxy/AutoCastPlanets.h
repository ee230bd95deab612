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
// Every planet the player has explored and is hostile to, in galaxy
// order. The targets of its planet-attack missions come first once
// computer players' missions are built.
void CollectCannonTargetPlanets(EntityList& out, const Entity& player);

} // namespace Tarv
