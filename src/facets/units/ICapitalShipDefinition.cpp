/*
 * Instantiates the capital-ship definition's archive code in one place.
 */
#include "facets/units/ICapitalShipDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(ICapitalShipDefinition)

} // namespace Tarv
