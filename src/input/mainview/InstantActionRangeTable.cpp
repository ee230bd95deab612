/*
 * Looks up an ability by slot and searches an instant action and the buffs below it for a range
 * table. The search is two functions calling each other: one tries the action's own table, the
 * other steps into the applied buff and hands each of its actions back to the first with one less
 * depth.
 */
#include "input/mainview/InstantActionRangeTable.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDefCallback.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffDef.h"

#include <algorithm>

namespace Tarv {

namespace {

// A type that reads no range leaves the table at its zeros.
bool HasRangeTable(const BuffInstantAction& action)
{
    return std::any_of(action.range.values.begin(), action.range.values.end(),
                       [](float value) { return value > 0.0f; });
}

} // namespace

const IAbility* GetAbilityInSlot(const Entity& entity, int32_t slot)
{
    const IAbilityContainer* container = entity.GetIAbilityContainer();
    const Entity* ability = container ? container->GetAbility(slot) : nullptr;
    return ability ? ability->GetIAbility() : nullptr;
}

bool FindInstantActionRangeTable(const BuffInstantAction& action, int32_t depth, BuffLevelFloatTable& out)
{
    if (HasRangeTable(action)) {
        out = action.range;
        return true;
    }
    return FindAppliedBuffRangeTable(action, depth, out);
}

bool FindAppliedBuffRangeTable(const BuffInstantAction& action, int32_t depth, BuffLevelFloatTable& out)
{
    // With depth 3 the third buff's actions are searched at depth 0, where their own tables still
    // count but no further buff is entered.
    if (depth <= 0 || !action.buffType.IsSet())
        return false;
    EntityDefCallback* definitions = GetEntityDefCallback();
    EntityDefName name = action.buffType;
    const Entity* prototype = definitions ? definitions->GetPrototypeEntity(name, -1) : nullptr;
    const IBuff* buff = prototype ? prototype->GetIBuff() : nullptr;
    if (!buff)
        return false;
    // The search goes depth first, so a table nested under an earlier action wins over a later
    // action's own.
    for (const BuffInstantAction& applied : buff->Definition().instantActions) {
        if (FindInstantActionRangeTable(applied, depth - 1, out))
            return true;
    }
    return false;
}

} // namespace Tarv
