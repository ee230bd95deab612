/*
 * Looks up and adds up the volley damage of a weapon's banks; a bank value outside the array gives
 * 0.
 */
#include "facets/combat/IWeaponDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IWeaponDefinition)

float IWeaponDefinition::GetDamagePerBank(WeaponBank bank) const
{
    const int32_t index = static_cast<int32_t>(bank);
    return index >= 0 && index < kBankCount ? damagePerBank[index] : 0.0f;
}

float IWeaponDefinition::GetTotalDamage() const
{
    float total = 0.0f;
    for (const float damage : damagePerBank)
        total += damage;
    return total;
}

} // namespace Tarv
