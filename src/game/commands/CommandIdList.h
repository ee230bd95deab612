#pragma once
// The lists of entity ids that commands carry (the ships of an order, the
// fleet's members), archived as a count and the ids under labels the
// command chooses ("EntityIDCount"/"EntityID", "ShipIDCount"/"ShipID").
// Their nodes come from one shared pool, so the many short lists of the
// commands in flight cost no allocation.
//
// A count read from another peer is bounded by the list's capacity: a
// larger one is reported and counted as damage, and the list reads empty,
// so the command is refused.

#include "foundation/containers/List.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Archive;
class Entity;

struct CommandIdListTag;
using CommandIdList = PooledList<int32_t, 9999, CommandIdListTag>;

// A count below 1 leaves the list empty.
void ReadIdList(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel, CommandIdList& list);
void WriteIdList(Archive& archive, std::u16string_view countLabel, std::u16string_view itemLabel,
                 const CommandIdList& list);

int32_t EntityIdOf(const Entity& entity);
CommandIdList MakeIdList(const Entity& entity);
template <class Entities>
CommandIdList MakeIdList(const Entities& entities)
{
    CommandIdList list;
    for (const auto* entity : entities)
        list.PushBack(EntityIdOf(*entity));
    return list;
}

} // namespace Tarv
