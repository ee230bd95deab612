#pragma once
// The damage tables of the gameplay constants: for each attack type (the
// weapon class of a shot) its chance to hit each kind of target and its
// damage bonus against each armour type, the armour types that attack type
// hurts most first (worked out once per load, so target selection never
// sorts), and the effects of critical hits and of lasting hull damage.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "media/sound/SoundID.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

constexpr int32_t kAttackTypeCount = EnumCount<AttackType>();
constexpr int32_t kArmorTypeCount = EnumCount<ArmorType>();

// The chance that a shot hits a capital ship, an interceptor, a bomber.
class FloatPerTargetType final : public ArchivedRecord<FloatPerTargetType> {
public:
    float capitalShip = 0.0f;
    float interceptor = 0.0f;
    float bomber = 0.0f;

private:
    friend ArchivedRecord<FloatPerTargetType>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"CAPITALSHIP", capitalShip);
        fields(u"INTERCEPTOR", interceptor);
        fields(u"BOMBER", bomber);
    }
};
// Read and Write are made in DamageData.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(FloatPerTargetType)

using FloatPerArmorType = FixedArray<float, kArmorTypeCount>;
using SortedArmorTypes = FixedArray<ArmorType, kArmorTypeCount>;

// Effect i shows once hull damage passes its percentage, at most
// maxNumEffects times.
class PersistentDamageEffectDefinition final : public ArchivedRecord<PersistentDamageEffectDefinition> {
public:
    ParticleSimulationDefinitionRef effectName;
    int32_t maxNumEffects = 0;
    float minHullDamagePercentage = 0.0f;

private:
    friend ArchivedRecord<PersistentDamageEffectDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"effectName", effectName);
        fields(u"maxNumEffects", maxNumEffects);
        fields(u"minHullDamagePercentage", minHullDamagePercentage);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PersistentDamageEffectDefinition)

class DamageData final : public ArchivedRecord<DamageData> {
public:
    static constexpr int32_t kMaxCriticalHitEffects = 3;
    static constexpr int32_t kMaxCriticalHitSounds = 3;
    static constexpr int32_t kMaxPersistentHullDamageEffects = 6;

    DamageData() { SortArmorTypes(); }

    // The bonus of an attack type against an armour type; 0 for values
    // outside the tables.
    float GetDamageBonus(AttackType attack, ArmorType armor) const;
    // The armour types in the order the attack type hurts them, most first;
    // null for a value outside the table.
    const SortedArmorTypes* GetSortedArmorTypes(AttackType attack) const;
    // Orders each attack type's armour types by its bonus, highest first,
    // equal bonuses in enumeration order.
    void SortArmorTypes();
    // Empties the three effect lists (the game's shutdown).
    void ClearEffectLists();

    FixedArray<FloatPerTargetType, kAttackTypeCount> chanceToHit;
    FixedArray<FloatPerArmorType, kAttackTypeCount> damageBonus;
    FixedArray<SortedArmorTypes, kAttackTypeCount> sortedArmorTypes;
    float hullPointPercentageIncreasePerArmorPoint = -1.0f;
    FixedVector<ParticleSimulationDefinitionRef, kMaxCriticalHitEffects> criticalHitEffectNames;
    FixedVector<SoundID, kMaxCriticalHitSounds> criticalHitSounds;
    FixedVector<PersistentDamageEffectDefinition, kMaxPersistentHullDamageEffects> persistentHullDamageEffects;
    float inCombatHullRegenerationPenalty = -1.0f;
    float inCombatFighterBuildRatePenalty = 0.0f;
    float considerBeingDamagedTime = -1.0f;
    float enemyDPSInOrbitBodyISquadOwnerBuildRateScalar = 0.0f;

private:
    friend ArchivedRecord<DamageData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (int32_t attack = 0; attack < kAttackTypeCount; ++attack)
            fields(ChanceToHitLabel(attack), chanceToHit[attack]);
        for (int32_t attack = 0; attack < kAttackTypeCount; ++attack) {
            for (int32_t armor = 0; armor < kArmorTypeCount; ++armor)
                fields(BonusLabel(attack, armor), damageBonus[attack][armor]);
        }
        fields(u"HullPointPercentageIncreasePerArmorPoint", hullPointPercentageIncreasePerArmorPoint);
        fields(u"NumCriticalHitEffectNames", u"EffectName", criticalHitEffectNames);
        fields(u"NumCriticalHitEffectSoundIDs", u"SoundID", criticalHitSounds);
        fields(u"NumPersistentHullDamageEffects", u"Definition", persistentHullDamageEffects);
        fields(u"InCombatHullRegenerationPenalty", inCombatHullRegenerationPenalty);
        fields(u"InCombatFighterBuildRatePenalty", inCombatFighterBuildRatePenalty);
        fields(u"considerBeingDamagedTime", considerBeingDamagedTime);
        fields(u"enemyDPSInOrbitBodyISquadOwnerBuildRateScalar", enemyDPSInOrbitBodyISquadOwnerBuildRateScalar);
        if constexpr (Fields::kReading)
            SortArmorTypes();
    }

    // "ChanceToHitTargetType:<attack type>" and
    // "DamagePercentBonus:<attack type>:<armour type>", made once.
    static std::u16string_view ChanceToHitLabel(int32_t attack);
    static std::u16string_view BonusLabel(int32_t attack, int32_t armor);
};
// Read and Write are made in DamageData.cpp, not in every source that
// includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(DamageData)

} // namespace Tarv
