#pragma once
// One recomputation of every player's ranking records, built by the
// galaxy's ranking pass and discarded after it. The players of occupied
// lobby slots are ranked against each other; the others keep their old
// records.

#include "facets/PerNormalPlayerArray.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/ListKinds.h"
#include "player/PlayerRanking.h"

#include <cstdint>

namespace Tarv {

class Entity;
class PlayerFacet;
class PlayerSystem;

class PlayerRankings {
public:
    struct PlayerRankingValueCache {
        int32_t researchPointsPossible = 0;
        int32_t researchPointsReached = 0;
    };

    explicit PlayerRankings(const PlayerSystem& players);
    PlayerRankings(const PlayerRankings&) = delete;
    PlayerRankings& operator=(const PlayerRankings&) = delete;

    void Update();
    // The measure of a type for a ranked player; 0 for a group or another
    // number.
    float GetRankingValue(int32_t type, const Entity& player) const;

    const EntityList& RankedPlayers() const { return rankedPlayers_; }

private:
    void GatherResearchPoints(const PlayerFacet& player);
    // Dense places, largest value first; equal values keep the order of
    // the ranked list.
    void AssignPlaces(int32_t type);

    EntityList rankedPlayers_;
    FixedArray<PlayerRankingValueCache, 10> cache_;
    // The places' sorting room: the ranked players are those of the
    // normal slots, so an update allocates nothing.
    FixedVector<Entity*, kNormalPlayerCount> sorted_;
};

} // namespace Tarv
