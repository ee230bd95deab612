#include "galaxy/EntityIndexes.h"

#include "entity/model/Entity.h"

#include <functional>

namespace Tarv {

namespace {

// Opens a slot at position by moving the later elements up one.
template <class T>
T& InsertAt(DynamicVector<T>& vector, int32_t position, const T& value)
{
    vector.PushBack(value);
    for (int32_t i = vector.Count() - 1; i > position; --i)
        vector[i] = vector[i - 1];
    vector[position] = value;
    return vector[position];
}

} // namespace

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
    if (entries_.IsEmpty() || entries_.Back().id < id) {
        entries_.PushBack({id, entity});
        return;
    }
    const int32_t at = LowerBound(id);
    if (at < entries_.Count() && entries_[at].id == id)
        ++sharedIds_;
    InsertAt(entries_, at, Entry{id, entity});
}

void EntityIdIndex::Remove(const Entity* entity)
{
    const int32_t id = entity->id;
    for (int32_t at = LowerBound(id); at < entries_.Count() && entries_[at].id == id; ++at) {
        if (entries_[at].entity != entity)
            continue;
        const bool shared = (at > 0 && entries_[at - 1].id == id) ||
                            (at + 1 < entries_.Count() && entries_[at + 1].id == id);
        if (shared)
            --sharedIds_;
        entries_.RemoveAt(at);
        return;
    }
}

void EntityIdIndex::Clear()
{
    entries_.Clear();
    sharedIds_ = 0;
}

Entity* EntityIdIndex::Find(int32_t id, bool& ambiguous) const
{
    ambiguous = false;
    const int32_t at = LowerBound(id);
    if (at >= entries_.Count() || entries_[at].id != id)
        return nullptr;
    ambiguous = sharedIds_ > 0 && at + 1 < entries_.Count() && entries_[at + 1].id == id;
    return entries_[at].entity;
}

int32_t EntitySet::LowerBound(const Entity* entity) const
{
    int32_t low = 0;
    int32_t high = entries_.Count();
    while (low < high) {
        const int32_t middle = low + (high - low) / 2;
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
    InsertAt(entries_, at, entity);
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
