// Four computer players (three races and one the lobby draws) on a galaxy
// generated from "Frontier", left alone with a scout and a colony frigate
// each and every planner buying: they explore, colonise and spend (within
// the hour none destroys what another owns yet).
// The first 30,000 ticks are pinned in every build, and go on alike
// through a save in either encoding; the whole game, to its end or one
// game hour, is pinned where the library is fast (the sanitizer build
// skips it). The test prints what each player spent per build type and
// the treaties in force at the end, for the README.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/AllianceType.h"
#include "player/PlayerFacet.h"
#include "player/PlayerBuildAI.h"
#include "support/ComputerPlayersGame.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::FourComputerPlayersGame;
using TestKit::ReportCapture;
using TestKit::TracePoint;

constexpr int32_t kFourPlayerSamplePeriod = 1000;
constexpr int32_t kPrefixTicks = 30000;
constexpr int32_t kPrefixSaveTick = 15000;

const std::vector<TracePoint>& PinnedPrefix()
{
    static const std::vector<TracePoint> samples = {
        {0, -1378544836}, {1000, -1535184680}, {2000, -568408183}, {3000, 790143074},
        {4000, 297077496}, {5000, -1724869328}, {6000, 1739989406}, {7000, 5785012},
        {8000, 1154646388}, {9000, 747342081}, {10000, -1343081172}, {11000, -1225944941},
        {12000, 22102127}, {13000, -537174486}, {14000, 2082445754}, {15000, 747004002},
        {16000, -1630736466}, {17000, 1345169340}, {18000, 1366319372}, {19000, -1480014176},
        {20000, -737540775}, {21000, -2053903122}, {22000, 1676546979}, {23000, 1172811837},
        {24000, 26337306}, {25000, -32698231}, {26000, 214955342}, {27000, 1930588144},
        {28000, -559456831}, {29000, -182656201}};
    return samples;
}

struct PinnedGame {
    int32_t endTick;
    int32_t playersLeft;
    int32_t fold;
    std::vector<TracePoint> samples;
};

const PinnedGame& PinnedWholeGame()
{
    // Nobody is beaten within the hour: the game runs its full length.
    static const PinnedGame game = {360000,
                                    4,
                                    724546755,
                                    {{0, -1378544836},
                                     {30000, -1196305216},
                                     {60000, 1477801033},
                                     {90000, 1315263653},
                                     {120000, 783478585},
                                     {150000, 1694753765},
                                     {180000, 1754930932},
                                     {210000, -1490663034},
                                     {240000, -1547346764},
                                     {270000, 2146905412},
                                     {300000, 539395687},
                                     {330000, -900627005}}};
    return game;
}

std::vector<TracePoint> FourPlayerSamples(const FourComputerPlayersGame& game, int32_t period)
{
    return TestKit::SampleTrace(const_cast<FourComputerPlayersGame&>(game).World().Trace(), period);
}

void PrintFourPlayerSpending(FourComputerPlayersGame& game)
{
    for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot) {
        const PlayerFacet& player = game.World().PlayerAt(slot);
        const std::u16string_view race = player.Self().definition->name.View();
        std::string line = "player " + std::to_string(slot) + " " + std::string(race.begin(), race.end());
        for (int32_t type = 0; type < PlayerBuildAI::kSpendingTypeCount; ++type) {
            const std::u16string_view name = EnumName(static_cast<AISpendingType>(type));
            line += " " + std::string(name.begin(), name.end()) + " " +
                    std::to_string(static_cast<int64_t>(player.ai.build.spending[type]));
        }
        int32_t treaties = 0;
        for (int32_t other = 0; other < FourComputerPlayersGame::kPlayerCount; ++other)
            for (int32_t kind = 0; kind < kAllianceTypeCount; ++kind)
                treaties += other != slot && player.HasMutualAlliance(other, static_cast<AllianceType>(kind), false);
        line += " treaties-in-force " + std::to_string(treaties);
        std::printf("%s\n", line.c_str());
    }
}

TEST(FourComputerPlayers, TheirFirstMinutesAreOnAPinnedTrace)
{
    ReportCapture capture;
    FourComputerPlayersGame game;
    game.Run(kPrefixTicks);
    EXPECT_EQ(FourPlayerSamples(game, kFourPlayerSamplePeriod), PinnedPrefix());
    PrintFourPlayerSpending(game);
    // Each has spent: by then every player has bought research or ships.
    for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot) {
        float spent = 0.0f;
        for (float credits : game.World().PlayerAt(slot).ai.build.spending)
            spent += credits;
        EXPECT_GT(spent, 0.0f) << slot;
    }
}

TEST(FourComputerPlayers, TheirFirstMinutesGoOnAlikeThroughASave)
{
    // One game, reloaded at the save tick in each encoding in turn.
    ReportCapture capture;
    FourComputerPlayersGame game;
    game.World().RunThroughSaves(kPrefixTicks, TestKit::SavePointsAt({kPrefixSaveTick}));
    EXPECT_EQ(FourPlayerSamples(game, kFourPlayerSamplePeriod), PinnedPrefix());
}

TEST(FourComputerPlayers, TheWholeGameEndsOnAPinnedTick)
{
#ifdef DRAVIX_SANITIZED_BUILD
    // DRAVIX_WHOLE_AI_GAME=1 plays it here too, for a few minutes.
    const char* forced = std::getenv("DRAVIX_WHOLE_AI_GAME");
    if (!forced || std::string(forced) != "1")
        GTEST_SKIP() << "the whole game runs against the optimised library";
#endif
    ReportCapture capture;
    FourComputerPlayersGame game;
    const int32_t endTick = game.RunToEnd(FourComputerPlayersGame::kMaxTicks, kFourPlayerSamplePeriod);
    const std::vector<TracePoint> samples = FourPlayerSamples(game, kFourPlayerSamplePeriod);
    std::printf("end tick %d, players left %d, fold %d\n", endTick, game.PlayersInGame(), TestKit::FoldTrace(samples));
    PrintFourPlayerSpending(game);
    // Printed for the README: no player yet destroys what another owns
    // within the hour.
    int32_t kills = 0;
    for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot)
        for (int32_t killed : game.World().PlayerAt(slot).stats.playerEntityCounts.killed)
            kills += killed;
    std::printf("entities destroyed by the players %d\n", kills);
    const PinnedGame& pinned = PinnedWholeGame();
    EXPECT_EQ(endTick, pinned.endTick);
    EXPECT_EQ(game.PlayersInGame(), pinned.playersLeft);
    EXPECT_EQ(TestKit::FoldTrace(samples), pinned.fold);
    EXPECT_EQ(TestKit::SampleTrace(samples, 30000), pinned.samples);
}

} // namespace
} // namespace Tarv
