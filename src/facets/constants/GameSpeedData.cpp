/*
 * Makes Read and Write once for each of the six speed-setting records that GameSpeedRecords holds
 * in threes.
 */
#include "facets/constants/GameSpeedData.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BuildSpeedData)
TARV_ARCHIVED_RECORD_MADE_HERE(CultureSpeedData)
TARV_ARCHIVED_RECORD_MADE_HERE(ResearchSpeedData)
TARV_ARCHIVED_RECORD_MADE_HERE(IncomeSpeedData)
TARV_ARCHIVED_RECORD_MADE_HERE(FleetSupplyData)
TARV_ARCHIVED_RECORD_MADE_HERE(ShipPhysicsSpeedData)

} // namespace Tarv
