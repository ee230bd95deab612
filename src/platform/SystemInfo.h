#pragma once
// Facts about the user's desktop that settings take their defaults from.
// This build runs without a desktop session, so each answers the usual
// value.

#include <cstdint>

namespace Tarv::Platform {

// Whether the user has swapped the primary and secondary mouse buttons.
bool AreMouseButtonsSwapped();

// The size in bytes of this program's file; 0 when it cannot be told.
uint64_t ProgramFileSize();

} // namespace Tarv::Platform
