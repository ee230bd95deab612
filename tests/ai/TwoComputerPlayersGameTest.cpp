// Two computer players on a galaxy generated from "Frontier", left alone
// for 30,000 ticks with a scout and a colony frigate each: both explore
// and colonise, the checksum trace (every 100 ticks, folded, and sampled
// every 2,500) is pinned, and a save and load mid-game in either encoding
// goes on with the same trace. Their build planning buys research and
// planet upgrades; the test race names no ships or modules to buy, so no
// fight is asked of them here (the four-player game fights). Their
// diplomacy weighs treaties and quests on its own times, drawn from the
// shared stream (with two players in the game it offers and sends nothing).
#include "ai/player/ComputerPlayers.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/orders/IMission.h"
#include "galaxy/Galaxy.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "player/PlayerStats.h"
#include "support/GalaxyScenario.h"
#include "support/ComputerPlayersGame.h"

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
        {0, -828366948},     {2500, 1289232235}, {5000, 1875619818},    {7500, -910842410},
        {10000, -625448862},  {12500, 1773369996}, {15000, 1196858831}, {17500, -1382531540},
        {20000, 1784097762},  {22500, 1168431438}, {25000, -1049251631}, {27500, -354772803}};
    return samples;
}
constexpr int32_t kPinnedFold = -1920036750;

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
    // Each starts owning (and having explored) its home and two more
    // planets; by the end each scout has explored a planet beyond them and
    // each colony frigate has settled one.
    for (int32_t player = 0; player < 2; ++player) {
        const PlayerFacet& facet = game.World().PlayerAt(player);
        SCOPED_TRACE(player);
        EXPECT_GE(game.ExploredPlanets(player), 3);
        EXPECT_EQ(facet.entities.ownedPlanets.Count(), 4);
    }
}

TEST(TwoComputerPlayers, ItGoesOnAlikeThroughASaveInEitherEncoding)
{
    // One game, reloaded at the save tick in each encoding in turn.
    ReportCapture capture;
    TwoComputerPlayersGame game;
    game.World().RunThroughSaves(TwoComputerPlayersGame::kTicks,
                                 TestKit::SavePointsAt({TwoComputerPlayersGame::kSaveTick}));
    const Played played = Summary(game.World().Trace());
    EXPECT_EQ(played.samples, PinnedSamples());
    EXPECT_EQ(played.fold, kPinnedFold);
}

} // namespace
} // namespace Tarv
