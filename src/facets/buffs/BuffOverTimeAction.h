#pragma once
// What a buff does on every update while it runs, at a rate per second:
// damage, drain or restore antimatter, shields and hull, earn, build,
// steal production, or pull targets in. A file holds the rates its type
// uses.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/buffs/BuffEnums.h"
#include "facets/combat/TargetFilter.h"

#include <cstdint>

namespace Tarv {

class BuffOverTimeAction final : public ArchivedRecord<BuffOverTimeAction> {
public:
    BuffOverTimeActionType actionType = BuffOverTimeActionType::Invalid;
    TargetFilter targetFilter;
    BuffLevelFloatTable range;
    BuffLevelFloatTable maxNumTargets;
    BuffLevelFloatTable earnRate;
    BuffLevelFloatTable damageRate;
    BuffLevelFloatTable populationKillRate;
    BuffLevelFloatTable drainAntiMatterRate;
    BuffLevelFloatTable antiMatterRestoreRate;
    BuffLevelFloatTable shieldRestoreRate;
    BuffLevelFloatTable hullRestoreRate;
    BuffLevelFloatTable damagePerImpact;
    BuffLevelFloatTable buildRate;
    BuffLevelFloatTable moduleCostFraction;
    BuffLevelFloatTable stolenPlanetProductionPerc;
    DamageAffectType damageAffectType = DamageAffectType::Invalid;
    DamageType damageType = DamageType::Invalid;
    bool isDamageShared = false;
    float pullForceMagnitude = 0.0f;

private:
    friend ArchivedRecord<BuffOverTimeAction>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        using enum BuffOverTimeActionType;
        fields(u"buffOverTimeActionType", actionType);
        switch (actionType) {
        case DoDamage:
        case DoDamageToTarget:
            fields(u"damageRate", damageRate);
            fields(u"damageAffectType", damageAffectType);
            fields(u"damageType", damageType);
            fields(u"isDamageShared", isDamageShared);
            break;
        case DoDamageToPlanet:
        case DoPercOfMaxDamageToPlanet:
            fields(u"damageRate", damageRate);
            fields(u"populationKillRate", populationKillRate);
            break;
        case DoModuleConstruction:
            fields(u"buildRate", buildRate);
            fields(u"moduleCostFraction", moduleCostFraction);
            break;
        case DrainAntiMatter:
            fields(u"drainAntiMatterRate", drainAntiMatterRate);
            break;
        case DrainAntiMatterAndDoDamage:
            fields(u"drainAntiMatterRate", drainAntiMatterRate);
            fields(u"damageRate", damageRate);
            fields(u"isDamageShared", isDamageShared);
            break;
        case EarnCredits:
        case EarnResources:
            fields(u"earnRate", earnRate);
            break;
        case RestoreAntiMatter:
            fields(u"antiMatterRestoreRate", antiMatterRestoreRate);
            break;
        case RestoreShields:
            fields(u"shieldRestoreRate", shieldRestoreRate);
            break;
        case RestoreHull:
            fields(u"hullRestoreRate", hullRestoreRate);
            break;
        case Magnetize:
            fields(u"targetFilter", targetFilter);
            fields(u"range", range);
            fields(u"maxNumTargets", maxNumTargets);
            fields(u"damagePerImpact", damagePerImpact);
            fields(u"pullForceMagnitude", pullForceMagnitude);
            break;
        case StealPlanetProduction:
            fields(u"stolenPlanetProductionPerc", stolenPlanetProductionPerc);
            break;
        default:
            break;
        }
    }
};
// Read and Write are made in BuffOverTimeAction.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuffOverTimeAction)

// What an info card or a buff's sums ask of an over-time action: one of
// its rates at a level, when its type uses that rate for the kind asked.
enum class OverTimeActionValueKind : int32_t {
    EarnCredits = 0,
    Damage = 1,
    DamageToPlanet = 2,
    PercOfMaxDamageToPlanet = 3,
    PercOfMaxPopulationKilled = 4,
    DamageToTarget = 5,
    DrainAntiMatter = 6,
    // Nothing answers it.
    Unused = 7,
    EarnResources = 8,
    RestoreAntiMatter = 9,
    RestoreShields = 10,
    RestoreHull = 11,
};

// 0 when the action's type does not use that rate, and for a kind outside
// the list.
float GetOverTimeActionValueForLevel(int32_t level, OverTimeActionValueKind kind, const BuffOverTimeAction& action);

} // namespace Tarv
