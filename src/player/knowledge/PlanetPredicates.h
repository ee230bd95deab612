#pragma once
// The tests the computer players, orders and missions run on orbit bodies
// for one player, judged from that player's knowledge: a body the player
// has not explored is only ever "unexplored", and neutral, friendly and
// attackable go by the owner the player last detected there. Each test is
// a small object holding the player's index, so searches take any of them.

#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class IsPlanetValid {
public:
    explicit IsPlanetValid(int32_t playerIndex) : playerIndex_(playerIndex) {}
    virtual ~IsPlanetValid() = default;

    // The entity must be an orbit body.
    virtual bool Test(const Entity& orbitBody) const = 0;
    int32_t PlayerIndex() const { return playerIndex_; }

protected:
    bool IsExplored(const Entity& orbitBody) const;
    int32_t LastDetectedOwner(const Entity& orbitBody) const;

    int32_t playerIndex_;
};

#define TARV_PLANET_PREDICATE(Name)                                                                                    \
    class Name : public IsPlanetValid {                                                                                \
    public:                                                                                                            \
        using IsPlanetValid::IsPlanetValid;                                                                            \
        bool Test(const Entity& orbitBody) const override;                                                             \
    };
TARV_PLANET_PREDICATE(IsPlanetAny)
TARV_PLANET_PREDICATE(IsPlanetUnexplored)
TARV_PLANET_PREDICATE(IsPlanetColonizeable)
TARV_PLANET_PREDICATE(IsPlanetResourceCaptureable)
TARV_PLANET_PREDICATE(IsPlanetAttackable)
TARV_PLANET_PREDICATE(IsPlanetAttackableExcludePirates)
TARV_PLANET_PREDICATE(IsPlanetAttackableOnlyPirates)
TARV_PLANET_PREDICATE(IsPlanetClearable)
TARV_PLANET_PREDICATE(IsPlanetNeutral)
TARV_PLANET_PREDICATE(IsPlanetFriendly)
TARV_PLANET_PREDICATE(IsPlanetEverColonizable)
TARV_PLANET_PREDICATE(IsPlanetNeutralAndEverColonizeable)
#undef TARV_PLANET_PREDICATE

// For each connection of the body in order, the other end: into next
// (when given) unless there, and into out when not there and accepted.
// Nothing when the predicate names no player or the player has not
// explored the body.
void CollectMatchingNeighbours(const Entity& orbitBody, EntityList& out, EntityList* next,
                               const IsPlanetValid& predicate);
// Rings outward from the start planets: the first ring holding a body the
// predicate accepts goes to out. With excludeVisited a ring never comes
// back over a body already walked; the rings end after bodyCount + 1.
void CollectFirstMatchingRing(const EntityList& start, int32_t bodyCount, EntityList& out,
                              const IsPlanetValid& predicate, bool excludeVisited);
// The attackable planets of the first ring of bodies around the start that
// has any; friendly planets end the search in their direction.
bool FindNearestAttackablePlanets(const Entity* player, Entity& start, EntityList& out);

} // namespace Tarv
