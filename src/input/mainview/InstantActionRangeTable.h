#pragma once
// The range-per-level table of an ability's instant action, for the range
// circles the main view draws: the action's own table when it has one,
// else the first table of the actions of the buff it applies, and of the
// buffs those apply, down to the given depth. Buffs are reached through
// their prototypes, so a buff that applies itself ends at the depth.

#include "facets/BuffLevelFloatTable.h"

#include <cstdint>

namespace Tarv {

class BuffInstantAction;
class Entity;
class IAbility;

// Buffs searched below an ability's own action.
inline constexpr int32_t kRangeTableSearchDepth = 3;

// True when a table was found; out then holds a copy of it.
bool FindInstantActionRangeTable(const BuffInstantAction& action, int32_t depth, BuffLevelFloatTable& out);
// The ability in the entity's slot; null for an empty slot or none.
const IAbility* GetAbilityInSlot(const Entity& entity, int32_t slot);

// Only the tables of the buffs the action applies, not its own.
bool FindAppliedBuffRangeTable(const BuffInstantAction& action, int32_t depth, BuffLevelFloatTable& out);

} // namespace Tarv
