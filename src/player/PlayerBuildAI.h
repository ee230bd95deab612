#pragma once
// The computer player's spending record, saved inside its AI record: the
// credits spent per build type, the time of the last planning step and the
// wish lists of its eight build planners (src/ai/build works on them), and
// the planner holding the turn, so that a loaded game goes on as the game
// that never stopped.
//
// Saved state is outside data: a list entry that names nothing, or names an
// entity of the wrong kind, leaves its list on the next planning step.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/EntityReferences.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

// Indices into the spending record.
#define TARV_AI_SPENDING_TYPE_NAMES(X)                                                                                 \
    X(PlanetModuleTactical) X(PlanetModuleLogistics) X(CapitalShip) X(Frigate) X(Research) X(PlanetUpgrade)           \
    X(StarBaseUpgrade) X(Bounty) X(Metal) X(Crystal)
TARV_NAMED_ENUM(AISpendingType, TARV_AI_SPENDING_TYPE_NAMES)

// The module planners' kinds, in the build AI's array order.
#define TARV_AI_MODULE_BUILD_TYPE_NAMES(X) X(Research) X(Civilian) X(Defense)
TARV_NAMED_ENUM(AIModuleBuildType, TARV_AI_MODULE_BUILD_TYPE_NAMES)

namespace BuildAIFields {

// A list of prototypes by definition name; the checksum counts them.
template <class Fields>
void Prototypes(Fields& fields, std::u16string_view label, EntityList& list)
{
    if constexpr (Fields::kSumming) {
        fields.SumTerm(label, [&list] { return list.Count(); });
    } else {
        PrototypeReferenceList references(label, list);
        if constexpr (Fields::kReading) {
            list.Clear();
            references.Read(fields.GetArchive());
        } else {
            references.Write(fields.GetArchive());
        }
    }
}

// A list of entities by id; the checksum counts them.
template <class Fields>
void References(Fields& fields, std::u16string_view label, EntityList& list)
{
    if constexpr (Fields::kSumming) {
        fields.SumTerm(label, [&list] { return list.Count(); });
    } else {
        if constexpr (Fields::kReading)
            list.Clear();
        ArchiveEntityReferences(fields, label, list);
    }
}

} // namespace BuildAIFields

// A planner whose lists hold prototypes (ships) or research subjects.
template <bool kPrototypes>
class BuildListState final : public ArchivedRecord<BuildListState<kPrototypes>> {
public:
    bool stateSkipped = false;
    EntityList priorityBuildList;
    EntityList extraBuildList;

private:
    friend ArchivedRecord<BuildListState<kPrototypes>>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"stateSkipped", stateSkipped);
        if constexpr (kPrototypes) {
            BuildAIFields::Prototypes(fields, u"priorityBuildList", priorityBuildList);
            BuildAIFields::Prototypes(fields, u"extraBuildList", extraBuildList);
        } else {
            BuildAIFields::References(fields, u"priorityBuildList", priorityBuildList);
            BuildAIFields::References(fields, u"extraBuildList", extraBuildList);
        }
    }
};

using BuildShipsState = BuildListState<true>;
using BuildResearchState = BuildListState<false>;

class BuildModulesState final : public ArchivedRecord<BuildModulesState> {
public:
    bool stateSkipped = false;
    EntityList priorityBuildList;
    EntityList extraBuildList;
    Entity* planetToUpgrade = nullptr;
    AIModuleBuildType buildType = AIModuleBuildType::Invalid;

private:
    friend ArchivedRecord<BuildModulesState>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"stateSkipped", stateSkipped);
        BuildAIFields::Prototypes(fields, u"priorityBuildList", priorityBuildList);
        BuildAIFields::Prototypes(fields, u"extraBuildList", extraBuildList);
        // The build AI's checksum counts neither (its planners' sums are
        // the skipped flag and the list counts).
        if constexpr (!Fields::kSumming)
            ArchiveEntityReference(fields, u"planetToUpgrade", planetToUpgrade);
        fields.NotSummed(u"buildType", buildType);
    }
};
// Read and Write are made in PlayerBuildAI.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuildModulesState)

class BuildPlanetUpgradesState final : public ArchivedRecord<BuildPlanetUpgradesState> {
public:
    static constexpr int32_t kListCapacity = 6;
    using PathList = FixedVector<PlanetUpgradePathType, kListCapacity>;

    bool stateSkipped = false;
    PathList priorityBuildList;
    PathList extraBuildList;

private:
    friend ArchivedRecord<BuildPlanetUpgradesState>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"stateSkipped", stateSkipped);
        ArchivePaths(fields, priorityBuildList);
        ArchivePaths(fields, extraBuildList);
    }
    // The count, then each type by name; the checksum adds the count too.
    template <class Fields>
    static void ArchivePaths(Fields& fields, PathList& list)
    {
        if constexpr (Fields::kSumming)
            fields.SumTerm(u"NumPlanetUpgradePathTypes", [&list] { return list.Count(); });
        if constexpr (Fields::kReading)
            list.Clear();
        fields(u"NumPlanetUpgradePathTypes", u"PlanetUpgradePathType", list);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuildPlanetUpgradesState)

class BuildStarBaseUpgradesState final : public ArchivedRecord<BuildStarBaseUpgradesState> {
public:
    bool stateSkipped = false;

private:
    friend ArchivedRecord<BuildStarBaseUpgradesState>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"stateSkipped", stateSkipped);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuildStarBaseUpgradesState)

class BuildBountyState final : public ArchivedRecord<BuildBountyState> {
public:
    bool stateSkipped = false;
    int32_t bidCount = 0;

private:
    friend ArchivedRecord<BuildBountyState>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"stateSkipped", stateSkipped);
        fields(u"bidCount", bidCount);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuildBountyState)

// The research planner's groups of the player's subjects (those raising
// the ship and capital-ship slots, opening galaxy and wormhole travel,
// raising planet populations, and those star bases and mines need), made
// from the subjects once after the start or a load; never saved. So is the
// note that a wormhole was once seen.
class BuildResearchGroups {
public:
    void Clear()
    {
        built = false;
        wormholeSeen = false;
        for (EntityList* group : {&supply, &capitalSlots, &galaxyTravel, &population, &wormhole, &starBase, &mine})
            group->Clear();
    }

    bool built = false;
    bool wormholeSeen = false;
    EntityList supply;
    EntityList capitalSlots;
    EntityList galaxyTravel;
    EntityList population;
    EntityList wormhole;
    EntityList starBase;
    EntityList mine;
};

class PlayerBuildAI final : public ArchivedRecord<PlayerBuildAI> {
public:
    static constexpr int32_t kSpendingTypeCount = EnumCount<AISpendingType>();
    static constexpr int32_t kModulePlannerCount = EnumCount<AIModuleBuildType>();
    // The ring's order: ships, research, the module planners, planet
    // upgrades, star-base upgrades, bounties.
    static constexpr int32_t kPlannerCount = 8;
    static constexpr int32_t kNoPlanner = -1;

    PlayerBuildAI()
    {
        for (int32_t type = 0; type < kModulePlannerCount; ++type)
            buildPlanetModulesAI[type].buildType = static_cast<AIModuleBuildType>(type);
    }

    FixedArray<float, kSpendingTypeCount> spending{};
    float lastTimeUpdated = 0.0f;
    BuildShipsState buildShipsAI;
    BuildResearchState buildResearchAI;
    FixedArray<BuildModulesState, kModulePlannerCount> buildPlanetModulesAI;
    BuildPlanetUpgradesState buildPlanetUpgradesAI;
    BuildStarBaseUpgradesState buildStarBaseUpgradesAI;
    BuildBountyState buildBountyAI;
    // Saved last, not summed; a value outside the ring reads as none.
    int32_t currentPlanner = kNoPlanner;
    BuildResearchGroups researchGroups;

private:
    friend ArchivedRecord<PlayerBuildAI>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"iType", u"spending", spending);
        fields(u"buildShipsAI", buildShipsAI);
        fields(u"buildResearchAI", buildResearchAI);
        fields(u"BuildPlanetModulesAIArray", u"type", buildPlanetModulesAI);
        fields(u"buildPlanetUpgradesAI", buildPlanetUpgradesAI);
        fields(u"buildStarBaseUpgradesAI", buildStarBaseUpgradesAI);
        fields(u"buildBountyAI", buildBountyAI);
        fields(u"lastTimeUpdated", lastTimeUpdated);
        fields.NotSummed(u"currentPlanner", currentPlanner);
        if constexpr (Fields::kReading) {
            if (currentPlanner < kNoPlanner || currentPlanner >= kPlannerCount)
                currentPlanner = kNoPlanner;
            researchGroups.Clear();
            // A module planner's kind is its place in the array.
            for (int32_t type = 0; type < kModulePlannerCount; ++type)
                buildPlanetModulesAI[type].buildType = static_cast<AIModuleBuildType>(type);
        }
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerBuildAI)

} // namespace Tarv
