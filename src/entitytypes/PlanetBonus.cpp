/*
 * Builds a planet bonus whose bonus and HUD facets point at records inside the definition, which
 * must be a PlanetBonusDef.
 */
#include "entitytypes/PlanetBonus.h"

#include "archive/CheckSumFields.h"
#include "entitytypes/definitions/PlanetBonusDef.h"

namespace Tarv {

PlanetBonus::PlanetBonus(EntityDef& definition)
    : Entity(definition), IPlanetBonus(&static_cast<PlanetBonusDef&>(definition).planetBonusDefinition),
      IHUD(&static_cast<PlanetBonusDef&>(definition).hudDefinition)
{
}

} // namespace Tarv
