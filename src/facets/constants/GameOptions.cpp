/*
 * Makes the Read and Write of GameOptions once, here.
 */
#include "facets/constants/GameOptions.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GameOptions)

} // namespace Tarv
