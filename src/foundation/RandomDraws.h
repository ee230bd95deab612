#pragma once
// Random choices of a fixed number of draws from the stream they are given,
// so that every peer drawing from the same simulation stream chooses alike
// (galaxy generation, the randomizer, module placement).

#include "foundation/RandomStream.h"

#include <algorithm>
#include <cstdint>
#include <span>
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
// result: k draws, the last with k = 1. In place: the items drawn stand
// first, those left keep their order behind them, so nothing is allocated.
template <class T>
void DrawAndRemoveShuffleInPlace(RandomStream& random, std::span<T> items)
{
    const auto count = static_cast<int32_t>(items.size());
    for (int32_t drawn = 0; drawn < count; ++drawn) {
        const auto first = items.begin() + drawn;
        const auto chosen = first + random.RandomIndex(count - drawn);
        std::rotate(first, chosen, chosen + 1);
    }
}

template <class T>
std::vector<T> DrawAndRemoveShuffle(RandomStream& random, std::vector<T> items)
{
    DrawAndRemoveShuffleInPlace(random, std::span<T>(items));
    return items;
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
