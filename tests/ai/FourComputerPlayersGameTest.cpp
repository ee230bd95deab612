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
        {0, 2107736608}, {1000, -567589045}, {2000, 1423226856}, {3000, -1335461927},
        {4000, -1318596472}, {5000, -929001442}, {6000, 430051067}, {7000, -1846795507},
        {8000, -626701623}, {9000, -1926471599}, {10000, 1931206581}, {11000, 2112083891},
        {12000, 186491063}, {13000, 303424773}, {14000, 1305100551}, {15000, 796878541},
        {16000, 2131684570}, {17000, -1277946612}, {18000, 1497714015}, {19000, -627624001},
        {20000, -1114041346}, {21000, -385774208}, {22000, 1193559729}, {23000, -1001369708},
        {24000, 420585262}, {25000, -2047153817}, {26000, -453036119}, {27000, 1873993544},
        {28000, 899115062}, {29000, 583867806}};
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
    // Siege frigates take planets within the hour, but all four players
    // are left at its end.
    static const PinnedGame game = {360000,
                                    4,
                                    -17367208,
                                    {{0, 2107736608},
                                     {30000, -480095867},
                                     {60000, 1028228627},
                                     {90000, 1472624343},
                                     {120000, 35372225},
                                     {150000, -561226466},
                                     {180000, -2025488651},
                                     {210000, -1579687188},
                                     {240000, -1235374371},
                                     {270000, 70214154},
                                     {300000, 1099560532},
                                     {330000, 998008078}}};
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
