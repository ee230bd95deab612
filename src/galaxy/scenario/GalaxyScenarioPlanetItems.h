#pragma once
// What a scenario puts on a planet beside the planet itself: groups of
// planet items (modules, ships, bonuses, artifacts, named by the design
// names of the scenario definition), each with the condition under which it
// spawns and the player it spawns for, gathered into named templates that
// apply further templates by name. A scenario planet carries its own
// template inline; the scenario and the scenario definition keep shared
// ones.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "galaxy/scenario/GalaxyScenarioRandomizer.h"

#include <cstdint>

namespace Tarv {

#define TARV_GALAXY_SCENARIO_ITEM_SPAWN_CONDITION_TYPE_NAMES(X)                                                        \
    X(PlanetOwnerIsRaceNormalStart)                                                                                    \
    X(PlanetOwnerIsRaceQuickStart)                                                                                     \
    X(PlanetOwnerIsMilitia) X(PlanetOwnerIsMilitiaWithChance) X(NoPlanetOwner) X(NoPlanetOwnerWithChance) X(Always)
TARV_NAMED_ENUM(GalaxyScenarioItemSpawnConditionType, TARV_GALAXY_SCENARIO_ITEM_SPAWN_CONDITION_TYPE_NAMES)

class GalaxyScenarioItemSpawnCondition final : public ArchivedRecord<GalaxyScenarioItemSpawnCondition> {
public:
    GalaxyScenarioItemSpawnConditionType type = GalaxyScenarioItemSpawnConditionType::Always;
    // A player type design name, or a chance written as a number.
    ScenarioText param;

private:
    friend ArchivedRecord<GalaxyScenarioItemSpawnCondition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"type", type);
        fields(u"param", param);
    }
};
// Read and Write are made in GalaxyScenarioPlanetItems.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioItemSpawnCondition)

class GalaxyScenarioPlanetItemsGroup final : public ArchivedRecord<GalaxyScenarioPlanetItemsGroup> {
public:
    // Items spawn without an owner for this one.
    static constexpr std::u16string_view kNoOwner = u"NoOwner";

    GalaxyScenarioItemSpawnCondition condition;
    // "NoOwner", "PlanetOwner", "RandomMilitia" or a scenario player's
    // design name.
    ScenarioText owner{kNoOwner};
    float colonizeChance = 0.0f;
    ScenarioTextVector items;

private:
    friend ArchivedRecord<GalaxyScenarioPlanetItemsGroup>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"condition", condition);
        fields(u"owner", owner);
        fields(u"colonizeChance", colonizeChance);
        fields(u"items", u"item", items);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioPlanetItemsGroup)

class GalaxyScenarioPlanetItemsTemplate final : public ArchivedRecord<GalaxyScenarioPlanetItemsTemplate> {
public:
    ScenarioText templateName;
    // Names of templates applied before this one's own groups.
    ScenarioTextVector subTemplates;
    DynamicVector<GalaxyScenarioPlanetItemsGroup> groups;

private:
    friend ArchivedRecord<GalaxyScenarioPlanetItemsTemplate>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"templateName", templateName);
        fields(u"subTemplates", u"template", subTemplates);
        fields(u"groups", u"group", groups);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioPlanetItemsTemplate)

using GalaxyScenarioPlanetItemsTemplateVector = DynamicVector<GalaxyScenarioPlanetItemsTemplate>;

} // namespace Tarv
