#pragma once
// Orderings and searches over lists of entities and ranges of definition
// names whose rules other parts rely on: saved games hold entities in
// ascending id order, and sums over lists use the ids.

#include "entity/model/EntityDefName.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>
#include <iterator>

namespace Tarv {

class Entity;

// By ascending id, stable: entities of equal ids keep their order.
void SortEntityListById(EntityList& list);

// The sum of the ids of the listed entities (0 for a null entry), wrapping
// at 32 bits: a list's term in a checksum.
int32_t SumEntityIds(const EntityList& list);

// Keeps, in order, the first entry of each entity that passes the test;
// drops null entries, the rest and repeats. For lists read from saved
// state.
template <class Test>
void KeepEntitiesOnce(EntityList& list, Test test)
{
    EntityList kept;
    for (Entity* entity : list) {
        if (entity && test(*entity) && !kept.Contains(entity))
            kept.PushBack(entity);
    }
    list.Clear();
    for (Entity* entity : kept)
        list.PushBack(entity);
}

// Keeps, in order, every entry that passes the test (given each entry,
// null ones too), repeats too; drops the rest.
template <class Test>
void KeepEntities(EntityList& list, Test test)
{
    for (auto it = list.Begin(); it != list.End();)
        it = test(static_cast<const Entity*>(*it)) ? std::next(it) : list.Erase(it);
}

// The id a checksum adds: 0 for none.
int32_t EntityIdOrZero(const Entity* entity);

// The first name of the range equal to `name` (EntityDefName::Equals), or
// last.
template <class It>
It FindEntityDefName(It first, It last, const EntityDefName& name)
{
    for (; first != last; ++first) {
        if (first->Equals(name))
            return first;
    }
    return last;
}

} // namespace Tarv
