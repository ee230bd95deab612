#pragma once
// The explicit map of a scenario: stars at map positions with their planets
// and the lanes inside each star system, and the lanes between star
// systems. Types and owners are design names: the scenario definition
// turns a type into an entity definition, and an owner names a scenario
// player. Galaxy generation makes each record into entities, each after a
// spawn roll on its probability.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/math/IntRect.h"
#include "galaxy/scenario/GalaxyScenarioPlanetItems.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

using ScenarioName = FixedString<64>;

// Heads stars, planets and players; its labels stand at its owner's level.
class GalaxyScenarioNameInfo final : public ArchivedRecord<GalaxyScenarioNameInfo> {
public:
    // How the scenario and the definition refer to the object.
    ScenarioName designName;
    // Shown in the game; may be a string ID, may be empty.
    ScenarioName inGameName;

private:
    friend ArchivedRecord<GalaxyScenarioNameInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"designName", designName);
        fields(u"inGameName", inGameName);
    }
};
// Read and Write are made in GalaxyScenarioMap.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioNameInfo)

// A lane between two planets of one star system; index -1 is the star.
class GalaxyScenarioConnection final : public ArchivedRecord<GalaxyScenarioConnection> {
public:
    int32_t planetIndexA = -1;
    int32_t planetIndexB = -1;
    float spawnProbability = 1.0f;
    PlanetConnectionType type = PlanetConnectionType::Invalid;

private:
    friend ArchivedRecord<GalaxyScenarioConnection>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"planetIndexA", planetIndexA);
        fields(u"planetIndexB", planetIndexB);
        fields(u"spawnProbability", spawnProbability);
        fields(u"type", type);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioConnection)

// A lane between two star systems: each end a star, or one of its planets.
class GalaxyScenarioInterStarConnection final : public ArchivedRecord<GalaxyScenarioInterStarConnection> {
public:
    int32_t starIndexA = -1;
    int32_t planetIndexA = -1;
    int32_t starIndexB = -1;
    int32_t planetIndexB = -1;
    float spawnProbability = 1.0f;
    PlanetConnectionType type = PlanetConnectionType::Invalid;

private:
    friend ArchivedRecord<GalaxyScenarioInterStarConnection>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"starIndexA", starIndexA);
        fields(u"planetIndexA", planetIndexA);
        fields(u"starIndexB", starIndexB);
        fields(u"planetIndexB", planetIndexB);
        fields(u"spawnProbability", spawnProbability);
        fields(u"type", type);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioInterStarConnection)

class GalaxyScenarioPlanet final : public ArchivedRecord<GalaxyScenarioPlanet> {
public:
    // The five paths a planet record raises, in file order.
    static constexpr int32_t kStartLevelCount = 5;
    static constexpr PlanetUpgradePathType kStartLevelPaths[kStartLevelCount] = {
        PlanetUpgradePathType::Population, PlanetUpgradePathType::CivilianModules,
        PlanetUpgradePathType::TacticalModules, PlanetUpgradePathType::ArtifactLevel,
        PlanetUpgradePathType::Infrastructure};
    static constexpr std::u16string_view kStartLevelNames[kStartLevelCount] = {
        u"Population", u"CivilianModules", u"TacticalModules", u"Artifacts", u"Infrastructure"};
    using StartLevels = FixedArray<int32_t, kStartLevelCount>;

    GalaxyScenarioNameInfo nameInfo;
    ScenarioText type;
    Point pos;
    // Empty for nobody, else a scenario player's design name.
    ScenarioText owner;
    bool isHomePlanet = false;
    StartLevels normalStartLevels;
    StartLevels quickStartLevels;
    GalaxyScenarioPlanetItemsTemplate planetItems;
    float spawnProbability = 1.0f;
    // The default template of the planet's definition applies too.
    bool useDefaultTemplate = true;

private:
    friend ArchivedRecord<GalaxyScenarioPlanet>;
    template <class Fields>
    void ArchiveFields(Fields& fields);
    // "<prefix>UpgradeLevelFor<path>", one int a path.
    template <class Fields>
    static void ArchiveStartLevels(Fields& fields, std::u16string_view prefix, StartLevels& levels)
    {
        for (int32_t i = 0; i < kStartLevelCount; ++i) {
            ScenarioText label(prefix);
            label.Append(u"UpgradeLevelFor");
            label.Append(kStartLevelNames[i]);
            fields(label.View(), levels[i]);
        }
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioPlanet)

class GalaxyScenarioStar final : public ArchivedRecord<GalaxyScenarioStar> {
public:
    GalaxyScenarioNameInfo nameInfo;
    ScenarioText type;
    Point pos;
    float radius = 0.0f;
    DynamicVector<GalaxyScenarioPlanet> planets;
    DynamicVector<GalaxyScenarioConnection> connections;
    float spawnProbability = 1.0f;

private:
    friend ArchivedRecord<GalaxyScenarioStar>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(nameInfo);
        fields(u"type", type);
        fields(u"pos", pos);
        fields(u"radius", radius);
        fields(u"planetCount", u"planet", planets);
        fields(u"connectionCount", u"connection", connections);
        fields(u"spawnProbability", spawnProbability);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioStar)

template <class Fields>
void GalaxyScenarioPlanet::ArchiveFields(Fields& fields)
{
    fields(nameInfo);
    fields(u"type", type);
    fields(u"pos", pos);
    fields(u"owner", owner);
    fields(u"isHomePlanet", isHomePlanet);
    ArchiveStartLevels(fields, u"normalStart", normalStartLevels);
    ArchiveStartLevels(fields, u"quickStart", quickStartLevels);
    fields(u"planetItems", planetItems);
    fields(u"spawnProbability", spawnProbability);
    fields(u"useDefaultTemplate", useDefaultTemplate);
}

} // namespace Tarv
