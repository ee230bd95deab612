#pragma once
// The program's registry values. This build has no registry: a value is
// read from the environment variable "DRAVIX_" followed by the value's name
// in upper case ("Language" comes from DRAVIX_LANGUAGE).

#include <optional>
#include <string>
#include <string_view>

namespace Tarv::Platform {

// The value's text, or nothing when it is not set.
std::optional<std::u16string> ReadRegistryString(std::u16string_view valueName);

} // namespace Tarv::Platform
