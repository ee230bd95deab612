#pragma once
// One player's friendliness to the owners of the entities it judges, kept
// through one pass over many entities (a target choice), where most share
// a few owners. Friendliness to a player depends only on the two players'
// offers and the game time, which nothing in such a pass changes; what
// depends on the entity itself (its owner as the player sees it, whether it
// is a trade partner's cargo ship) is still asked of each one. A memo
// serves one judging player and is dropped with its pass.

#include "facets/PerNormalPlayerArray.h"

#include <array>
#include <cstdint>

namespace Tarv {

class OwnerRelationMemo {
public:
    // 1 friendly, 0 not, -1 not kept.
    int32_t Friendly(int32_t playerIndex) const
    {
        return IsNormalPlayerIndex(playerIndex) ? kept_[Slot(playerIndex)] - 1 : -1;
    }
    // Kept for the normal players only: another index is asked anew.
    void Keep(int32_t playerIndex, bool friendly)
    {
        if (IsNormalPlayerIndex(playerIndex))
            kept_[Slot(playerIndex)] = static_cast<int8_t>(friendly ? 2 : 1);
    }

private:
    static size_t Slot(int32_t playerIndex) { return static_cast<size_t>(playerIndex); }

    // 0 not kept, 1 not friendly, 2 friendly.
    std::array<int8_t, kNormalPlayerCount> kept_ = {};
};

} // namespace Tarv
