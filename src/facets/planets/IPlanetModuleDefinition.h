#pragma once
// The module part of a planet-module definition: the slots it takes, its
// price and texts, its role and statistic, the research it needs, its
// hull, shield and armour figures, the resource an extractor mines, the
// culture it spreads, where around the planet it may stand, how many one
// build order places, and the mine it is swapped for once built.
//
// Values the file may leave out (the statistic, the footprint radius) start
// at Invalid and 0.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "facets/Price.h"
#include "facets/ResearchPrerequisite.h"
#include "foundation/text/FixedString.h"

#include <cstdint>

namespace Tarv {

class IPlanetModuleDefinition : public ArchivedRecord<IPlanetModuleDefinition> {
public:
    virtual ~IPlanetModuleDefinition() = default;

    PlanetUpgradeSlotType planetUpgradeSlotType = PlanetUpgradeSlotType::Invalid;
    float planetUpgradeSlotCount = 0.0f;
    Price basePrice;
    FixedString<256> nameStringID;
    FixedString<256> descriptionStringID;
    PlanetModuleRoleType planetModuleRoleType = PlanetModuleRoleType::Invalid;
    StatCountType statCountType = StatCountType::Invalid;
    ResearchPrerequisites prerequisites;
    float maxHullPoints = -1.0f;
    float hullPointRestoreRate = -1.0f;
    float baseArmorPoints = 0.0f;
    float maxShieldPoints = -1.0f;
    float shieldPointRestoreRate = -1.0f;
    float maxShieldMitigation = 0.0f;
    float experiencePointsForDestroying = -1.0f;
    // Invalid for every module but an extractor.
    ResourceType resourceExtractionType = ResourceType::Invalid;
    float cultureSpreadRate = 0.0f;
    bool isAffectedBySimilarModuleCostResearch = false;
    // The footprint other objects keep clear of.
    float placementRadius = 0.0f;
    // The ring the module may stand in, beyond the planet's radius.
    float nearPlacementDistOffset = -1.0f;
    float farPlacementDistOffset = -1.0f;
    int32_t spawnCount = 0;
    EntityDefName swapMineType;

private:
    friend ArchivedRecord<IPlanetModuleDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"planetUpgradeSlotType", planetUpgradeSlotType);
        fields(u"planetUpgradeSlotCount", planetUpgradeSlotCount);
        fields(u"basePrice", basePrice);
        fields(u"NameStringID", nameStringID);
        fields(u"DescriptionStringID", descriptionStringID);
        fields(u"planetModuleRoleType", planetModuleRoleType);
        fields(u"statCountType", statCountType);
        fields(u"Prerequisites", prerequisites);
        fields(u"MaxHullPoints", maxHullPoints);
        fields(u"HullPointRestoreRate", hullPointRestoreRate);
        fields(u"BaseArmorPoints", baseArmorPoints);
        fields(u"MaxShieldPoints", maxShieldPoints);
        fields(u"ShieldPointRestoreRate", shieldPointRestoreRate);
        fields(u"maxShieldMitigation", maxShieldMitigation);
        fields(u"ExperiencePointsForDestroying", experiencePointsForDestroying);
        fields(u"resourceExtractionType", resourceExtractionType);
        fields(u"cultureSpreadRate", cultureSpreadRate);
        fields(u"isAffectedBySimilarModuleCostResearch", isAffectedBySimilarModuleCostResearch);
        fields(u"placementRadius", placementRadius);
        fields(u"nearPlacementDistOffset", nearPlacementDistOffset);
        fields(u"farPlacementDistOffset", farPlacementDistOffset);
        fields(u"spawnCount", spawnCount);
        fields(u"swapMineType", swapMineType);
    }
};
// Read and Write are made in IPlanetModuleDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IPlanetModuleDefinition)

} // namespace Tarv
