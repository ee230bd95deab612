#pragma once
// The orders and cancellations of ships that a player's commands have
// issued and that have not executed yet: a ship builder keeps them beside
// its queue, so that the interface shows them at once.

#include "entity/model/EntityDefName.h"

#include <cstdint>

namespace Tarv {

struct ShipBuilderFakeRequest {
    EntityDefName shipType;
    int32_t playerIndex = -1;
    // Set for an order, clear for a cancellation.
    bool isAddition = true;
    bool isCapitalShip = false;

    // The same ship type, player and kind; the capital flag is not
    // compared.
    bool Matches(const ShipBuilderFakeRequest& other) const
    {
        return shipType.Equals(other.shipType) && playerIndex == other.playerIndex && isAddition == other.isAddition;
    }
};

// The first request of the range that matches, or last.
template <class It>
It FindFakeRequest(It first, It last, const ShipBuilderFakeRequest& request)
{
    for (; first != last; ++first) {
        if (first->Matches(request))
            return first;
    }
    return last;
}

} // namespace Tarv
