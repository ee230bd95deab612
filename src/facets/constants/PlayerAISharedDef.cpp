/*
 * Makes archive code for the style table and the record holding it.
 */
#include "facets/constants/PlayerAISharedDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerAISharedDef::StyleTable)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerAISharedDef)

} // namespace Tarv
