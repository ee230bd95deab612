#pragma once
// One player's relation to the owners of the entities it judges, kept
// through one pass over many entities (a target choice), where most share
// a few owners. Friendliness to a player and a trade agreement with it
// depend only on the two players' offers and the game time, which nothing
// in such a pass changes; what depends on the entity itself (its owner as
// the player sees it, whether it is a cargo ship) is still asked of each
// one. A memo serves one judging player and is dropped with its pass.

#include "facets/PerNormalPlayerArray.h"

#include <array>
#include <cstdint>

namespace Tarv {

// A player's relation to another player. A trade agreement decides only
// what friendliness does not, so it may be left unasked of a friend.
struct OwnerRelation {
    bool friendly = false;
    bool tradePartner = false;
};

class OwnerRelationMemo {
public:
    // Whether the relation to the player is kept; if so, it is written.
    bool Find(int32_t playerIndex, OwnerRelation& relation) const
    {
        const int8_t kept = IsNormalPlayerIndex(playerIndex) ? kept_[Slot(playerIndex)] : 0;
        if (kept == 0)
            return false;
        relation.friendly = (kept & kFriendly) != 0;
        relation.tradePartner = (kept & kTradePartner) != 0;
        return true;
    }
    // Kept for the normal players only: another index is asked anew.
    void Keep(int32_t playerIndex, OwnerRelation relation)
    {
        if (IsNormalPlayerIndex(playerIndex))
            kept_[Slot(playerIndex)] = static_cast<int8_t>(kKept | (relation.friendly ? kFriendly : 0) |
                                                           (relation.tradePartner ? kTradePartner : 0));
    }

private:
    static constexpr int8_t kKept = 1;
    static constexpr int8_t kFriendly = 2;
    static constexpr int8_t kTradePartner = 4;
    static size_t Slot(int32_t playerIndex) { return static_cast<size_t>(playerIndex); }

    // 0 not kept, else kKept and the relation's bits.
    std::array<int8_t, kNormalPlayerCount> kept_ = {};
};

} // namespace Tarv
