/*
 * Makes archive code for one rebellion's record and the research record holding them.
 */
#include "facets/constants/ResearchData.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(RebellionInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(ResearchData)

} // namespace Tarv
