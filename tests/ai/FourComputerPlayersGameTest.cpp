// Four computer players (three races and one the lobby draws) on a galaxy
// generated from "Frontier", left alone with a scout and a colony frigate
// each and every planner buying: they explore, colonise, spend and fight
// (within the hour their fleets destroy each other's ships and modules,
// and siege frigates bomb planets out of their owners' hands).
// The first 30,000 ticks are pinned in every build, and the first 20,000
// go on alike through a save at 15,000 in either encoding; the whole game,
// to its end or one game hour, is pinned where the library is fast (the
// sanitizer build skips it). The test prints what each player spent per build type and
// the treaties in force at the end, for the README.
#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/AllianceType.h"
#include "player/PlayerFacet.h"
#include "player/PlayerBuildAI.h"
#include "player/PlayerEntities.h"
#include "player/PlayerStats.h"
#include "support/ComputerPlayersGame.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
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
// The run through the save goes on 5,000 ticks past it, five pinned samples
// (fifty checksums of the whole galaxy), where something a save lost would
// show; the straight run pins the rest of the prefix.
constexpr int32_t kSavedRunTicks = 20000;

const std::vector<TracePoint>& PinnedPrefix()
{
    static const std::vector<TracePoint> samples = {
        {0, 2107736610}, {1000, -711064037}, {2000, -2017651597}, {3000, -879376249},
        {4000, -154880435}, {5000, -874523433}, {6000, 174934826}, {7000, -1943624633},
        {8000, 117548239}, {9000, 652177667}, {10000, -1626998457}, {11000, 956446837},
        {12000, -1610273128}, {13000, -1871747170}, {14000, 377284604}, {15000, 780413116},
        {16000, 2064952722}, {17000, 1362569099}, {18000, -1635208150}, {19000, 475536592},
        {20000, -65243243}, {21000, 331048725}, {22000, 1972019531}, {23000, 2089191388},
        {24000, -842958786}, {25000, 1626888388}, {26000, 1705381067}, {27000, 1072048478},
        {28000, 1737184461}, {29000, 632466231}};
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
    // Siege frigates take planets and fleets destroy ships within the hour,
    // but all four players are left at its end.
    static const PinnedGame game = {360000,
                                    4,
                                    -1442959308,
                                    {{0, 2107736610},
                                     {30000, -927557371},
                                     {60000, -1593948787},
                                     {90000, 549200905},
                                     {120000, 40853026},
                                     {150000, -413732},
                                     {180000, 291473613},
                                     {210000, -55564458},
                                     {240000, -1970228095},
                                     {270000, -1240169742},
                                     {300000, 1702084868},
                                     {330000, 341421557}}};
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

// The first minutes straight through and through a save, which share their
// first kPrefixSaveTick ticks: played once a process, whichever test asks
// first. The straight run is saved in text at the save tick (a save changes
// nothing of the galaxy, or the straight run would leave its pin), and a
// fresh game goes on from that save through the binary encoding.
struct FirstMinutes {
    std::vector<TracePoint> straight;
    float spent[FourComputerPlayersGame::kPlayerCount] = {};
    std::vector<TracePoint> throughSave;
};

const FirstMinutes& PlayedFirstMinutes()
{
    static const FirstMinutes played = [] {
        FirstMinutes minutes;
        minutes.throughSave = TestKit::PlayAndResumeThroughSaves<FourComputerPlayersGame>(
            kSavedRunTicks, [&](FourComputerPlayersGame& game, const std::function<void()>& save) {
                game.Run(kPrefixSaveTick);
                save();
                game.Run(kPrefixTicks - kPrefixSaveTick);
                minutes.straight = game.World().Trace();
                PrintFourPlayerSpending(game);
                for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot) {
                    for (float credits : game.World().PlayerAt(slot).ai.build.spending)
                        minutes.spent[slot] += credits;
                }
            });
        return minutes;
    }();
    return played;
}

TEST(FourComputerPlayers, TheirFirstMinutesAreOnAPinnedTrace)
{
    const FirstMinutes& played = PlayedFirstMinutes();
    EXPECT_EQ(TestKit::SampleTrace(played.straight, kFourPlayerSamplePeriod), PinnedPrefix());
    // Each has spent: by then every player has bought research or ships.
    for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot)
        EXPECT_GT(played.spent[slot], 0.0f) << slot;
}

TEST(FourComputerPlayers, TheirFirstMinutesGoOnAlikeThroughASave)
{
    // Reloaded at the save tick in each encoding in turn.
    EXPECT_EQ(TestKit::SampleTrace(PlayedFirstMinutes().throughSave, kFourPlayerSamplePeriod),
              TestKit::TraceBetween(PinnedPrefix(), 0, kSavedRunTicks));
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
    // Printed for the README: the ships and modules the players destroyed.
    int32_t ships = 0;
    int32_t modules = 0;
    for (int32_t slot = 0; slot < FourComputerPlayersGame::kPlayerCount; ++slot) {
        const PlayerEntityCounts::Counts& killed = game.World().PlayerAt(slot).stats.playerEntityCounts.killed;
        ships += killed[static_cast<int32_t>(StatCountType::AllFrigates)] +
                 killed[static_cast<int32_t>(StatCountType::AllCapitalShips)];
        modules += killed[static_cast<int32_t>(StatCountType::AllModules)];
    }
    std::printf("ships destroyed by the players %d, modules %d\n", ships, modules);
    // They fight: their fleets destroy ships, and some player ends the hour
    // with fewer planets than it once held, the others' siege frigates
    // having bombed them out of its hands.
    EXPECT_GT(ships, 0);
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
