#include "facets/orders/OrderSegment.h"

#include "entity/model/EntityLists.h"
#include "foundation/CheckSum.h"

namespace Tarv {

} // namespace Tarv
