#pragma once
// Random choices of a fixed number of draws from the stream they are given,
// so that every peer drawing from the same simulation stream chooses alike
// (galaxy generation, the randomizer, module placement).

#include "foundation/RandomStream.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace Tarv {

// True when a draw u is at most p; no draw at all when p is 0 or less (p of
// 1 or more still draws).
inline bool RollChance(RandomStream& random, float p)
{
    if (!(p > 0.0f))
        return false;
    return random.NextFloat() <= p;
}

// While k items remain, the item at a random index below k moves to the
// result: k draws, the last with k = 1.
template <class T>
std::vector<T> DrawAndRemoveShuffle(RandomStream& random, std::vector<T> items)
{
    std::vector<T> shuffled;
    shuffled.reserve(items.size());
    while (!items.empty()) {
        const int32_t index = random.RandomIndex(static_cast<int32_t>(items.size()));
        shuffled.push_back(std::move(items[static_cast<size_t>(index)]));
        items.erase(items.begin() + index);
    }
    return shuffled;
}

// The indices 0 to count - 1 in draw-and-remove order.
inline std::vector<int32_t> ShuffledIndices(RandomStream& random, int32_t count)
{
    std::vector<int32_t> indices;
    for (int32_t i = 0; i < count; ++i)
        indices.push_back(i);
    return DrawAndRemoveShuffle(random, std::move(indices));
}

} // namespace Tarv
