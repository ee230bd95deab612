/*
 * Makes the archive code of IAbilityDefinition once, for its users.
 */
#include "facets/buffs/IAbilityDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IAbilityDefinition, BuffInstantAction)

} // namespace Tarv
