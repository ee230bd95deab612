#pragma once
// The name pools galaxy generation names stars and planets from: the game
// keeps them (built from the string table) and publishes them here, so the
// galaxy reaches them without depending on the game. Without pools, stars
// and planets without a scenario name stay unnamed.

#include <cstdint>
#include <vector>

namespace Tarv {

class RandomStream;

class GalaxyNamesCallback {
public:
    static constexpr int32_t kStarNames = 0;
    static constexpr int32_t kPlanetNames = 1;

    // The string-table positions of the pool's names, copied and shuffled
    // with the stream (one swap a name).
    virtual std::vector<int32_t> GetShuffledNames(int32_t pool, RandomStream& random) const = 0;

protected:
    ~GalaxyNamesCallback() = default;
};

// Installs the pools and returns the previous ones (null: none).
const GalaxyNamesCallback* SetGalaxyNamesCallback(const GalaxyNamesCallback* names);
const GalaxyNamesCallback* GetGalaxyNamesCallback();

} // namespace Tarv
