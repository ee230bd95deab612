/*
 * Makes the archive reading and writing code for star-base definitions.
 */
#include "facets/production/IStarBaseDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IStarBaseDef)

} // namespace Tarv
