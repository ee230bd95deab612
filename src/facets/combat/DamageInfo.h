#pragma once
// One amount of damage and what kind of attack it is: its class against
// armour, what it may reduce (shields, hull or both), whether it lands at
// once or over time, energy or physical, and the weapon class that made
// it. Weapons carry the enumerations in their definitions; abilities and
// buffs build records from their own data; the damage facet reads them.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class DamageInfoEnums final : public ArchivedRecord<DamageInfoEnums> {
public:
    AttackType attackType = AttackType::Invalid;
    DamageAffectType damageAffectType = DamageAffectType::Invalid;
    DamageApplyType damageApplyType = DamageApplyType::Invalid;
    DamageType damageType = DamageType::Invalid;
    WeaponClassType weaponClassType = WeaponClassType::Invalid;

private:
    friend ArchivedRecord<DamageInfoEnums>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"AttackType", attackType);
        fields(u"DamageAffectType", damageAffectType);
        fields(u"DamageApplyType", damageApplyType);
        fields(u"DamageType", damageType);
        fields(u"WeaponClassType", weaponClassType);
    }
};
// Read and Write are made in DamageInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(DamageInfoEnums)

class DamageInfo final : public ArchivedRecord<DamageInfo> {
public:
    DamageInfoEnums m_enums;
    float m_damageAmount = 0.0f;

private:
    friend ArchivedRecord<DamageInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"m_enums", m_enums);
        fields(u"m_damageAmount", m_damageAmount);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(DamageInfo)

// The string identifier of a weapon class's display text; null for a value
// outside the table.
const char16_t* GetWeaponClassStringID(WeaponClassType weaponClass);

} // namespace Tarv
