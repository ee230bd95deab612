/*
 * Instantiates the archiving of planet-module definitions in one place.
 */
#include "facets/planets/IPlanetModuleDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IPlanetModuleDefinition)

} // namespace Tarv
