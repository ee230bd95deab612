/*
 * Instantiates the archiving of planet definitions and their looks in one place.
 */
#include "facets/planets/IPlanetDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IPlanetDefinition::MeshInfo)
TARV_ARCHIVED_RECORD_MADE_HERE(IPlanetDefinition)

} // namespace Tarv
