/*
 * Makes the record's archive reading and writing in one source.
 */
#include "facets/buffs/TargetCentricEffectPointSpawnInfo.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(TargetCentricEffectPointSpawnInfo)

} // namespace Tarv
