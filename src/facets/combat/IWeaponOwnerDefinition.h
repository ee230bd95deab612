#pragma once
// The definition part of an armed entity: up to three weapons, the one
// whose range is the entity's attack range, how the entity turns to bring
// its weapons to bear, and how many targets each bank engages.
//
// Reading derives what the weapons imply: whether any can fire at
// fighters, the attack type that deals the most damage per second, and,
// for a "Default" alignment, broadside (1) when the bank that deals the
// most damage per second is not FRONT. Writing stores a derived broadside
// as "Default", from which reading derives it again; a broadside the
// weapons would not derive is written as "BroadSide", so it too reads back
// as it was. A "TiltForward" alignment is followed by its tilt angle,
// stored in degrees.

#include "archive/AngleInDegrees.h"
#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/combat/IWeaponDefinition.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class IWeaponOwnerDefinition : public ArchivedRecord<IWeaponOwnerDefinition> {
public:
    static constexpr int32_t kMaxWeapons = 3;
    static constexpr int32_t kBankCount = IWeaponDefinition::kBankCount;

    virtual ~IWeaponOwnerDefinition() = default;

    // The bank's damage per second over the weapons, each volley over its
    // cooldown. A weapon that does no damage in the bank adds nothing, also
    // when its cooldown is 0.
    float GetBankDamagePerSecond(WeaponBank bank) const;
    // The bank of the largest damage per second above 0, the first on ties;
    // Invalid when no bank deals damage.
    WeaponBank GetBestBank() const;
    // The attack type whose weapons deal the most damage per second, the
    // first on ties; Invalid when none deals damage.
    AttackType GetMainAttackType() const;

    FixedVector<IWeaponDefinition, kMaxWeapons> weapons;
    int32_t weaponIndexForRange = 0;
    FiringAlignmentType firingAlignmentType = FiringAlignmentType::Invalid;
    AngleInDegrees firingTiltAngle;
    FixedArray<int32_t, kBankCount> targetCountPerBank;
    bool canOnlyTargetStructures = false;

    // Derived when the part is read.
    bool anyWeaponCanFireAtFighters = false;
    AttackType mainAttackType = AttackType::Invalid;

private:
    friend ArchivedRecord<IWeaponOwnerDefinition>;
    void DeriveFromWeapons();
    // The alignment as the file stores it.
    FiringAlignmentType GetStoredAlignment() const;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"NumWeapons", u"Weapon", weapons);
        fields(u"m_weaponIndexForRange", weaponIndexForRange);
        if constexpr (Fields::kReading) {
            fields(u"firingAlignmentType", firingAlignmentType);
            DeriveFromWeapons();
        } else {
            FiringAlignmentType stored = GetStoredAlignment();
            fields(u"firingAlignmentType", stored);
        }
        if (firingAlignmentType == FiringAlignmentType::TiltForward)
            fields(u"firingTiltAngle", firingTiltAngle);
        for (int32_t bank = 0; bank < kBankCount; ++bank)
            fields(EnumValueLabel(u"TargetCountPerBank:", static_cast<WeaponBank>(bank)).View(),
                   targetCountPerBank[bank]);
        fields(u"canOnlyTargetStructures", canOnlyTargetStructures);
    }
};
// Read and Write are made in IWeaponOwnerDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IWeaponOwnerDefinition)

} // namespace Tarv
