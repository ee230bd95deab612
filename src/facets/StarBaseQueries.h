#pragma once
// What the records below the star bases read of one. The star-base facet
// answers (facets/production/StarBaseQueries.cpp), so a mesh entry's level
// requirements need not know it.

#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class Entity;

bool HasStarBase(const Entity& entity);
// The property's total over the star base's upgrades, at their current
// stages or with their bought stages built; 0 for an entity that is no
// star base.
float GetStarBaseUpgradePropertyTotal(const Entity& entity, bool includeQueued, StarBaseUpgradePropertyType type);

} // namespace Tarv
