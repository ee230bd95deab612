#pragma once
// The damage tables of the combat tests, set in the gameplay constants for
// the life of the object and put back after: every shot hits, every attack
// type deals its full damage to every armour, an armour point cuts 5 % of
// hull damage (a / 20 / (1 + a / 20) in all), a ship counts as damaged for
// 10 s and regenerates its hull at half the rate meanwhile, and a capital
// ship of level 0 is worth 300 experience; level L + 1 starts at
// 1000 x (L + 1) experience, so that a few kills raise no level.

#include "entity/model/Entity.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/ISpatial.h"
#include "foundation/math/Matrix3.h"

namespace Tarv::TestKit {

// Every shot hits and deals its full damage to every armour; an armour
// point cuts 5 %.
inline void SetSureHits(DamageData& damage)
{
    for (int32_t attack = 0; attack < kAttackTypeCount; ++attack) {
        damage.chanceToHit[attack].capitalShip = 1.0f;
        damage.chanceToHit[attack].interceptor = 1.0f;
        damage.chanceToHit[attack].bomber = 1.0f;
        for (int32_t armor = 0; armor < kArmorTypeCount; ++armor)
            damage.damageBonus[attack][armor] = 1.0f;
    }
    damage.hullPointPercentageIncreasePerArmorPoint = 0.05f;
    damage.SortArmorTypes();
}

// Sure hits, and 10 s counts as recently damaged, at half the hull
// regeneration.
inline void SetPlainDamage(DamageData& damage)
{
    SetSureHits(damage);
    damage.considerBeingDamagedTime = 10.0f;
    damage.inCombatHullRegenerationPenalty = 0.5f;
}

class ScopedCombatConstants {
public:
    ScopedCombatConstants() : saved_(GetGameplayConstants().damage), savedLevels_(GetGameplayConstants().capitalShip)
    {
        SetPlainDamage(GetGameplayConstants().damage);
        CapitalShipData& levels = GetGameplayConstants().capitalShip;
        for (int32_t level = 0; level < CapitalShipData::kExperienceLevelCount; ++level)
            levels.experienceLevels[level].experienceNeededForNextLevel = 1000.0f * static_cast<float>(level + 1);
        levels.experienceLevels[0].experienceGainedForDestroying = 300.0f;
    }
    ~ScopedCombatConstants()
    {
        GetGameplayConstants().damage = saved_;
        GetGameplayConstants().capitalShip = savedLevels_;
    }
    ScopedCombatConstants(const ScopedCombatConstants&) = delete;
    ScopedCombatConstants& operator=(const ScopedCombatConstants&) = delete;

private:
    DamageData saved_;
    CapitalShipData savedLevels_;
};

// The ship faces along +z (sign 1) or -z (sign -1), upright.
inline void FaceAlongZ(Entity& ship, float sign)
{
    Matrix3& axes = ship.GetISpatialModification()->GetModifiableBasis().orientation;
    axes = MakeBasisFromForwardUp({0.0f, 0.0f, sign}, {0.0f, 1.0f, 0.0f});
}

} // namespace Tarv::TestKit
