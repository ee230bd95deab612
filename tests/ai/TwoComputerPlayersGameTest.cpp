// Two computer players on a galaxy generated from "Frontier", left alone
// for 30,000 ticks: both explore and colonise, the checksum trace (every
// 100 ticks, folded, and sampled every 2,500) is pinned, and a save and
// load mid-game in either encoding goes on with the same trace. They plan
// their fights but build no ships until their build planning is built, so
// no fight is asked of them yet.
#include "ai/player/ComputerPlayers.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/orders/IMission.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "player/PlayerStats.h"
#include "support/GalaxyScenario.h"
#include "support/TwoComputerPlayersGame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::TracePoint;
using TestKit::TwoComputerPlayersGame;

// The whole trace folded, and its samples every 2,500 ticks.
constexpr int32_t kSamplePeriod = 2500;

const std::vector<TracePoint>& PinnedSamples()
{
    static const std::vector<TracePoint> samples = {
        {0, 767482977},       {2500, 715201923},    {5000, 1298060397},   {7500, 597456351},
        {10000, -1835022754}, {12500, -217358768},  {15000, 1815479152},  {17500, -2055914303},
        {20000, 2131578562},  {22500, -325542935},  {25000, -1069967409}, {27500, -3439204}};
    return samples;
}
constexpr int32_t kPinnedFold = -1480303864;

struct Played {
    std::vector<TracePoint> samples;
    int32_t fold = 0;
};

Played Summary(const std::vector<TracePoint>& trace)
{
    return {TestKit::SampleTrace(trace, kSamplePeriod), TestKit::FoldTrace(trace)};
}

TEST(TwoComputerPlayers, BothExploreAndColoniseOnAPinnedTrace)
{
    ReportCapture capture;
    TwoComputerPlayersGame game;
    game.Run(TwoComputerPlayersGame::kTicks);
    const Played played = Summary(game.World().Trace());
    EXPECT_EQ(played.samples, PinnedSamples());
    EXPECT_EQ(played.fold, kPinnedFold);
    for (int32_t player = 0; player < 2; ++player) {
        const PlayerFacet& facet = game.World().PlayerAt(player);
        SCOPED_TRACE(player);
        EXPECT_GE(game.ExploredPlanets(player), 1);
        EXPECT_GE(facet.entities.maxOwnedPlanetsCount, 2);
    }
}

TEST(TwoComputerPlayers, ItGoesOnAlikeThroughASaveInEitherEncoding)
{
    TestKit::ForEachSavePoint(TestKit::SavePointsAt({TwoComputerPlayersGame::kSaveTick}),
                              [](const TestKit::SavePoint& save) {
                                  ReportCapture capture;
                                  TwoComputerPlayersGame game;
                                  game.World().RunThroughSaves(TwoComputerPlayersGame::kTicks, {save});
                                  const Played played = Summary(game.World().Trace());
                                  EXPECT_EQ(played.samples, PinnedSamples());
                                  EXPECT_EQ(played.fold, kPinnedFold);
                              });
}

} // namespace
} // namespace Tarv
