#pragma once
// The order in which a computer player takes its targets for an attack
// objective: the target planets of candidate lists, and attack missions of
// one objective by their targets. Defending, the home planet comes first,
// then the planet last seen holding the most people; every other objective
// takes the planet last seen the most weakly defended first. A pirate
// raider's planet never goes ahead of another.

#include <cstdint>

namespace Tarv {

class Entity;

// Whether y goes before x for the player and objective.
bool TargetGoesBefore(int32_t playerIndex, int32_t attackType, const Entity* y, const Entity* x);

} // namespace Tarv
