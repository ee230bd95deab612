/*
 * Keeps a list and a look-up by address in step: each change is made to both, and queries go
 * through the look-up alone.
 */
#include "entity/model/IndexedEntityList.h"

namespace Tarv {

bool IndexedEntityList::PushBack(Entity* entity)
{
    if (!entity || Contains(entity))
        return false;
    const auto it = list_.Insert(list_.ConstEnd(), entity);
    // The order number is not reused after an Erase: with A, B and C at 0, 1 and 2, taking out B
    // leaves C at 2 and the next entity gets 3.
    entries_.Insert(entity, Entry{it.NodeLinks(), nextOrder_++});
    return true;
}

bool IndexedEntityList::Erase(const Entity* entity)
{
    const Entry* entry = entries_.Find(entity);
    if (!entry)
        return false;
    // The node is read through entry, which points into the look-up, so the look-up's own Erase
    // has to come second.
    list_.Erase(EntityList::ConstIterator(entry->node));
    entries_.Erase(entity);
    return true;
}

void IndexedEntityList::Clear()
{
    list_.Clear();
    entries_.Clear();
    nextOrder_ = 0;
}

int64_t IndexedEntityList::OrderOf(const Entity* entity) const
{
    const Entry* entry = entries_.Find(entity);
    return entry ? static_cast<int64_t>(entry->order) : -1;
}

bool IndexedEntityList::IsBefore(const Entity* first, const Entity* second) const
{
    const Entry* a = entries_.Find(first);
    const Entry* b = entries_.Find(second);
    return a && b && a->order < b->order;
}

EntityList::Iterator IndexedEntityList::Find(const Entity* entity)
{
    const Entry* entry = entries_.Find(entity);
    return entry ? EntityList::Iterator(entry->node) : list_.End();
}

} // namespace Tarv
