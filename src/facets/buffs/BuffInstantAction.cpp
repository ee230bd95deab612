/*
 * Reports hit flags that a loaded action's impact offset makes meaningless, and answers what a
 * given action is worth at a level. The lookup goes through FindInstantValueTable, which pairs the
 * kind asked with the action's type and gives back a table or null; GetInstantActionValueForLevel
 * turns null into 0. Neither path changes the action.
 */
#include "facets/buffs/BuffInstantAction.h"

#include "foundation/ErrorReport.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BuffInstantAction)

void BuffInstantAction::CheckWeaponEffectHits() const
{
    // Both offset types count as on the mesh, so a hit flag beside either one passes without a
    // report.
    const bool onMesh = weaponEffectImpactOffsetType == WeaponEffectImpactOffsetType::RandomMesh ||
                        weaponEffectImpactOffsetType == WeaponEffectImpactOffsetType::CenterOffsetBySpatialRadius;
    // Runs for actions of every type once they are read; types without weapon fields keep both
    // flags false and so report nothing.
    if (!onMesh && (canWeaponEffectHitHull || canWeaponEffectHitShields))
        ReportText(u"'canWeaponEffectHitHull' and 'canWeaponEffectHitShields' only make sense whent then "
                   u"ImpactOffsetType is 'RandomMesh'. If the impact isn't on the mesh then these values are "
                   u"ignored.");
}

namespace {

// The table a kind reads for an action of the given type; null when the
// type does not answer the kind.
const BuffLevelFloatTable* FindInstantValueTable(InstantActionValueKind kind, const BuffInstantAction& action)
{
    using enum BuffInstantActionType;
    const BuffInstantActionType type = action.actionType;
    switch (kind) {
    case InstantActionValueKind::Damage:
        return type == DoDamage || type == DoDamageToPlanet ? &action.damage : nullptr;
    case InstantActionValueKind::HullDamagePerc:
        // The same table as Damage, but held as a fraction of the current hull; testing the type
        // keeps 0.1 from being taken for a tenth of a damage point.
        return type == DoDamagePercOfCurrentHull ? &action.damage : nullptr;
    case InstantActionValueKind::DamageRetaliationPerc:
        return type == RetaliateDamage ? &action.damageRetaliationPerc : nullptr;
    case InstantActionValueKind::PopulationKilled:
        return type == DoDamageToPlanet ? &action.population : nullptr;
    case InstantActionValueKind::RemoveAntiMatterPerc:
        return type == RemoveAntiMatterPerc ? &action.antiMatter : nullptr;
    case InstantActionValueKind::RestoreAntiMatter:
        return type == RestoreAntiMatter ? &action.antiMatter : nullptr;
    case InstantActionValueKind::RemoveAntiMatter:
        return type == RemoveAntiMatter ? &action.antiMatter : nullptr;
    case InstantActionValueKind::StealAntiMatter:
        return type == StealAntiMatterForFirstSpawner ? &action.antiMatter : nullptr;
    case InstantActionValueKind::AntiMatterFromDamagePerc:
        return type == ConvertDamageToAntiMatter ? &action.antiMatterFromDamagePerc : nullptr;
    case InstantActionValueKind::RestoreHull:
        return type == RestoreHullPoints ? &action.hull : nullptr;
    case InstantActionValueKind::RestoreShields:
        return type == RestoreShieldPoints ? &action.shields : nullptr;
    case InstantActionValueKind::RetaliateBounty:
        return type == RetaliateBounty ? &action.amount : nullptr;
    case InstantActionValueKind::ResourceExtractors:
        return type == SpawnResourceExtractors ? &action.count : nullptr;
    }
    // Reached for a number that matches no enumerator, since every case above returns.
    return nullptr;
}

} // namespace

float GetInstantActionValueForLevel(int32_t level, InstantActionValueKind kind, const BuffInstantAction& action)
{
    const BuffLevelFloatTable* table = FindInstantValueTable(kind, action);
    return table ? table->GetValueForLevel(level) : 0.0f;
}

} // namespace Tarv
