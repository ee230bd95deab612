/*
 * Holds the program's one copy of the raid record's archive code.
 */
#include "facets/constants/PirateRaidDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PirateRaidDef)

} // namespace Tarv
