/*
 * Makes the archive code of both damage records and finds a weapon class's text identifier in a
 * table built once.
 */
#include "facets/combat/DamageInfo.h"

#include "files/StringIdTable.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(DamageInfoEnums)
TARV_ARCHIVED_RECORD_MADE_HERE(DamageInfo)

const char16_t* GetWeaponClassStringID(WeaponClassType weaponClass)
{
    static const StringIdTable ids(u"IDS_WEAPONCLASSTYPE_", EnumNamesOf<WeaponClassType>());
    return ids.Get(static_cast<int32_t>(weaponClass));
}

} // namespace Tarv
