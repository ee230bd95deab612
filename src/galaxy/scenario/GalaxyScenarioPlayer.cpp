/*
 * Makes the archive code of the scenario player record in one place.
 */
#include "galaxy/scenario/GalaxyScenarioPlayer.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyScenarioPlayer)

} // namespace Tarv
