/*
 * Answers which armour an attack type hurts, and by how much, from tables indexed by enum value,
 * and builds the archive labels for those tables. Lookups check their values first, so one outside
 * the enumeration never reaches an array. SortArmorTypes derives the order table from damageBonus
 * and must run again whenever the bonuses change.
 */
#include "facets/constants/DamageData.h"

#include "archive/IndexedLabel.h"

#include <string>
#include <vector>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(FloatPerTargetType)
TARV_ARCHIVED_RECORD_MADE_HERE(PersistentDamageEffectDefinition)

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
            // With bonuses 0.5, 1.0, 0.5 the order becomes 1, 0, 2: type 1 moves ahead of type 0,
            // and type 2 stops behind its equal. Only entries already placed in this pass are
            // read, so an earlier order needs no clearing.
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

std::u16string_view DamageData::ChanceToHitLabel(int32_t attack)
{
    static const std::vector<std::u16string> labels = MakeLabels(kAttackTypeCount, [](int32_t i) {
        return EnumValueLabel(u"ChanceToHitTargetType:", static_cast<AttackType>(i));
    });
    return labels[static_cast<size_t>(attack)];
}

std::u16string_view DamageData::BonusLabel(int32_t attack, int32_t armor)
{
    // One flat list serves both indices: with 5 armour types, attack 2 and armour 3 give 13, which
    // the lambda splits back by 13 / 5 and 13 % 5.
    static const std::vector<std::u16string> labels = MakeLabels(kAttackTypeCount * kArmorTypeCount, [](int32_t i) {
        EnumNameText label = EnumValueLabel(u"DamagePercentBonus:", static_cast<AttackType>(i / kArmorTypeCount));
        label.Append(u":");
        label.Append(EnumName(static_cast<ArmorType>(i % kArmorTypeCount)));
        return label;
    });
    return labels[static_cast<size_t>(attack * kArmorTypeCount + armor)];
}

} // namespace Tarv
