/*
 * Instantiates the frigate definition's archive code in one place.
 */
#include "facets/units/IFrigateDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IFrigateDefinition)

} // namespace Tarv
