#pragma once
// Labels of entries kept once per index ("Page:0", "Page:1", ...).

#include "archive/EnumNameField.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

// The prefix followed by the index in decimal.
EnumNameText IndexedLabel(std::u16string_view prefix, int32_t index);

} // namespace Tarv
