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
class PlayerFacet;

// Whether y goes before x for the player and objective.
bool TargetGoesBefore(int32_t playerIndex, int32_t attackType, const Entity* y, const Entity* x);

// The list in an order drawn from the shared random stream: the entries
// move one at a time into the new order, each drawn among those left.
void ShuffleEntities(EntityList& list);

// Bodies on the player's path from start to goal by its travel rules (an
// empty path into the list); -1 for no path.
int32_t PathLengthBetween(PlayerFacet& player, Entity& start, Entity& goal, bool avoidHostileForces, EntityList& path);

// Of the planets the filter accepts (never the goal itself), the one with
// the fewest bodies on its path to the goal; the first of equals. Null for
// none; the path goes to outPath when given.
template <class Filter>
Entity* FindNearestByPath(PlayerFacet& player, const EntityList& planets, Entity& goal, bool avoidHostileForces,
                          EntityList* outPath, Filter accepts)
{
    Entity* best = nullptr;
    int32_t bestLength = 0;
    EntityList path;
    for (Entity* planet : planets) {
        if (planet == &goal || !accepts(*planet))
            continue;
        const int32_t length = PathLengthBetween(player, *planet, goal, avoidHostileForces, path);
        if (length < 0 || (best && length >= bestLength))
            continue;
        best = planet;
        bestLength = length;
        if (outPath)
            *outPath = path;
    }
    return best;
}

} // namespace Tarv
