#pragma once
// The local player's pending entries that queue commands reserve as they
// are sent and take back just before they execute: one entry per list the
// command touches, a neutral one when its tests fail, so that every undo
// removes exactly the oldest entry of each.

#include "facets/Price.h"
#include "foundation/containers/DynamicVector.h"

#include <cstdint>

namespace Tarv {

class Galaxy;

// price × sign onto the local player's credit, metal and crystal lists;
// nothing without a local player.
void ReserveResources(Galaxy& galaxy, const Price& price, float sign);
void UndoResourceReservation(Galaxy& galaxy);

template <class T>
void TakeBackOldest(DynamicVector<T>& changes)
{
    if (changes.Count() > 0)
        changes.RemoveAt(0);
}

} // namespace Tarv
