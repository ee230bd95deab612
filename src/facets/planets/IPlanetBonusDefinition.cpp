/*
 * Looks up a bonus's figures by type and makes the record's archiving once for every source.
 */
#include "facets/planets/IPlanetBonusDefinition.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IPlanetBonusDefinition)

float IPlanetBonusDefinition::GetFloatBonus(PlanetBonusFloatType type) const
{
    const int32_t index = static_cast<int32_t>(type);
    // The index is signed, so both ends are checked: a negative one would read before the array.
    return index >= 0 && index < kFloatBonusCount ? floatBonuses[index] : 0.0f;
}

int32_t IPlanetBonusDefinition::GetIntBonus(PlanetBonusIntType type) const
{
    const int32_t index = static_cast<int32_t>(type);
    return index >= 0 && index < kIntBonusCount ? intBonuses[index] : 0;
}

} // namespace Tarv
