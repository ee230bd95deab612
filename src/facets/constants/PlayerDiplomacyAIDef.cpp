/*
 * Gives the diplomacy tuning's Read and Write their single home.
 */
#include "facets/constants/PlayerDiplomacyAIDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerDiplomacyAIDef)

} // namespace Tarv
