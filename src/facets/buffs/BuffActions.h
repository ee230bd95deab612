#pragma once
// How a buff's actions run: the trigger test and the performance of an
// instant action, one step of an over-time action, and the test of a
// finish condition.

#include "facets/buffs/BuffInstantActionContext.h"

#include <cstdint>

namespace Tarv {

class BuffFinishCondition;
class BuffInstantAction;
class BuffOverTimeAction;
class Entity;
class IBuff;
class TargetFilter;

// Whether the action fires: OnChance and OnWeaponFired roll the
// simulation stream against their chance table (OnWeaponFired only for one
// of its weapon classes), OnDelay waits for its delay; every other trigger
// fires.
bool ShouldPerformInstantAction(const BuffInstantAction& action, WeaponClassType weaponClass, int32_t level,
                                float secondsSinceStart);
// Performs the action by its type. The buff is the one performing it, or
// null for an ability.
void PerformInstantAction(const BuffInstantAction& action, const BuffInstantActionContext& context);
// The types that act through orders, attackers, players' economies and
// the owner's motion; false for any other type.
bool PerformUnitInstantAction(const BuffInstantAction& action, const BuffInstantActionContext& context);
// The target filter's test of one entity for the acting source (the first
// spawner, else the user) and its player, without a range test; with notify
// the first failing check posts its message.
bool IsBuffTargetValid(const TargetFilter& filter, const Entity& target, Entity* source, Entity* sourcePlayer,
                       Entity* user, bool notify);

// What a buff's update hands each over-time action.
struct BuffOverTimeContext {
    Entity* holder = nullptr;
    Entity* firstSpawner = nullptr;
    Entity* firstSpawnerPlayer = nullptr;
    Entity* lastSpawner = nullptr;
    Entity* target = nullptr;
    Entity* buffEntity = nullptr;
    int32_t level = -1;
    // 0 on the update that starts the buff.
    float seconds = 0.0f;
};

void PerformOverTimeAction(const BuffOverTimeContext& context, const BuffOverTimeAction& action);

bool IsFinishConditionMet(const BuffFinishCondition& condition, IBuff& buff);

} // namespace Tarv
