#include "facets/combat/IWeaponOwnerDefinition.h"

#include <cstdint>
#include <iterator>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IWeaponOwnerDefinition)

namespace {

// A volley's damage over the weapon's cooldown; nothing for no damage, so
// that a weapon with neither damage nor cooldown adds no NaN.
float DamagePerSecond(float damage, float cooldown)
{
    return damage == 0.0f ? 0.0f : damage / cooldown;
}

// The index of the largest value above 0, the first on ties; -1 when none.
template <class Values>
int32_t IndexOfLargestPositive(const Values& values)
{
    int32_t best = -1;
    float bestValue = 0.0f;
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(values)); ++i) {
        if (values[i] > bestValue) {
            best = i;
            bestValue = values[i];
        }
    }
    return best;
}

} // namespace

float IWeaponOwnerDefinition::GetBankDamagePerSecond(WeaponBank bank) const
{
    float total = 0.0f;
    for (const IWeaponDefinition& weapon : weapons)
        total += DamagePerSecond(weapon.GetDamagePerBank(bank), weapon.preBuffCooldownTime);
    return total;
}

WeaponBank IWeaponOwnerDefinition::GetBestBank() const
{
    float perBank[kBankCount];
    for (int32_t bank = 0; bank < kBankCount; ++bank)
        perBank[bank] = GetBankDamagePerSecond(static_cast<WeaponBank>(bank));
    return static_cast<WeaponBank>(IndexOfLargestPositive(perBank));
}

AttackType IWeaponOwnerDefinition::GetMainAttackType() const
{
    float perAttackType[EnumCount<AttackType>()] = {};
    for (const IWeaponDefinition& weapon : weapons) {
        const int32_t attackType = static_cast<int32_t>(weapon.damageEnums.attackType);
        // A weapon of no known attack type has no bucket to fall in.
        if (attackType >= 0 && attackType < EnumCount<AttackType>())
            perAttackType[attackType] += DamagePerSecond(weapon.GetTotalDamage(), weapon.preBuffCooldownTime);
    }
    return static_cast<AttackType>(IndexOfLargestPositive(perAttackType));
}

void IWeaponOwnerDefinition::DeriveFromWeapons()
{
    if (firingAlignmentType == FiringAlignmentType::Default && GetBestBank() != WeaponBank::FRONT)
        firingAlignmentType = FiringAlignmentType::BroadSide;
    anyWeaponCanFireAtFighters = false;
    for (const IWeaponDefinition& weapon : weapons)
        anyWeaponCanFireAtFighters = anyWeaponCanFireAtFighters || weapon.canFireAtFighter;
    mainAttackType = GetMainAttackType();
}

FiringAlignmentType IWeaponOwnerDefinition::GetStoredAlignment() const
{
    if (firingAlignmentType == FiringAlignmentType::BroadSide && GetBestBank() != WeaponBank::FRONT)
        return FiringAlignmentType::Default;
    return firingAlignmentType;
}

} // namespace Tarv
