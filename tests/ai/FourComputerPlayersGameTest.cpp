// Four computer players (three races and one the lobby draws) on a galaxy
// generated from "Frontier", left alone with a scout and a colony frigate
// each and every planner buying: they explore, colonise, spend and fight
// (within the hour siege frigates bomb planets out of their owners' hands
// and one player out of the game).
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
#include "player/PlayerEntities.h"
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
        {0, -1378544836}, {1000, 1041679603}, {2000, -970013100}, {3000, 1959743471},
        {4000, -1278940802}, {5000, -764598366}, {6000, 2136744387}, {7000, -228108832},
        {8000, -1125755926}, {9000, -411993907}, {10000, 1870964176}, {11000, 1509945905},
        {12000, -1234556184}, {13000, 615551239}, {14000, 677707865}, {15000, 1645022240},
        {16000, 1762584046}, {17000, 1113207329}, {18000, 555139320}, {19000, 1932181261},
        {20000, 925688017}, {21000, -75143067}, {22000, 1572377612}, {23000, 2130604461},
        {24000, 491769800}, {25000, -379441899}, {26000, -1388496443}, {27000, -1007375937},
        {28000, 1868419771}, {29000, 1037116}};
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
    // One player is bombed out within the hour; three are left at its end.
    static const PinnedGame game = {360000,
                                    3,
                                    -867238970,
                                    {{0, -1378544836},
                                     {30000, 257302160},
                                     {60000, 1338495771},
                                     {90000, 1865263737},
                                     {120000, -1072004820},
                                     {150000, -423812539},
                                     {180000, 1410827817},
                                     {210000, -1099851873},
                                     {240000, -940099199},
                                     {270000, 1057893401},
                                     {300000, 452348409},
                                     {330000, -871480535}}};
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
        line += " treaties-in-force " + std::to_string(treaties) + " planets " +
                std::to_string(player.entities.ownedPlanets.Count()) + " of-at-most " +
                std::to_string(player.entities.maxOwnedPlanetsCount);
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
    // Printed for the README: the siege frigates take planets from their
    // owners without destroying a ship or a module.
    int32_t kills = 0;
    for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot)
        for (int32_t killed : game.World().PlayerAt(slot).stats.playerEntityCounts.killed)
            kills += killed;
    std::printf("entities destroyed by the players %d\n", kills);
    // They fight: some player ends the hour with fewer planets than it once
    // held, the others' siege frigates having bombed them out of its hands.
    bool lostPlanets = false;
    for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot) {
        const PlayerEntities& entities = game.World().PlayerAt(slot).entities;
        lostPlanets = lostPlanets || entities.ownedPlanets.Count() < entities.maxOwnedPlanetsCount;
    }
    EXPECT_TRUE(lostPlanets);
    const PinnedGame& pinned = PinnedWholeGame();
    EXPECT_EQ(endTick, pinned.endTick);
    EXPECT_EQ(game.PlayersInGame(), pinned.playersLeft);
    EXPECT_EQ(TestKit::FoldTrace(samples), pinned.fold);
    EXPECT_EQ(TestKit::SampleTrace(samples, 30000), pinned.samples);
}

} // namespace
} // namespace Tarv
