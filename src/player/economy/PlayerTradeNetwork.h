#pragma once
// The player's trade network: the longest of the shortest routes between
// two orbit bodies where the player has an active trade port, the start
// body first. Its jumps, and those of the player's trade partners, raise
// the income of every trade port the player owns.

#include "archive/ArchiveFields.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class PlayerFacet;

class PlayerTradeNetwork final : public ArchivedRecord<PlayerTradeNetwork> {
public:
    explicit PlayerTradeNetwork(PlayerFacet& player) : player_(player) {}
    PlayerTradeNetwork(const PlayerTradeNetwork&) = delete;
    PlayerTradeNetwork& operator=(const PlayerTradeNetwork&) = delete;
    ~PlayerTradeNetwork() = default;

    // Searches every ordered pair of the player's trade-port bodies, so the
    // work grows with the square of their count; the first longest route
    // wins ties. Only in an active galaxy: a loaded path stays as saved.
    void Rebuild();
    // After a load: a stop of the saved path that is no orbit body is
    // forgotten, as orbit bodies never leave and nothing would forget
    // another kind.
    void ForgetStopsThatAreNoOrbitBody();
    // The path's bodies less one, never below 0.
    int32_t GetJumpCount() const;
    // The player's and its trade partners' jumps times the bonus per jump,
    // plus the player's cargo capacity and trade goods research.
    float GetIncomeModifier() const;
    // The modifier rule of GetIncomeModifier.
    float GetIncomeMultiplier() const;

    EntityList longestPath;

private:
    friend ArchivedRecord<PlayerTradeNetwork>;
    // "longestPath"; a checksum adds the sum of its ids.
    template <class Fields>
    void ArchiveFields(Fields& fields);

    PlayerFacet& player_;
};
// Read and Write are made in PlayerTradeNetwork.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerTradeNetwork)

} // namespace Tarv
