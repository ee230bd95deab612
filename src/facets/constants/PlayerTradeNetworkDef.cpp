/*
 * Makes the trade network record's Read and Write in one place.
 */
#include "facets/constants/PlayerTradeNetworkDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerTradeNetworkDef)

} // namespace Tarv
