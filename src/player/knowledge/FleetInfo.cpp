/*
 * Sums up what a set of entities can deal out and take, then weighs two such sums against each
 * other. Entities enter one at a time through AddEntity, which adds each to the combat or the
 * non-combat hit points and, on the combat side, to the damage and weight tables; Add merges two
 * finished summaries. GetTimeToDestroy sets the damage of one summary against hit points of
 * another, and the ratio and outmatched tests build on it. Adding does not reset anything, so
 * Clear has to come before a summary is filled anew.
 */
#include "player/knowledge/FleetInfo.h"

#include "archive/CheckSumFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/units/ICapitalShipDefinition.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IFrigateDefinition.h"
#include "facets/constants/GameplayConstants.h"
#include "foundation/math/FloatMath.h"

#include <array>
#include <string_view>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(FleetInfo)

namespace {

// The order is the index into targetTypeWeight. TargetTypeOfRole and the plain numbers in
// AddEntity rely on it, so a name moved here changes what each of them stands for.
constexpr std::array<std::u16string_view, FleetInfo::kTargetTypeCount> kTargetTypeNames = {
    u"Light",   u"Lrm",   u"AntiFighter", u"Carrier", u"FighterSquad", u"BomberSquad", u"Support",
    u"Heavy",   u"Siege", u"CapitalShip", u"Mine",    u"Turret",       u"StarBase",    u"Structure"};

// A sum of estimates that stops at the largest float instead of running
// to infinity (a ship whose shields stop everything counts as the largest
// float), so that quotients of two such sums stay numbers.
float SaturatingAdd(float a, float b)
{
    const float sum = a + b;
    // A sum that is infinite or not a number fails the comparison and becomes the largest float
    // too.
    return sum < kLargestFloat ? sum : kLargestFloat;
}

template <class Array>
void AddAll(Array& to, const Array& from)
{
    for (int32_t i = 0; i < to.Count(); ++i)
        to[i] = SaturatingAdd(to[i], from[i]);
}

template <class Array>
void Zero(Array& values)
{
    for (float& value : values)
        value = 0.0f;
}

// One float per value of a table, each under the value's name and a suffix.
template <class Fields, class Array, class NameOf>
void ArchiveTable(Fields& fields, Array& values, std::u16string_view suffix, NameOf nameOf)
{
    // Without labels no text is built, but the values go through in the same order. With labels,
    // target type 0 and the suffix -tt give Light-tt.
    const bool labelled = UsesLabels(fields);
    for (int32_t i = 0; i < values.Count(); ++i) {
        if (!labelled) {
            fields(std::u16string_view(), values[i]);
            continue;
        }
        EnumNameText label(nameOf(i));
        label.Append(suffix);
        fields(label.View(), values[i]);
    }
}

} // namespace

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

namespace {

// The target type of a frigate role; -1 for a role of none.
int32_t TargetTypeOfRole(FrigateRoleType role)
{
    // The numbers are positions in kTargetTypeNames; 4 and 5, the squads, belong to no role. A
    // role that ends at -1 can still count in frigateRoleWeight, just not by target type.
    switch (role) {
    case FrigateRoleType::Light: return 0;
    case FrigateRoleType::Lrm: return 1;
    case FrigateRoleType::AntiFighter: return 2;
    case FrigateRoleType::Carrier: return 3;
    case FrigateRoleType::Support: return 6;
    case FrigateRoleType::Heavy: return 7;
    case FrigateRoleType::Siege: return 8;
    default: return -1;
    }
}

} // namespace

float FleetInfo::GetSlotWeight(const Entity& entity, const Entity*)
{
    // Ships weigh their supply slots whoever asks; the weights that need
    // the player's reference frigate come with the computer player.
    if (const IFrigateDefinition* frigate = entity.definition->GetIFrigateDefinition())
        return frigate->slotCount;
    if (const ICapitalShipDefinition* capital = entity.definition->GetICapitalShipDefinition())
        return capital->slotCount;
    return 1.0f;
}

void FleetInfo::AddEntity(const Entity& entity, bool useMaximum, const Entity* player, bool)
{
    // Construction not finished (with onlyFinished) is passed over once
    // build-over-time is built; a dead entity is passed over now.
    if (!IsEntityAlive(entity))
        return;
    const bool mineLike = IsSpaceMineEntity(entity);
    // A frigate that cannot attack is non-combat even with an attacker facet, while a mine is
    // combat even without one.
    const bool unarmedFrigate = entity.GetIFrigate() && !CanEntityAttack(&entity);
    const bool combat = (entity.GetIAttacker() || mineLike) && !unarmedFrigate;
    const IDamage* damage = entity.GetIDamage();
    const float hitPoints =
        damage ? (useMaximum ? damage->GetEffectiveMaxHitPoints() : damage->GetEffectiveHitPoints()) : 0.0f;
    const auto armor = static_cast<int32_t>(GetArmorType(entity));
    // An armour type outside the tables drops only the hit points; weights and damage are still
    // added below.
    const bool hasArmor = armor >= 0 && armor < kArmorTypeCount;
    if (!combat) {
        if (hasArmor)
            nonCombatHitPoints[armor] = SaturatingAdd(nonCombatHitPoints[armor], hitPoints);
        // Of the non-combat entities only planet modules add a weight, at 13, Structure.
        if (entity.GetIPlanetModule())
            targetTypeWeight[13] += GetSlotWeight(entity, player);
        return;
    }
    if (const IAttacker* attacker = entity.GetIAttacker()) {
        const auto attack = static_cast<int32_t>(attacker->GetAttackSetupIndex());
        const IWeaponOwner* weapons = entity.GetIWeaponOwner();
        if (attack >= 0 && attack < kAttackTypeCount)
            dps[attack] += weapons ? weapons->GetTotalDamagePerSecond() : 0.0f;
    }
    if (hasArmor)
        combatHitPoints[armor] = SaturatingAdd(combatHitPoints[armor], hitPoints);
    // The fighters of carriers' squads join with the squads.
    const float weight = GetSlotWeight(entity, player);
    // A frigate adds its whole weight for each role, not a share: with 5 slots and the roles Light
    // and Siege it adds 5 at target type 0 and 5 at 8. The total of a weight table can thus exceed
    // the slots present.
    if (const IFrigate* frigate = entity.GetIFrigate()) {
        for (const FrigateRoleType role : frigate->GetRoleTypes()) {
            const auto index = static_cast<int32_t>(role);
            if (index >= 0 && index < kFrigateRoleCount)
                frigateRoleWeight[index] += weight;
            const int32_t type = TargetTypeOfRole(role);
            if (type >= 0)
                targetTypeWeight[type] += weight;
        }
    } else if (entity.GetICapitalShip()) {
        targetTypeWeight[9] += weight;
    } else if (entity.GetIPlanetModule()) {
        // A module with an attacker facet counts as a Turret (11), unless it is mine-like and
        // joins the mines at 10.
        targetTypeWeight[mineLike ? 10 : 11] += weight;
    } else if (entity.GetISpaceMine()) {
        targetTypeWeight[10] += weight;
    } else if (entity.GetIStarBase()) {
        targetTypeWeight[12] += weight;
    }
}

void FleetInfo::AddEntityList(const EntityList& list, const Entity* player)
{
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

float FleetInfo::GetTotalDps() const
{
    float total = 0.0f;
    for (const float value : dps)
        total += value;
    return total;
}

// The armour types are taken one after another, each with the attacker's whole damage, so their
// times add up: 100 hit points against a damage of 10 with a bonus of 0.5 take 20 seconds, 50 of
// another armour with a bonus of 1 take 5 more, 25 in all.
float FleetInfo::GetTimeToDestroy(const HitPoints& hitPoints, const FleetInfo& attacker)
{
    const DamageData& damage = GetGameplayConstants().damage;
    float time = 0.0f;
    for (int32_t armor = 0; armor < kArmorTypeCount; ++armor) {
        if (!(hitPoints[armor] > 0.0f))
            continue;
        float rate = 0.0f;
        for (int32_t attack = 0; attack < kAttackTypeCount; ++attack)
            rate += attacker.dps[attack] *
                    damage.GetDamageBonus(static_cast<AttackType>(attack), static_cast<ArmorType>(armor));
        // One armour type that cannot be hurt decides the whole result, and returning here keeps a
        // zero rate out of the division below.
        if (rate <= 0.0f)
            return kLargestFloat;
        time = SaturatingAdd(time, hitPoints[armor] / rate);
    }
    return time;
}

float FleetInfo::GetTimeToDestroyRatio(const FleetInfo& a, const FleetInfo& b)
{
    const float aDestroyed = GetTimeToDestroy(a.combatHitPoints, b);
    // Without combat hit points in a, b needs no time at all; the largest float takes the place of
    // a division by zero, whatever b holds.
    if (!(aDestroyed > 0.0f))
        return kLargestFloat;
    // When neither side can hurt the other, both times are the largest float and the ratio is 1.
    // Two infinite times would give no number here, which is why the sums saturate.
    return GetTimeToDestroy(b.combatHitPoints, a) / aDestroyed;
}

bool FleetInfo::IsOutmatchedBy(const FleetInfo& a, const FleetInfo& b, float threshold)
{
    // A high ratio is bad for a: if a needs 60 seconds for b and b needs 20 for a, the ratio is 3,
    // so a is outmatched at a threshold of 2 but not at 3.
    return threshold < GetTimeToDestroyRatio(a, b);
}

template <class Fields>
void FleetInfo::ArchiveFields(Fields& fields)
{
    const auto attackName = [](int32_t i) { return EnumName(static_cast<AttackType>(i)); };
    const auto armorName = [](int32_t i) { return EnumName(static_cast<ArmorType>(i)); };
    const auto roleName = [](int32_t i) { return EnumName(static_cast<FrigateRoleType>(i)); };
    // The order of these calls is the order of the stored values; moving or resizing a table
    // changes the stored layout.
    ArchiveTable(fields, dps, u"-dps", attackName);
    // The two hit-point tables share their labels; their order tells them
    // apart.
    ArchiveTable(fields, combatHitPoints, u"-hp", armorName);
    ArchiveTable(fields, nonCombatHitPoints, u"-hp", armorName);
    ArchiveTable(fields, targetTypeWeight, u"-tt", GetTargetTypeName);
    ArchiveTable(fields, frigateRoleWeight, u"-frt", roleName);
}

// The template's body lives in this source, so each kind of fields it serves has to be
// instantiated here.
template void FleetInfo::ArchiveFields<FieldReader>(FieldReader&);
template void FleetInfo::ArchiveFields<FieldWriter>(FieldWriter&);
template void FleetInfo::ArchiveFields<SumFields>(SumFields&);

} // namespace Tarv
