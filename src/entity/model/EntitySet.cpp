/*
 * Keeps entity addresses in one ascending array without duplicates. Each operation first asks
 * LowerBound for the place where the address is or would go, then checks that place, which may be
 * one past the end.
 */
#include "entity/model/EntitySet.h"

#include <functional>

namespace Tarv {

int32_t EntitySet::LowerBound(const Entity* entity) const
{
    int32_t low = 0;
    int32_t high = entries_.Count();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        // std::less orders unrelated pointers consistently, which the built-in < does not promise.
        if (std::less<const Entity*>()(entries_[middle], entity))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

bool EntitySet::Insert(const Entity* entity)
{
    const int32_t at = LowerBound(entity);
    if (at < entries_.Count() && entries_[at] == entity)
        return false;
    // Inserting at the lower bound keeps the array sorted, as the next search requires.
    entries_.InsertAt(at, entity);
    return true;
}

bool EntitySet::Erase(const Entity* entity)
{
    const int32_t at = LowerBound(entity);
    if (at >= entries_.Count() || entries_[at] != entity)
        return false;
    entries_.RemoveAt(at);
    return true;
}

bool EntitySet::Contains(const Entity* entity) const
{
    const int32_t at = LowerBound(entity);
    return at < entries_.Count() && entries_[at] == entity;
}

} // namespace Tarv
