/*
 * Resolves a text that starts with upper-case "IDS" through the string table and copies any other
 * unchanged.
 */
#include "galaxy/scenario/GalaxyScenarioText.h"

#include "files/StringSystem.h"

namespace Tarv {

FixedString<256> GalaxyScenarioText(std::u16string_view text)
{
    if (!text.starts_with(u"IDS"))
        return FixedString<256>(text);
    return FixedString<256>(GetStringSystem().GetString(text));
}

} // namespace Tarv
