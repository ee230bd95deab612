#pragma once
// Texts a scenario shows (browse names and descriptions, the in-game names
// of stars, planets and players) may be string IDs: a text that begins
// with "IDS" is looked up in the string table.

#include "foundation/text/FixedString.h"

#include <string_view>

namespace Tarv {

FixedString<256> GalaxyScenarioText(std::u16string_view text);

} // namespace Tarv
