/*
 * Derives the three weapon levels from the weapons as read, and hands one out by level.
 */
#include "entitytypes/definitions/FrigateDef.h"

#include <algorithm>

namespace Tarv {

IWeaponOwnerDefinition& FrigateDef::GetWeaponOwnerDefinition(int32_t level)
{
    // Level 5 gives index 2 and level -1 gives index 0.
    return weaponLevels[std::clamp(level, 0, kWeaponLevelCount - 1)];
}

void FrigateDef::MakeWeaponLevels()
{
    for (int32_t level = 0; level < kWeaponLevelCount; ++level) {
        IWeaponOwnerDefinition& weapons = weaponLevels[level];
        // Assigning afresh drops any earlier scaling, so a repeated read can't compound the
        // factors.
        weapons = weaponOwnerDefinition;
        if (!hasWeaponLevels)
            continue;
        const float damageFactor = weaponDamageMult.values[level];
        const float cooldownFactor = weaponCooldownMult.values[level];
        // With a damage factor of 1.5, a bank of 10 becomes 15.
        for (IWeaponDefinition& weapon : weapons.weapons) {
            for (float& damage : weapon.damagePerBank)
                damage *= damageFactor;
            weapon.preBuffCooldownTime *= cooldownFactor;
        }
    }
}

} // namespace Tarv
