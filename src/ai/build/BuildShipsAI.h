#pragma once
// The ship planner: which ships the computer player orders, and where. Its
// priority list holds what is needed now (a new capital ship, scouts and
// colony ships for the missions, siege frigates, star-base constructors,
// mine layers, counter-ships for the next attack), its extra list what is
// bought when nothing is urgent. The research planner reads the heads of
// both lists to research what the next ship needs.

#include "ai/build/BuildAIUpdater.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class BuildAI;
class Entity;
class FleetInfo;
class GroupedEntityDefNames;
class PlayerFacet;

class BuildShipsAI final : public BuildAIUpdater {
public:
    explicit BuildShipsAI(BuildAI& ai) : ai_(ai) {}

    void RefreshBuildLists() override;
    bool HasPriorityBuild() override;
    bool TryBuild() override;
    void RefillWhenEmpty() override;
    bool& StateSkipped() override;

    // The research the first ship of the list lacks; null for none.
    Entity* GetFirstUnmetResearch(bool priority);
    // The first ship of the list needs more slots than are free.
    bool ExceedsFreeSupply(bool priority);
    // Counter-ships for the player's first attack not yet manned, at most
    // the style's "BuildShip" count, appended to the list.
    void AppendCounterShips(EntityList& list);
    // The wanted count of a role, its built and queued frigates deducted.
    int32_t WantedOfRole(FrigateRoleType role, bool priority);

private:
    EntityList& List(bool priority);
    bool ListStep(EntityList& list);
    // Appends up to the wanted count of frigates of the role.
    void AppendWanted(EntityList& list, FrigateRoleType role, bool priority);
    int32_t RawWantedOfRole(FrigateRoleType role, bool priority);
    bool WantsNewCapitalShip();
    Entity* ChooseFrigate(FrigateRoleType role, const Entity* attackMission);
    Entity* ChooseCounterShip(const FleetInfo& own, const FleetInfo& hostile, const Entity& mission);
    bool PassesAttackFilter(const Entity& prototype, const Entity& mission);
    int32_t CountQueuedOfRole(FrigateRoleType role) const;
    int32_t CountMissions(MissionType type) const;
    PlayerFacet& Player() const;

    BuildAI& ai_;
};

} // namespace Tarv
