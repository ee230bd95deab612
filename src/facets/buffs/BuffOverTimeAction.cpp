/*
 * Answers what one rate of an over-time action is worth at a level, and holds the archive code its
 * header leaves to this source. The query first turns the asked kind into one of the action's
 * tables, provided the action's type agrees, then reads that table at the level. A mismatch gives
 * no table and so 0, which lets a caller sum one kind over mixed actions without checking their
 * types.
 */
#include "facets/buffs/BuffOverTimeAction.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BuffOverTimeAction)

namespace {

// The rate a kind reads for an action of the given type; null when the
// type does not answer the kind.
const BuffLevelFloatTable* FindOverTimeRate(OverTimeActionValueKind kind, const BuffOverTimeAction& action)
{
    using enum BuffOverTimeActionType;
    const BuffOverTimeActionType type = action.actionType;
    switch (kind) {
    case OverTimeActionValueKind::EarnCredits:
        return type == EarnCredits ? &action.earnRate : nullptr;
    case OverTimeActionValueKind::Damage:
        // Both comparisons together form the condition, so either type selects the table.
        return type == DoDamage || type == DrainAntiMatterAndDoDamage ? &action.damageRate : nullptr;
    case OverTimeActionValueKind::DamageToPlanet:
        return type == DoDamageToPlanet ? &action.damageRate : nullptr;
    case OverTimeActionValueKind::PercOfMaxDamageToPlanet:
        // For this type the rate is a fraction of the planet's maximum health per second: 0.02
        // means 2% each second, not 0.02 points.
        return type == DoPercOfMaxDamageToPlanet ? &action.damageRate : nullptr;
    case OverTimeActionValueKind::PercOfMaxPopulationKilled:
        return type == DoPercOfMaxDamageToPlanet ? &action.populationKillRate : nullptr;
    case OverTimeActionValueKind::DamageToTarget:
        return type == DoDamageToTarget ? &action.damageRate : nullptr;
    case OverTimeActionValueKind::DrainAntiMatter:
        return type == DrainAntiMatter ? &action.drainAntiMatterRate : nullptr;
    case OverTimeActionValueKind::EarnResources:
        return type == EarnResources ? &action.earnRate : nullptr;
    case OverTimeActionValueKind::RestoreAntiMatter:
        return type == RestoreAntiMatter ? &action.antiMatterRestoreRate : nullptr;
    case OverTimeActionValueKind::RestoreShields:
        return type == RestoreShields ? &action.shieldRestoreRate : nullptr;
    case OverTimeActionValueKind::RestoreHull:
        return type == RestoreHull ? &action.hullRestoreRate : nullptr;
    case OverTimeActionValueKind::Unused:
        return nullptr;
    }
    // Reached only by a value outside the enumerators, such as an integer 12 cast to the kind.
    return nullptr;
}

} // namespace

float GetOverTimeActionValueForLevel(int32_t level, OverTimeActionValueKind kind, const BuffOverTimeAction& action)
{
    const BuffLevelFloatTable* rate = FindOverTimeRate(kind, action);
    // The value is still per second; it is not scaled by a step's length here.
    return rate ? rate->GetValueForLevel(level) : 0.0f;
}

} // namespace Tarv
