#pragma once
// The player's ranking records, which the galaxy's ranking pass fills and
// saves once rankings are built; until then nothing is saved and the
// player's checksum adds 0 for them.

#include <cstdint>

namespace Tarv {

class PlayerRanking {
public:
    int32_t ComputeCheckSum() const { return 0; }
};

} // namespace Tarv
