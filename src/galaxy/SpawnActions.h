#pragma once
// The instant actions that bring new entities into the galaxy: frigates,
// mines laid by a ship or made of a squad's fighters, temporary squads,
// illusion fighters, a star base that replaces its builder, cannon shells
// and ships that arrive. Counts from definitions and buffs are floored and
// never make more than the pools and the mine limit allow. Every draw is
// from the synchronised stream.

#include "entity/model/DefinitionEnums.h"
#include "facets/buffs/BuffEnums.h"

#include <cstdint>

namespace Tarv {

class BuffInstantAction;
struct BuffInstantActionContext;

// The action types answered here.
bool IsSpawnAction(BuffInstantActionType type);
// The number of entities made (fighters turned into mines count as the
// mines made).
int32_t PerformSpawnAction(const BuffInstantAction& action, const BuffInstantActionContext& context);

// A count from a level table: floored, 0 for anything not above 0 or not a
// number, and at most the ceiling.
int32_t FlooredSpawnCount(float value, int32_t ceiling);

} // namespace Tarv
