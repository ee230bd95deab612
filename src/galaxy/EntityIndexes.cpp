#include "galaxy/EntityIndexes.h"

#include "entity/model/Entity.h"

namespace Tarv {

int32_t EntityIdIndex::LowerBound(int32_t id) const
{
    int32_t low = 0;
    int32_t high = entries_.Count();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
        if (entries_[middle].id < id)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void EntityIdIndex::Add(Entity* entity)
{
    const int32_t id = entity->id;
    // Ids are handed out in increasing order: most entities go at the end.
    if (entries_.IsEmpty() || entries_.Back().id < id)
        entries_.PushBack({id, entity});
    else
        entries_.InsertAt(LowerBound(id), Entry{id, entity});
}

void EntityIdIndex::Remove(const Entity* entity)
{
    const int32_t at = LowerBound(entity->id);
    if (at < entries_.Count() && entries_[at].entity == entity)
        entries_.RemoveAt(at);
}

Entity* EntityIdIndex::Find(int32_t id) const
{
    const int32_t at = LowerBound(id);
    return at < entries_.Count() && entries_[at].id == id ? entries_[at].entity : nullptr;
}

} // namespace Tarv
