/*
 * Makes the archive code of the planet item records once for the whole program.
 */
#include "galaxy/scenario/GalaxyScenarioPlanetItems.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioItemSpawnCondition)
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioPlanetItemsGroup)
TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioPlanetItemsTemplate)

} // namespace Tarv
