#pragma once
// Name pools: the string-table positions of every string whose identifier
// holds a pattern, in string-table order. The game keeps two, star names
// ("IDS_STARNAME_") and planet names ("IDS_PLANETNAME_"), built once the
// string table is loaded; galaxy generation takes a copy shuffled with the
// random stream it passes in, so peers with the same stream name their
// galaxy alike. A pool holds positions, not texts: names are looked up when
// shown, in the language then loaded.

#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "galaxy/scenario/GalaxyNamesCallback.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class RandomStream;
class StringSystem;

class NameSystem final : public GalaxyNamesCallback {
public:
    static constexpr int32_t kMaxNames = 512;
    using NameStringIndices = FixedVector<int32_t, kMaxNames>;

    enum Pool : int32_t { kStarNames = 0, kPlanetNames = 1, kPoolCount = 2 };
    static constexpr std::u16string_view kStarNamePattern = u"IDS_STARNAME_";
    static constexpr std::u16string_view kPlanetNamePattern = u"IDS_PLANETNAME_";

    // Appends, in table order, the position of every string whose id holds
    // the pattern anywhere; positions past the pool's 512th are not added.
    static void CollectStringIndices(NameStringIndices& pool, std::u16string_view pattern,
                                     const StringSystem& strings);

    // Fills both pools from the strings (the program's table when none is
    // given); the pools are emptied first.
    void BuildNamePools(const StringSystem& strings);
    void BuildNamePools();
    void Clear();

    // Copies the pool into result and shuffles the copy: each position k in
    // turn swaps with a position drawn from the stream, one draw per entry.
    // An unknown pool gives an empty result.
    NameStringIndices& GetShuffledNames(int32_t pool, NameStringIndices& result, RandomStream& random) const;
    // The same, for galaxy generation.
    std::vector<int32_t> GetShuffledNames(int32_t pool, RandomStream& random) const override;

    FixedArray<NameStringIndices, kPoolCount> pools;
};

} // namespace Tarv
