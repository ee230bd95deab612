/*
 * Makes the bombing definition's Read and Write once, for all its users.
 */
#include "facets/combat/IBombPlanetDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IBombPlanetDefinition)

} // namespace Tarv
