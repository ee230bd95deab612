/*
 * Gives ISquadDefinition's archive reading and writing their one place of instantiation.
 */
#include "facets/units/ISquadDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(ISquadDefinition)

} // namespace Tarv
