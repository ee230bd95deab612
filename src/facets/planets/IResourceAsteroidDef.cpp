/*
 * Makes the definition's archive reading and writing in one source.
 */
#include "facets/planets/IResourceAsteroidDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IResourceAsteroidDef)

} // namespace Tarv
