#include "entity/model/EntityLists.h"

#include "entity/model/Entity.h"
#include "foundation/CheckSum.h"

namespace Tarv {

void SortEntityListById(EntityList& list)
{
    // The list's merge sort is stable: an entity moves ahead of another only
    // when its id is strictly smaller.
    list.Sort([](const Entity* a, const Entity* b) { return a->id < b->id; });
}

int32_t EntityIdOrZero(const Entity* entity)
{
    return entity ? entity->id : 0;
}

int32_t SumEntityIds(const EntityList& list)
{
    CheckSumTotal total;
    for (const Entity* entity : list)
        total.Add(EntityIdOrZero(entity));
    return total.Value();
}

} // namespace Tarv
