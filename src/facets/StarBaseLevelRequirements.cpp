/*
 * Makes the archiving code of the requirement list and its nested entry.
 */
#include "facets/StarBaseLevelRequirements.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(StarBaseLevelRequirements::StarBaseLevelRequirement)
TARV_ARCHIVED_RECORD_MADE_HERE(StarBaseLevelRequirements)

} // namespace Tarv
