#pragma once
// The render layer's shader effects by number: every drawing part names
// its effect by this number, and particle files store it as the effect's
// file name.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

inline constexpr int32_t kPipelineEffectCount = 34;

// The file names in number order, 0 to 33.
EnumNames PipelineEffectFileNames();
// The file name of an effect number, "Invalid" for -1 and null for any
// other number.
const char16_t* GetPipelineEffectFileName(int32_t number);

} // namespace Tarv
