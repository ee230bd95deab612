#pragma once
// This program's build stamp, which a joining client compares with its
// host's: the version text, the program file's size, the sizes of the
// base data's mesh folder, the definitions' and the gameplay constants'
// load checksums, and the enabled mods' checksum. The mod name stays
// empty.

#include "player/setup/HostExeInfo.h"

namespace Tarv {

// Computed from what is loaded now; the game takes it once at start-up.
ExeStats ComputeLocalExeStats();

} // namespace Tarv
