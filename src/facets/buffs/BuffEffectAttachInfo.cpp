/*
 * Makes BuffEffectAttachInfo's archive code in this one source.
 */
#include "facets/buffs/BuffEffectAttachInfo.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(BuffEffectAttachInfo)

} // namespace Tarv
