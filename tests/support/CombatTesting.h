#pragma once
// The damage tables of the combat tests, set in the gameplay constants for
// the life of the object and put back after: every shot hits, every attack
// type deals its full damage to every armour, an armour point cuts 5 % of
// hull damage (a / 20 / (1 + a / 20) in all), a ship counts as damaged for
// 10 s and regenerates its hull at half the rate meanwhile, and a capital
// ship of level 0 is worth 300 experience.

#include "facets/constants/GameplayConstants.h"

namespace Tarv::TestKit {

class ScopedCombatConstants {
public:
    ScopedCombatConstants() : saved_(GetGameplayConstants().damage), savedLevel_(Level0())
    {
        DamageData& damage = GetGameplayConstants().damage;
        for (int32_t attack = 0; attack < kAttackTypeCount; ++attack) {
            damage.chanceToHit[attack].capitalShip = 1.0f;
            damage.chanceToHit[attack].interceptor = 1.0f;
            damage.chanceToHit[attack].bomber = 1.0f;
            for (int32_t armor = 0; armor < kArmorTypeCount; ++armor)
                damage.damageBonus[attack][armor] = 1.0f;
        }
        damage.hullPointPercentageIncreasePerArmorPoint = 0.05f;
        damage.considerBeingDamagedTime = 10.0f;
        damage.inCombatHullRegenerationPenalty = 0.5f;
        damage.SortArmorTypes();
        Level0() = 300.0f;
    }
    ~ScopedCombatConstants()
    {
        GetGameplayConstants().damage = saved_;
        Level0() = savedLevel_;
    }
    ScopedCombatConstants(const ScopedCombatConstants&) = delete;
    ScopedCombatConstants& operator=(const ScopedCombatConstants&) = delete;

private:
    static float& Level0()
    {
        return GetGameplayConstants().capitalShip.experienceLevels[0].experienceGainedForDestroying;
    }

    DamageData saved_;
    float savedLevel_;
};

} // namespace Tarv::TestKit
