#pragma once
// What galaxy generation puts on a planet beside the planet: the default
// template of its type, the templates and groups of its scenario record,
// each group under its spawn condition and for its owner, and each item by
// its kind: a finished module placed in orbit, a ship, a bonus or an
// artifact. Missing templates, unknown items and kinds that cannot stand
// on a planet are reported and passed over.
//
// Templates apply further templates by name; one that names itself,
// directly or through others, is reported and not followed again, and
// nesting deeper than a file could mean is cut short.

#include "galaxy/scenario/GalaxyScenarioPlanetItems.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Tarv {

class Entity;
class EntityDefName;
class GalaxyGenerator;
class GalaxyScenarioPlanet;
class RandomStream;

class GalaxyPlanetItems {
public:
    static constexpr int32_t kMaxTemplateDepth = 16;

    explicit GalaxyPlanetItems(const GalaxyGenerator& run) : run_(run) {}

    // The record's default template, sub-templates and groups, in order.
    void AddTo(const GalaxyScenarioPlanet& record, Entity& planet);
    // One item by design name, for the owner (-1 none).
    void AddItem(std::u16string_view designName, int32_t owner, Entity& planet);

private:
    void ApplyTemplateNamed(std::u16string_view name, Entity& planet);
    void ApplyTemplate(const GalaxyScenarioPlanetItemsTemplate& found, Entity& planet);
    void ApplyGroup(const GalaxyScenarioPlanetItemsGroup& group, Entity& planet);
    // Draws only when its first part holds.
    bool SpawnConditionHolds(const GalaxyScenarioItemSpawnCondition& condition, Entity& planet) const;
    bool OwnerIsRace(std::u16string_view playerType, Entity& planet) const;
    bool OwnerIsMilitia(Entity& planet) const;
    void AddModule(EntityDefName& name, int32_t owner, Entity& planet);
    void AddShip(EntityDefName& name, int32_t owner, Entity& planet);

    const GalaxyGenerator& run_;
    // The templates being applied, outermost first.
    std::vector<std::u16string> applying_;
};

// A bonus of the definition joins the planet's list: one in 250 is a space
// pony instead; its required level is drawn.
void AddPlanetBonus(Entity& planet, const EntityDefName& name, RandomStream& random);
// The artifact at a level drawn between its minimum and the planet's
// highest ArtifactLevel stage; nothing when the planet has no such stage.
void AddPlanetArtifact(Entity& planet, const EntityDefName& name, RandomStream& random);
// The artifact's minimum level; -1 for a name that is no artifact.
int32_t GetArtifactMinimumLevel(const EntityDefName& name);

} // namespace Tarv
