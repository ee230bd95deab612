#pragma once
// One weapon of an armed entity's definition: how its shots travel, the
// damage of one volley in each bank, its range and cooldown, when it may
// fire, and what its shots look like. The fire constraint decides which of
// its two keys follows it: the research a "Research" weapon waits for, or
// the star-base weapon level a "StarBaseUpgradeLevel" weapon waits for.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/combat/DamageInfo.h"
#include "facets/combat/WeaponEffectsDef.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class IWeaponDefinition : public ArchivedRecord<IWeaponDefinition> {
public:
    static constexpr int32_t kBankCount = EnumCount<WeaponBank>();

    virtual ~IWeaponDefinition() = default;

    // The volley damage of a bank; 0 for a value that is no bank.
    float GetDamagePerBank(WeaponBank bank) const;
    // The volley damage of the four banks together.
    float GetTotalDamage() const;

    WeaponType weaponType = WeaponType::Invalid;
    DamageInfoEnums damageEnums;
    FixedArray<float, kBankCount> damagePerBank;
    float range = 0.0f;
    float preBuffCooldownTime = 0.0f;
    bool canFireAtFighter = false;
    bool synchronizedTargeting = false;
    float pointStaggerDelay = 0.0f;
    float travelSpeed = 0.0f;
    float duration = 0.0f;
    FireConstraintType fireConstraintType = FireConstraintType::Invalid;
    ResearchPrerequisites researchPrerequisites;
    int32_t requiredStarBaseWeaponLevel = 0;
    WeaponEffectsDef weaponEffects;
    // The weapon's place in its owner's definition, set when a weapon entity
    // is bound to it; not stored.
    int32_t weaponIndex = -1;

private:
    friend ArchivedRecord<IWeaponDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"WeaponType", weaponType);
        fields(u"damageEnums", damageEnums);
        for (int32_t bank = 0; bank < kBankCount; ++bank)
            fields(EnumValueLabel(u"DamagePerBank:", static_cast<WeaponBank>(bank)).View(), damagePerBank[bank]);
        fields(u"Range", range);
        fields(u"PreBuffCooldownTime", preBuffCooldownTime);
        fields(u"CanFireAtFighter", canFireAtFighter);
        fields(u"SynchronizedTargeting", synchronizedTargeting);
        fields(u"PointStaggerDelay", pointStaggerDelay);
        fields(u"TravelSpeed", travelSpeed);
        fields(u"Duration", duration);
        fields(u"fireConstraintType", fireConstraintType);
        if (fireConstraintType == FireConstraintType::Research)
            fields(u"researchPrerequisites", researchPrerequisites);
        if (fireConstraintType == FireConstraintType::StarBaseUpgradeLevel)
            fields(u"requiredStarBaseWeaponLevel", requiredStarBaseWeaponLevel);
        fields(u"WeaponEffects", weaponEffects);
    }
};
// Read and Write are made in IWeaponDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IWeaponDefinition)

} // namespace Tarv
