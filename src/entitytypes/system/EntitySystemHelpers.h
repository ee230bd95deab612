#pragma once
// The data the entity system derives from the loaded definitions, in groups
// that other subsystems read directly: the well-known definition names, the
// name lists by facet, the ready empire-window nodes, the ability lists by
// what the ability does and the pip-cloud definition of each pip-cloud type.

#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "foundation/containers/DynamicVector.h"

#include <array>

namespace Tarv {

class Entity;

// Definition names (file base names, not type names) that code refers to.
struct ConstDefNameEntitySystemHelper {
    EntityDefName weaponDefName{u"Weapon"};
    EntityDefName debrisDefName{u"Debris"};
    EntityDefName missionAttackPlanetDefName{u"MissionAttackPlanet"};
    EntityDefName missionCaptureResourcesDefName{u"MissionCaptureResources"};
    EntityDefName missionColonizeDefName{u"MissionColonize"};
    EntityDefName missionBuildStarBaseDefName{u"MissionBuildStarBase"};
    EntityDefName missionBuildMinesDefName{u"MissionBuildMines"};
    EntityDefName missionExploreDefName{u"MissionExplore"};
    EntityDefName missionRaidDefName{u"MissionRaid"};
    EntityDefName empireWindowNodeDefName{u"EmpireWindowNode"};
    EntityDefName metalAsteroidDefName{u"ResourceAsteroidMetal"};
    EntityDefName crystalAsteroidDefName{u"ResourceAsteroidCrystal"};
    // Not resolved at load, like the space-pony bonus: found on first use.
    EntityDefName metalExtractorDefName{u"PLANETMODULE_TECHORBITALMETALEXTRACTOR"};
    EntityDefName crystalExtractorDefName{u"PLANETMODULE_TECHORBITALCRYSTALEXTRACTOR"};
    EntityDefName neutralCapturableBuffDefName{u"BuffNeutralCapturableEntity"};
    EntityDefName fleetDefName{u"Fleet"};
    EntityDefName formationDefName{u"Formation"};
    EntityDefName spacePonyBonusDefName{u"PlanetBonusSpacePony"};
    EntityDefName decloakMineBuffDefName{u"BuffDecloakMineForMovement"};
};

// The definition names of each kind, rebuilt at every load.
struct AllDefNameEntitySystemHelper {
    EntityDefNameDynamicVector starDefNames;
    EntityDefNameDynamicVector planetDefNames;
    EntityDefNameDynamicVector capitalShipDefNames;
    EntityDefNameDynamicVector frigateDefNames;
    EntityDefNameDynamicVector squadDefNames;
    EntityDefNameDynamicVector buffDefNames;
    EntityDefNameDynamicVector researchSubjectDefNames;
    EntityDefNameDynamicVector artifactResearchSubjectDefNames;
    EntityDefNameDynamicVector planetBonusDefNames;
    EntityDefNameDynamicVector playerDefNames;
    // Players that the setup screens offer, highest priority first.
    EntityDefNameDynamicVector selectablePlayerDefNames;
    EntityDefNameDynamicVector questDefNames;
    EntityDefNameDynamicVector starBaseDefNames;
};

// Empire-window nodes made ahead, so that opening the window allocates
// nothing. The system owns the free nodes; a node in use belongs to its
// taker until it is returned.
struct EmpireWindowNodeEntitySystemHelper {
    static constexpr int32_t kStockSize = 100;

    DynamicVector<Entity*> freeNodes;
    DynamicVector<Entity*> nodesInUse;
};

// Ability names by what their instant action does.
struct AbilityDefNameEntitySystemHelper {
    EntityDefNameDynamicVector colonizeAbilityNames;
    EntityDefNameDynamicVector starBaseAbilityNames;
    EntityDefNameDynamicVector mineAbilityNames;
};

// The pip-cloud definition of each pip-cloud type.
struct PipCloudEntitySystemHelper {
    std::array<EntityDefName, EnumCount<PipCloudType>()> pipCloudDefNames;
};

} // namespace Tarv
