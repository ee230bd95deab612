/*
 * Turns an ability status into its string identifier through a table built once, on the first
 * call.
 */
#include "facets/buffs/AbilityEnums.h"

#include "files/StringIdTable.h"

namespace Tarv {

const char16_t* GetCanUseAbilityStatusStringID(CanUseAbilityStatus status)
{
    static const StringIdTable ids(u"IDS_CANUSEABILITYSTATUS_", EnumNamesOf<CanUseAbilityStatus>());
    return ids.Get(static_cast<int32_t>(status));
}

} // namespace Tarv
