#include "foundation/RandomDraws.h"
#include "foundation/RandomStream.h"

#include <array>
#include <gtest/gtest.h>
#include <span>
#include <vector>

namespace Tarv {
namespace {

// Seed 1 draws 0.4160, 0.0920, 0.7564 first (RandomStreamTest's pinned
// sequence). Shuffling A B C D: index 1 of four (0.4160 * 4) takes B, index
// 0 of A C D (0.0920 * 3) takes A, index 1 of C D (0.7564 * 2) takes D,
// and the fourth draw, of one, takes C.
constexpr std::array kShuffledBySeedOne = {'B', 'A', 'D', 'C'};

// The draws after the shuffle's four are those of the stream's fifth on.
void ExpectFourDrawsTaken(RandomStream& stream)
{
    RandomStream fresh(1);
    for (int32_t i = 0; i < 4; ++i)
        fresh.NextFloat();
    EXPECT_EQ(stream.NextFloat(), fresh.NextFloat());
}

TEST(RandomDraws, ShuffleInPlaceDrawsAndRemovesInTurn)
{
    RandomStream stream(1);
    std::array items = {'A', 'B', 'C', 'D'};
    DrawAndRemoveShuffleInPlace(stream, std::span<char>(items));
    EXPECT_EQ(items, kShuffledBySeedOne);
    ExpectFourDrawsTaken(stream);
}

TEST(RandomDraws, ShuffledCopyDrawsAsTheShuffleInPlace)
{
    RandomStream stream(1);
    const std::vector<char> shuffled = DrawAndRemoveShuffle(stream, std::vector<char>{'A', 'B', 'C', 'D'});
    EXPECT_EQ(shuffled, std::vector<char>(kShuffledBySeedOne.begin(), kShuffledBySeedOne.end()));
    ExpectFourDrawsTaken(stream);
}

TEST(RandomDraws, NothingToShuffleDrawsNothing)
{
    RandomStream stream(1);
    std::span<char> none;
    DrawAndRemoveShuffleInPlace(stream, none);
    RandomStream fresh(1);
    EXPECT_EQ(stream.NextFloat(), fresh.NextFloat());
}

} // namespace
} // namespace Tarv
