#include "facets/Price.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(Price)

} // namespace Tarv
