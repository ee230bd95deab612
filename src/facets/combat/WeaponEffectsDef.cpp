/*
 * Makes WeaponEffectsDef's Read and Write once, for all its includers.
 */
#include "facets/combat/WeaponEffectsDef.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(WeaponEffectsDef)

} // namespace Tarv
