// The computer player's record in the player's checksum: what the computer
// playing the player changed in its build planning's and diplomacy's
// records counts; untouched records, and those of a player no computer
// plays, add nothing.
#include "archive/CheckSumFields.h"
#include "foundation/CheckSum.h"
#include "player/PlayerAI.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tarv {
namespace {

uint32_t Sum(const PlayerAI& ai)
{
    return static_cast<uint32_t>(ai.ComputeCheckSum());
}

uint32_t TermChange(float from, float to)
{
    return static_cast<uint32_t>(FloatCheckSum(to)) - static_cast<uint32_t>(FloatCheckSum(from));
}

TEST(PlayerAISum, CountsWhatTheComputerChangedInItsSpendingAndDiplomacy)
{
    PlayerAI ai;
    ai.diplomacy.SetPlayerCount(2);
    const uint32_t untouched = Sum(ai);
    // Nobody's computer plays the player: its records are not counted.
    ai.build.spending[3] = 450.0f;
    ai.diplomacy.SetHappiness(1, 0.5f);
    EXPECT_EQ(Sum(ai), untouched);

    // The computer plays it: the flag adds 1, and each changed float the
    // change of its term (450 credits of frigates, happiness 0.5 toward
    // player 1, each from 0).
    ai.isPlayerAIControlActive = true;
    EXPECT_EQ(Sum(ai), untouched + 1u + TermChange(0.0f, 450.0f) + TermChange(0.0f, 0.5f));
    ai.build.spending[3] = 0.0f;
    ai.diplomacy.SetHappiness(1, 0.0f);
    EXPECT_EQ(Sum(ai), untouched + 1u);
}

} // namespace
} // namespace Tarv
