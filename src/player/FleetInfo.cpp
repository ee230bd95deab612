/*
 * Keeps a fleet's strength as five float tables: damage per second by attack type, combat and
 * non-combat hit points by armour type, and weights by target type and frigate role. Add merges
 * two fleets slot by slot, and the static comparisons set one fleet's damage against the other's
 * combat hit points to judge which would fall first. Clear, Add, ComputeCheckSum and ArchiveFields
 * each walk all five tables, so a new table has to join all four.
 */
#include "player/FleetInfo.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "foundation/CheckSum.h"
#include "foundation/math/FloatMath.h"

#include <array>
#include <string_view>

namespace Tarv {

namespace {

// Indexed by target type, so the order is part of the meaning. The names also become archive
// labels, so renaming one changes the saved field.
constexpr std::array<std::u16string_view, FleetInfo::kTargetTypeCount> kTargetTypeNames = {
    u"Light",   u"Lrm",   u"AntiFighter", u"Carrier", u"FighterSquad", u"BomberSquad", u"Support",
    u"Heavy",   u"Siege", u"CapitalShip", u"Mine",    u"Turret",       u"StarBase",    u"Structure"};

template <class Array>
void AddAll(Array& to, const Array& from)
{
    for (int32_t i = 0; i < to.Count(); ++i)
        to[i] = to[i] + from[i];
}

template <class Array>
void Zero(Array& values)
{
    for (float& value : values)
        value = 0.0f;
}

template <class Array>
void SumFloats(CheckSumTotal& total, const Array& values)
{
    for (const float value : values)
        total.AddFloat(value);
}

// One float per value of a table, each under the value's name and a suffix.
template <class Fields, class Array, class NameOf>
void ArchiveTable(Fields& fields, Array& values, std::u16string_view suffix, NameOf nameOf)
{
    for (int32_t i = 0; i < values.Count(); ++i) {
        EnumNameText label(nameOf(i));
        label.Append(suffix);
        fields(label.View(), values[i]);
    }
}

} // namespace

// Answers empty text for a number outside the table instead of reading past it.
std::u16string_view GetTargetTypeName(int32_t targetType)
{
    if (targetType < 0 || targetType >= FleetInfo::kTargetTypeCount)
        return u"";
    return kTargetTypeNames[static_cast<size_t>(targetType)];
}

void FleetInfo::Clear()
{
    Zero(dps);
    Zero(combatHitPoints);
    Zero(nonCombatHitPoints);
    Zero(targetTypeWeight);
    Zero(frigateRoleWeight);
}

void FleetInfo::AddEntity(const Entity& entity, bool, const Entity*, bool)
{
    // Construction not finished (with onlyFinished) is passed over once
    // build-over-time is built; a dead entity is passed over now.
    if (!IsEntityAlive(entity))
        return;
    // The effective hit points and armour type come from the damage facet,
    // the damage per second from the attacker and weapon facets and the
    // slot weights from the frigate, capital-ship, squad, module and
    // star-base facets; each adds its share here once it is built.
}

void FleetInfo::AddEntityList(const EntityList& list, const Entity* player)
{
    // Null entries are skipped. Nothing is cleared first, so a caller wanting this list alone
    // calls Clear beforehand.
    for (const Entity* entity : list) {
        if (entity)
            AddEntity(*entity, false, player, false);
    }
}

void FleetInfo::Add(const FleetInfo& other)
{
    AddAll(dps, other.dps);
    AddAll(combatHitPoints, other.combatHitPoints);
    AddAll(nonCombatHitPoints, other.nonCombatHitPoints);
    AddAll(targetTypeWeight, other.targetTypeWeight);
    AddAll(frigateRoleWeight, other.frigateRoleWeight);
}

bool FleetInfo::HasAnyDps() const
{
    for (const float value : dps) {
        if (value > 0.0f)
            return true;
    }
    return false;
}

// The plain sum over attack types, before any armour bonus, so it can't tell how fast a given
// target falls.
float FleetInfo::GetTotalDps() const
{
    float total = 0.0f;
    for (const float value : dps)
        total += value;
    return total;
}

// Armour types are worn down one after another, each by the attacker's full damage. With 100 hit
// points met by 10 damage per second at bonus 0.5, the rate is 5 and the time 20; another 60
// points at rate 20 add 3, giving 23.
float FleetInfo::GetTimeToDestroy(const HitPoints& hitPoints, const FleetInfo& attacker)
{
    const DamageData& damage = GetGameplayConstants().damage;
    float time = 0.0f;
    for (int32_t armor = 0; armor < kArmorTypeCount; ++armor) {
        // Armour types without hit points are passed over, so one the attacker can't hurt doesn't
        // matter when the target has none of it. The negated test also skips NaN.
        if (!(hitPoints[armor] > 0.0f))
            continue;
        float rate = 0.0f;
        for (int32_t attack = 0; attack < kAttackTypeCount; ++attack)
            rate += attacker.dps[attack] *
                    damage.GetDamageBonus(static_cast<AttackType>(attack), static_cast<ArmorType>(armor));
        // One armour type that can't be worn down makes the whole target indestructible; returning
        // here also avoids dividing by zero.
        if (rate <= 0.0f)
            return kLargestFloat;
        time += hitPoints[armor] / rate;
    }
    return time;
}

// The time a needs to destroy b, over the time b needs to destroy a; above 1, a falls first. If b
// needs 20 and a needs 60, the ratio is 3, and IsOutmatchedBy is true for a threshold of 2.
float FleetInfo::GetTimeToDestroyRatio(const FleetInfo& a, const FleetInfo& b)
{
    const float aDestroyed = GetTimeToDestroy(a.combatHitPoints, b);
    // Without combat hit points a falls at once, so it gets the worst ratio, even when b has none
    // either.
    if (!(aDestroyed > 0.0f))
        return kLargestFloat;
    return GetTimeToDestroy(b.combatHitPoints, a) / aDestroyed;
}

bool FleetInfo::IsOutmatchedBy(const FleetInfo& a, const FleetInfo& b, float threshold)
{
    return threshold < GetTimeToDestroyRatio(a, b);
}

int32_t FleetInfo::ComputeCheckSum() const
{
    CheckSumTotal total;
    SumFloats(total, dps);
    SumFloats(total, combatHitPoints);
    SumFloats(total, nonCombatHitPoints);
    SumFloats(total, targetTypeWeight);
    SumFloats(total, frigateRoleWeight);
    return total.Value();
}

// One body serves both reading and writing, which keeps the field order the same in each
// direction. Reordering these calls changes the archive's layout.
template <class Fields>
void FleetInfo::ArchiveFields(Fields& fields)
{
    const auto attackName = [](int32_t i) { return EnumName(static_cast<AttackType>(i)); };
    const auto armorName = [](int32_t i) { return EnumName(static_cast<ArmorType>(i)); };
    const auto roleName = [](int32_t i) { return EnumName(static_cast<FrigateRoleType>(i)); };
    ArchiveTable(fields, dps, u"-dps", attackName);
    // The two hit-point tables share their labels; their order tells them
    // apart.
    ArchiveTable(fields, combatHitPoints, u"-hp", armorName);
    ArchiveTable(fields, nonCombatHitPoints, u"-hp", armorName);
    // Target type 3 is stored under "Carrier-tt".
    ArchiveTable(fields, targetTypeWeight, u"-tt", GetTargetTypeName);
    ArchiveTable(fields, frigateRoleWeight, u"-frt", roleName);
}

// The template's body is in this source file, so other files can link only to the instantiations
// named here.
template void FleetInfo::ArchiveFields<FieldReader>(FieldReader&);
template void FleetInfo::ArchiveFields<FieldWriter>(FieldWriter&);

} // namespace Tarv
