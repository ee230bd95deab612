#pragma once
// How buffs and abilities reach the damage facet: the damage record of
// ability and buff damage (an ability's attack, landing at once, of the
// capital-ability weapon class) and the hull and shield changes they make.
// An entity without a damage facet takes nothing and gains nothing.

#include "entity/model/Entity.h"
#include "facets/combat/DamageInfo.h"
#include "facets/combat/IDamage.h"

namespace Tarv {

inline DamageInfo MakeAbilityDamage(DamageAffectType affect, DamageType type, float amount)
{
    DamageInfo info;
    info.m_enums.attackType = AttackType::CAPITALABILITY;
    info.m_enums.damageApplyType = DamageApplyType::BACKLOADED;
    info.m_enums.weaponClassType = WeaponClassType::CAPITALABILITY;
    info.m_enums.damageAffectType = affect;
    info.m_enums.damageType = type;
    info.m_damageAmount = amount;
    return info;
}

inline IDamage* DamageOf(Entity* entity)
{
    return entity ? entity->GetIDamage() : nullptr;
}

// A forced hit that lands at once, its sharing as asked.
inline void DealAbilityDamage(Entity* victim, Entity* attacker, DamageAffectType affect, DamageType type,
                              float amount, bool shared)
{
    if (IDamage* damage = DamageOf(victim))
        damage->TakeDamage(attacker, MakeAbilityDamage(affect, type, amount), 0.0f, 0.0f, true, shared, true);
}

} // namespace Tarv
