/*
 * Makes the archiving code of the spawn records once, naming SpawnShips again where a record
 * derives from it.
 */
#include "facets/SpawnShips.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(SpawnShipsRequiredEntity)
TARV_ARCHIVED_RECORD_MADE_HERE(SpawnShipsRandomEntity)
TARV_ARCHIVED_RECORD_MADE_HERE(SpawnShips)
TARV_ARCHIVED_RECORD_MADE_HERE(SpawnShipsWithInternalFleetPoints, SpawnShips)

} // namespace Tarv
