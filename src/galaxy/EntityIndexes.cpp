/*
 * Keeps entities in a table sorted by id, so that a search can halve its range at each step.
 * Removal blanks an entry but leaves its id in place, which keeps the table searchable until
 * SweepRemoved closes the gaps.
 */
#include "galaxy/EntityIndexes.h"

#include "entity/model/Entity.h"

namespace Tarv {

// With ids 3, 5, 5, 9, asking for 5 gives 1, asking for 6 gives 3, and asking for 10 gives 4, the
// count, so callers check the range before reading.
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

// Entries of one id lie side by side, so blanked ones are stepped over until a live one turns up.
int32_t EntityIdIndex::FindLive(int32_t id) const
{
    for (int32_t at = LowerBound(id); at < entries_.Count() && entries_[at].id == id; ++at) {
        if (entries_[at].entity)
            return at;
    }
    return -1;
}

void EntityIdIndex::Remove(const Entity* entity)
{
    // The entry of this entity, whichever of an id's entries it is: none
    // may outlive the entity.
    for (int32_t at = LowerBound(entity->id); at < entries_.Count() && entries_[at].id == entity->id; ++at) {
        if (entries_[at].entity == entity) {
            entries_[at].entity = nullptr;
            // With 10 entries the sixth removal sweeps, since 12 exceeds 10.
            if (++removed_ * 2 > entries_.Count())
                SweepRemoved();
            return;
        }
    }
}

void EntityIdIndex::SweepRemoved()
{
    int32_t kept = 0;
    for (int32_t at = 0; at < entries_.Count(); ++at) {
        // Live entries move forward in their old order, so the table stays sorted.
        if (entries_[at].entity)
            entries_[kept++] = entries_[at];
    }
    while (entries_.Count() > kept)
        entries_.PopBack();
    removed_ = 0;
}

Entity* EntityIdIndex::Find(int32_t id) const
{
    const int32_t at = FindLive(id);
    return at >= 0 ? entries_[at].entity : nullptr;
}

} // namespace Tarv
