#pragma once
// The planet-upgrade planner: which upgrade paths of the computer player's
// planets take a further stage. Its lists hold path types; a planet is
// chosen for a type when it buys. It re-establishes a home planet when the
// player lost its own, adds module slots where the module planners found no
// room, and raises population, infrastructure and artifact levels as the
// style asks.

#include "ai/build/BuildAIUpdater.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/ListKinds.h"
#include "player/PlayerBuildAI.h"

namespace Tarv {

class BuildAI;
class Entity;
class PlayerFacet;

class BuildPlanetUpgradesAI final : public BuildAIUpdater {
public:
    using PathList = BuildPlanetUpgradesState::PathList;

    explicit BuildPlanetUpgradesAI(BuildAI& ai) : ai_(ai) {}

    void RefreshBuildLists() override;
    bool HasPriorityBuild() override;
    bool TryBuild() override;
    void RefillWhenEmpty() override;
    bool& StateSkipped() override;

    // The planet a stage of the path type goes to; null for none.
    Entity* ChoosePlanet(PlanetUpgradePathType type, bool priority);

private:
    PathList& List(bool priority);
    void BuildList(bool priority);
    bool ListStep(PathList& list, bool priority);
    // Owned planets whose path can take another stage and has none queued,
    // shuffled.
    void CollectCandidates(PlanetUpgradePathType type, EntityList& out);
    Entity* Cheapest(PlanetUpgradePathType type, const EntityList& candidates);
    Entity* ModuleSlotPlanet(PlanetUpgradePathType type, const EntityList& candidates);
    PlayerFacet& Player() const;

    BuildAI& ai_;
};

} // namespace Tarv
