#pragma once
// The damage record of ability and buff damage: an ability's attack,
// landing at once, of the capital-ability weapon class.

#include "facets/combat/DamageInfo.h"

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

} // namespace Tarv
