/*
 * Makes the market record's Read and Write once for the program.
 */
#include "facets/constants/MarketDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(MarketDef)

} // namespace Tarv
