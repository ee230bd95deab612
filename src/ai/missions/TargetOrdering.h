#pragma once
// The order in which a computer player takes its targets for an attack
// objective: the target planets of candidate lists, and attack missions of
// one objective by their targets. Defending, the home planet comes first,
// then the planet last seen holding the most people; every other objective
// takes the planet last seen the most weakly defended first. A pirate
// raider's planet never goes ahead of another. Candidates are shuffled
// with the shared random stream.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

// Whether y goes before x for the player and objective.
bool TargetGoesBefore(int32_t playerIndex, int32_t attackType, const Entity* y, const Entity* x);

// The list in an order drawn from the shared random stream: the entries
// move one at a time into the new order, each drawn among those left.
void ShuffleEntities(EntityList& list);

} // namespace Tarv
