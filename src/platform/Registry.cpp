/*
 * Builds an environment variable's name for ReadRegistryString. Only ASCII a to z are raised, so
 * other UTF-8 bytes pass unchanged; a variable set to nothing yields empty text, not nullopt.
 */
#include "platform/Registry.h"

#include "foundation/text/Utf.h"

#include <cstdlib>

namespace Tarv::Platform {

std::optional<std::u16string> ReadRegistryString(std::u16string_view valueName)
{
    std::string variable = "DRAVIX_";
    for (const char c : ToUtf8(valueName))
        variable += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    const char* value = std::getenv(variable.c_str());
    if (!value)
        return std::nullopt;
    return FromUtf8(value);
}

} // namespace Tarv::Platform
