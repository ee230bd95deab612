/*
 * Gives the build planners' records and the record holding them their one copy of archiving code.
 */
#include "player/PlayerBuildAI.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BuildModulesState)
TARV_ARCHIVED_RECORD_MADE_HERE(BuildPlanetUpgradesState)
TARV_ARCHIVED_RECORD_MADE_HERE(BuildStarBaseUpgradesState)
TARV_ARCHIVED_RECORD_MADE_HERE(BuildBountyState)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerBuildAI)

} // namespace Tarv
