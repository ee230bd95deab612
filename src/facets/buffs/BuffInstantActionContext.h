#pragma once
// What one performance of an instant action runs with: the buff (or none
// for an ability), the entity it acts from, who started the chain and who
// applied it, its target, its level, and what the event that set it off
// carried. Built by the caller for one performance; never stored.

#include "entity/model/DefinitionEnums.h"
#include "facets/combat/DamageInfo.h"

#include <cstdint>

namespace Tarv {

class BuffReferenceToEffect;
class Entity;

// The values an owner event hands to the actions it sets off. Without an
// event every figure is -1 and the damage record names nothing.
struct BuffEventValues {
    // The weapon class of a shot, tested against an OnWeaponFired action's
    // classes.
    WeaponClassType weaponClass = WeaponClassType::Invalid;
    // The delay a weapon event carries.
    float delay = -1.0f;
    Entity* damageSource = nullptr;
    float hullDamage = -1.0f;
    float shieldDamage = -1.0f;
    float damageAmount = -1.0f;
    // The damage event asks RecordDamage to count it.
    bool recordDamage = false;
    DamageInfo damageInfo = NeutralDamageInfo();

    static DamageInfo NeutralDamageInfo()
    {
        DamageInfo info;
        info.m_damageAmount = -1.0f;
        return info;
    }
};

struct BuffInstantActionContext {
    // Null when an ability performs the action.
    Entity* buffEntity = nullptr;
    Entity* owner = nullptr;
    Entity* firstSpawner = nullptr;
    Entity* firstSpawnerPlayer = nullptr;
    Entity* lastSpawner = nullptr;
    Entity* target = nullptr;
    // 0 to 2; a negative level reads every level table as 0.
    int32_t level = -1;
    BuffEventValues event;
    // Holds the lasting effect an action starts; null for none.
    BuffReferenceToEffect* effects = nullptr;
};

} // namespace Tarv
