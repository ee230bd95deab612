/*
 * Makes the level table's archive code once, for all its includers.
 */
#include "facets/BuffLevelFloatTable.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BuffLevelFloatTable)

} // namespace Tarv
