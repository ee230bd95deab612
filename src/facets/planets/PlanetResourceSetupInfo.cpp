/*
 * Makes the archive reading and writing of both setup records in one source.
 */
#include "facets/planets/PlanetResourceSetupInfo.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlanetResourceAsteroidSetupInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(PlanetResourceSetupInfo)

} // namespace Tarv
