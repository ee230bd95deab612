#pragma once
// The build and upgrade buttons of the action grid: queue and cancel
// capital ships, frigates, strike-craft squads, planet modules, extractors,
// planet upgrades and star-base upgrades. Each finds the entity that
// builds from the selection and what to build from the action's slot, and
// sends the matching commands; repeatable requests go out the build count
// of the gameplay constants times (the large count with the modifier).
// Prices and limits are not checked here: the actions' enablement and the
// commands' execution do.

#include "input/actions/ActionContext.h"

#include <cstdint>

namespace Tarv {

class EntityDefName;

class ProductionActions {
public:
    explicit ProductionActions(ActionContext& context) : context_(context) {}

    // The capital-ship (126-145) and frigate (146-165) actions.
    void RequestShips(int32_t id);
    // Squad types 0 to 3; delta +1 requests, -1 cancels.
    void ChangeSquads(int32_t squadType, int32_t delta);
    // Module actions 166-185.
    void BuildPlanetModule(int32_t id);
    // Module actions 186-205.
    void CancelPlanetModules(int32_t id);
    void BuildExtractor();
    void CancelExtractor();
    // Paths 0 Population, 1 CivilianModules, 2 TacticalModules, 3 Home,
    // 4 ArtifactLevel, 5 Infrastructure.
    void ChangePlanetUpgrade(int32_t path, bool raise);
    // Star-base actions 293-312.
    void ChangeStarBaseUpgrade(int32_t id, bool raise);

    // The newest unfinished modules of the type at the planet the primary
    // stands for, at most the limit, that are not being scuttled.
    EntityList& FindCancellableModules(EntityList& out, int32_t limit, const EntityDefName& type) const;

private:
    const EntityDefName* TypeOf(int32_t id) const;

    ActionContext& context_;
};

} // namespace Tarv
