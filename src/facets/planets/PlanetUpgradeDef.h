#pragma once
// The upgrade lines of a planet type: six paths (population, civilian and
// tactical module slots, home planet, artifact level, infrastructure), each
// a list of at most ten stages. Stage 0 is where a planet starts; every
// later stage is bought and built in turn.
//
// A stage stores its price and build time, then only the values its path
// sets, so the path's type decides its keys; a path gives each stage its
// type before the stage is read.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/Price.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class PlanetUpgradePathStageDef final : public ArchivedRecord<PlanetUpgradePathStageDef> {
public:
    static constexpr int32_t kSlotTypeCount = EnumCount<PlanetUpgradeSlotType>();
    static constexpr int32_t kResourceCount = EnumCount<ResourceType>();

    // The bonus of a resource (0 credits, 1 metal, 2 crystal); 0 for any
    // other number.
    float GetResourceBonus(int32_t resource) const;

    // Set from the path before the stage is read.
    PlanetUpgradePathType type = PlanetUpgradePathType::Invalid;
    Price price;
    // Seconds at build rate 1.
    float upgradeTime = 0.0f;
    bool isHomePlanet = false;
    float maxPopulation = 0.0f;
    // Per second.
    float populationGrowthRate = 0.0f;
    float maxHealth = 0.0f;
    int32_t maxModuleConstructorCount = 0;
    // By module slot type; a module path keeps only its own slot type's.
    FixedArray<float, kSlotTypeCount> maxModuleSlotCount;
    // By resource: the Population path's development tax penalty (credits);
    // the Home path's tax-rate, metal and crystal income bonuses.
    FixedArray<float, kResourceCount> resourceBonus;

private:
    friend ArchivedRecord<PlanetUpgradePathStageDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"price", price);
        fields(u"upgradeTime", upgradeTime);
        switch (type) {
        case PlanetUpgradePathType::Population:
            fields(u"maxPopulation", maxPopulation);
            fields(u"populationGrowthRate", populationGrowthRate);
            fields(u"developmentTaxPenalty", resourceBonus[0]);
            break;
        case PlanetUpgradePathType::CivilianModules:
            ArchiveModuleSlots(fields, PlanetUpgradeSlotType::Civilian);
            break;
        case PlanetUpgradePathType::TacticalModules:
            ArchiveModuleSlots(fields, PlanetUpgradeSlotType::Tactical);
            break;
        case PlanetUpgradePathType::Home:
            fields(u"isHomePlanet", isHomePlanet);
            fields(u"homePlanetTaxRateBonus", resourceBonus[0]);
            fields(u"homePlanetMetalIncomeBonus", resourceBonus[1]);
            fields(u"homePlanetCrystalIncomeBonus", resourceBonus[2]);
            break;
        case PlanetUpgradePathType::Infrastructure:
            fields(u"maxHealth", maxHealth);
            break;
        case PlanetUpgradePathType::ArtifactLevel:
        case PlanetUpgradePathType::Invalid:
            break;
        }
    }
    template <class Fields>
    void ArchiveModuleSlots(Fields& fields, PlanetUpgradeSlotType slotType)
    {
        fields(EnumValueLabel(u"maxModuleSlotCount:", slotType).View(),
               maxModuleSlotCount[static_cast<int32_t>(slotType)]);
        fields(u"maxModuleConstructorCount", maxModuleConstructorCount);
    }
};
// Read and Write are made in PlanetUpgradeDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlanetUpgradePathStageDef)

class PlanetUpgradePathDef final : public ArchivedRecord<PlanetUpgradePathDef> {
public:
    static constexpr int32_t kMaxStages = 10;

    // -1 until the planet's upgrade definition sets it.
    PlanetUpgradePathType type = PlanetUpgradePathType::Invalid;
    FixedVector<PlanetUpgradePathStageDef, kMaxStages> stages;

private:
    friend ArchivedRecord<PlanetUpgradePathDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        if constexpr (Fields::kReading)
            ReadStages(fields.GetArchive());
        else
            fields(u"stageCount", u"stage", stages);
    }
    // Each stage, a surplus one too, is read as a stage of this path.
    void ReadStages(Archive& archive);
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlanetUpgradePathDef)

class PlanetUpgradeDef final : public ArchivedRecord<PlanetUpgradeDef> {
public:
    static constexpr int32_t kPathCount = EnumCount<PlanetUpgradePathType>();

    PlanetUpgradeDef();

    // Null for a type outside the six (Invalid, say, read from a file).
    PlanetUpgradePathDef* FindPath(PlanetUpgradePathType type)
    {
        const int32_t index = static_cast<int32_t>(type);
        return index >= 0 && index < kPathCount ? &paths[index] : nullptr;
    }

    // Path i has type i.
    FixedArray<PlanetUpgradePathDef, kPathCount> paths;

private:
    friend ArchivedRecord<PlanetUpgradeDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (PlanetUpgradePathDef& path : paths)
            fields(EnumValueLabel(u"path:", path.type).View(), path);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlanetUpgradeDef)

} // namespace Tarv
