#pragma once
// How the star-base upgrade information card shows a float property of a
// stage: its display text and its number style (0 whole number rounded
// down, 2 no decimals, 3 one decimal, 5 a percentage of the value).
// Properties 0 and 17 to 22 are never shown, so they have no text and the
// plain style.

#include "entity/model/DefinitionEnums.h"

#include <cstdint>

namespace Tarv {

// Null for a property that is never shown.
const char16_t* GetStarBaseUpgradePropertyStringID(StarBaseUpgradePropertyType property);
int32_t GetStarBaseUpgradePropertyNumberStyle(StarBaseUpgradePropertyType property);

} // namespace Tarv
