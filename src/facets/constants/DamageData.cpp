#include "facets/constants/DamageData.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(DamageData)

namespace {

bool IsAttackType(AttackType attack)
{
    const auto value = static_cast<int32_t>(attack);
    return value >= 0 && value < kAttackTypeCount;
}

} // namespace

float DamageData::GetDamageBonus(AttackType attack, ArmorType armor) const
{
    const auto armorValue = static_cast<int32_t>(armor);
    if (!IsAttackType(attack) || armorValue < 0 || armorValue >= kArmorTypeCount)
        return 0.0f;
    return damageBonus[static_cast<int32_t>(attack)][armorValue];
}

const SortedArmorTypes* DamageData::GetSortedArmorTypes(AttackType attack) const
{
    return IsAttackType(attack) ? &sortedArmorTypes[static_cast<int32_t>(attack)] : nullptr;
}

void DamageData::SortArmorTypes()
{
    for (int32_t attack = 0; attack < kAttackTypeCount; ++attack) {
        const FloatPerArmorType& bonus = damageBonus[attack];
        SortedArmorTypes& order = sortedArmorTypes[attack];
        // Insertion sort: stable, so equal bonuses keep enumeration order.
        for (int32_t i = 0; i < kArmorTypeCount; ++i) {
            const auto armor = static_cast<ArmorType>(i);
            int32_t j = i;
            for (; j > 0 && bonus[static_cast<int32_t>(order[j - 1])] < bonus[i]; --j)
                order[j] = order[j - 1];
            order[j] = armor;
        }
    }
}

void DamageData::ClearEffectLists()
{
    criticalHitEffectNames.Clear();
    criticalHitSounds.Clear();
    persistentHullDamageEffects.Clear();
}

EnumNameText DamageData::BonusLabel(AttackType attack, ArmorType armor)
{
    EnumNameText label = EnumValueLabel(u"DamagePercentBonus:", attack);
    label.Append(u":");
    label.Append(EnumName(armor));
    return label;
}

} // namespace Tarv
