#pragma once
// The searches a computer player's planners rest on, over its territory as
// it knows it: whether a planet can be reached, how many hops separate it
// from the player, the first ring of planets around the territory that a
// planet test accepts, and the border planets with their attackable
// neighbours. Lists are walked in their stored order, so every peer finds
// the same answer.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class IsPlanetValid;
class PlayerFacet;

class TargetSearches {
public:
    static constexpr int32_t kNoPath = 0x7fffffff;

    explicit TargetSearches(PlayerFacet& player) : player_(player) {}

    // A path from some owned planet, by the player's travel rules.
    bool IsPlanetReachable(Entity& target) const;
    // The owned planet (not the one the entity is at) with the fewest
    // bodies on its path to the entity's planet; the first of equals. Null
    // for none; the path goes to outPath when given.
    Entity* FindNearestOwnedPlanet(Entity& entity, EntityList* outPath, bool ignoreHostile,
                                   bool includeThreatened) const;
    // Bodies on the shortest path from an owned planet, counting wormholes
    // only; kNoPath for none.
    int32_t GetPathHopsFromOwnedPlanets(Entity& target) const;
    int32_t GetPathHopsToPlayer(int32_t playerIndex) const;
    // The first ring around the owned planets holding a planet the test
    // accepts.
    void CollectTargetPlanets(EntityList& out, const IsPlanetValid& predicate, bool excludeVisited) const;
    // Owned planets with attackable planets near, and those planets.
    void CollectBorderPlanets(EntityList& borderPlanets, EntityList& neighbours) const;

private:
    int32_t FindPath(EntityList& path, Entity* start, Entity* goal, bool checkExplored) const;

    PlayerFacet& player_;
};

} // namespace Tarv
