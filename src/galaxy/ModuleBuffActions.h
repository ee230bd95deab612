#pragma once
// What buffs and abilities ask of planet modules (answered for the galaxy's
// buff actions).

#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class Entity;

// The module's role; Invalid for anything that is no planet module.
PlanetModuleRoleType GetModuleRole(const Entity& entity);

} // namespace Tarv
