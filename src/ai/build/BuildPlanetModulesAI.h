#pragma once
// A planet-module planner: the research labs, the civilian modules
// (factories, extractors, trade ports, refineries, culture, phase gates) or
// the defences of a computer player, and at which planet each is built. It
// remembers the planet where its last build found no room, so that the
// planet-upgrade planner adds slots there.

#include "ai/build/BuildAIUpdater.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class BuildAI;
class BuildModulesState;
class Entity;
class PlayerFacet;

class BuildPlanetModulesAI final : public BuildAIUpdater {
public:
    // Research, civilian or defence, the build AI's array order.
    BuildPlanetModulesAI(BuildAI& ai, int32_t buildType) : ai_(ai), buildType_(buildType) {}

    void RefreshBuildLists() override;
    bool HasPriorityBuild() override;
    bool TryBuild() override;
    void RefillWhenEmpty() override;
    bool& StateSkipped() override;

    Entity* GetFirstUnmetResearch(bool priority);
    // The first module of the list is of the slot kind and finds no room:
    // at the remembered planet when set, else at no owned planet.
    bool LacksSlotFor(PlanetUpgradeSlotType slotType, bool priority);
    Entity* PlanetToUpgrade();

    // Statuses of a build at a planet beyond the planets' own.
    static constexpr int32_t kBuilt = 0;

    // The planet the module would be built at: one with room for it, else
    // one whose slot path can still grow (the planet-upgrade planner adds
    // the slots); null for none.
    Entity* ChooseSite(Entity& module);

private:
    BuildModulesState& State() const;
    EntityList& List(bool priority);
    void BuildList(bool priority);
    void BuildCivilian(EntityList& list, bool priority, int32_t n);
    void BuildResearch(EntityList& list, bool priority, int32_t n);
    void BuildDefense(EntityList& list, bool priority, int32_t n);
    // A prototype of the type (by the research test in the extra list);
    // null for none.
    Entity* ChooseModule(PlanetModuleRoleType type, bool priority);
    // Appends the module when a site exists for it.
    void AddIfSite(EntityList& list, Entity* module);
    // Among the planets with room, or (fallback) those whose slot path can
    // still grow.
    Entity* ChooseSite(Entity& module, bool fallback);
    int32_t BuildAt(Entity& planet, Entity& module);
    bool ListStep(EntityList& list);
    PlayerFacet& Player() const;

    BuildAI& ai_;
    int32_t buildType_;
};

} // namespace Tarv
