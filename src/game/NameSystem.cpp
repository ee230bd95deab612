/*
 * Scans the string table once for each pool and hands out shuffled copies of the positions found.
 * Shuffling works on the copy, so the pools keep table order until they are built again or
 * cleared.
 */
#include "game/NameSystem.h"

#include "files/StringSystem.h"
#include "foundation/RandomStream.h"

#include <utility>

namespace Tarv {

void NameSystem::CollectStringIndices(NameStringIndices& pool, std::u16string_view pattern,
                                      const StringSystem& strings)
{
    for (int32_t index = 0; index < strings.Count() && !pool.IsFull(); ++index) {
        if (strings.GetStringInfo(index)->id.View().find(pattern) != std::u16string_view::npos)
            pool.PushBack(index);
    }
}

void NameSystem::BuildNamePools(const StringSystem& strings)
{
    Clear();
    CollectStringIndices(pools[kStarNames], kStarNamePattern, strings);
    CollectStringIndices(pools[kPlanetNames], kPlanetNamePattern, strings);
}

void NameSystem::BuildNamePools()
{
    BuildNamePools(GetStringSystem());
}

void NameSystem::Clear()
{
    for (NameStringIndices& pool : pools)
        pool.Clear();
}

NameSystem::NameStringIndices& NameSystem::GetShuffledNames(int32_t pool, NameStringIndices& result,
                                                            RandomStream& random) const
{
    result.Clear();
    // The pool comes as a plain number, so -1 or 2 ends here, before a draw is taken from the
    // stream.
    if (pool < 0 || pool >= kPoolCount)
        return result;
    result = pools[pool];
    const int32_t count = result.Count();
    // The partner is drawn from the whole pool, not just from the entries after k; another range
    // would give another order for the same stream.
    for (int32_t k = 0; k < count; ++k)
        std::swap(result[k], result[random.RandomIndex(count)]);
    return result;
}

std::vector<int32_t> NameSystem::GetShuffledNames(int32_t pool, RandomStream& random) const
{
    NameStringIndices shuffled;
    GetShuffledNames(pool, shuffled, random);
    return std::vector<int32_t>(shuffled.begin(), shuffled.end());
}

} // namespace Tarv
