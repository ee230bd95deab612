/*
 * Instantiates the archiving code of order segments, once for the program.
 */
#include "facets/orders/OrderSegment.h"

#include "entity/model/EntityLists.h"
#include "foundation/CheckSum.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(OrderSegment)

} // namespace Tarv
