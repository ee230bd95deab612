/*
 * Gives the string id and number style of the upgrade properties from WeaponDamage to Population;
 * others get null and 0.
 */
#include "facets/production/StarBaseUpgradeProperty.h"

#include "files/StringIdTable.h"

#include <array>

namespace Tarv {

namespace {

constexpr int32_t kFirstShown = static_cast<int32_t>(StarBaseUpgradePropertyType::WeaponDamage);
constexpr int32_t kLastShown = static_cast<int32_t>(StarBaseUpgradePropertyType::Population);

bool IsShown(StarBaseUpgradePropertyType property)
{
    const int32_t value = static_cast<int32_t>(property);
    return value >= kFirstShown && value <= kLastShown;
}

} // namespace

const char16_t* GetStarBaseUpgradePropertyStringID(StarBaseUpgradePropertyType property)
{
    // Built once, on the first call, and kept, so later calls only look up.
    static const StringIdTable ids(u"IDS_STARBASEUPGRADEPROPERTYTYPE_", EnumNamesOf<StarBaseUpgradePropertyType>());
    return IsShown(property) ? ids.Get(static_cast<int32_t>(property)) : nullptr;
}

int32_t GetStarBaseUpgradePropertyNumberStyle(StarBaseUpgradePropertyType property)
{
    // From WeaponDamage to Population.
    static constexpr std::array<int32_t, kLastShown - kFirstShown + 1> kStyles = {5, 2, 3, 2, 3, 5, 3, 0,
                                                                                 5, 3, 3, 3, 5, 2, 3, 2};
    // WeaponDamage is entry 0 and gives 5. The array takes its size from the two bounds, so a
    // property added between them without a style would silently shift or zero the later entries.
    return IsShown(property) ? kStyles[static_cast<size_t>(static_cast<int32_t>(property) - kFirstShown)] : 0;
}

} // namespace Tarv
