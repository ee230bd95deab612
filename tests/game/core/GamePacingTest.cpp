// How many ticks a frame runs: game speed without a server, the client's
// budget from its allowance, pause (local, single steps, and the
// multiplayer pause that stops every peer), the server's scheduling delay,
// and the lag check that holds every peer at its allowance while a client
// stops reporting. All on the test's wall clock.
#include "facets/DebugBuildSwitches.h"
#include "facets/DebugOverrideSwitches.h"
#include "files/Settings.h"
#include "game/commands/SessionCommands.h"
#include "game/core/Game.h"
#include "media/mesh/MeshSystem.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/LockstepPeers.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::LockstepPeers;
using TestKit::ReportCapture;
using TestKit::ScopedSetting;

class Screens final : public GameScreensCallback {
public:
    void OpenStallNotice() override { events.push_back("open"); }
    void CloseStallNotice() override { events.push_back("close"); }
    void AddSystemMessage(std::u16string_view text) override { messages.push_back(TestKit::Narrow(text)); }
    std::vector<std::string> events;
    std::vector<std::string> messages;
};

// A game alone on "Duel".
class LocalGame : public testing::Test {
protected:
    void SetUp() override
    {
        scenario.LoadGalaxyGeneration();
        game.Init(false);
        game.SetScreens(&screens);
        StartGameCommand start(GalaxyScenario::SetupOfFile(u"Duel"), GalaxyScenario::LobbySetup(TestKit::DuelLobby()),
                               7);
        game.Send(start);
        ASSERT_TRUE(game.isGameRunning);
    }
    void TearDown() override { game.Shutdown(); }
    // The ticks the frame ran.
    int32_t Frame()
    {
        const int32_t before = game.gameTimeTick;
        game.Update();
        return game.gameTimeTick - before;
    }

    ReportCapture reports;
    TestKit::FakeTicks wallClock;
    GalaxyScenario scenario{GalaxyScenario::ScenarioDataFolders(), 7};
    Screens screens;
    Game game;
};

// Whatever the debug menu was left at, a game starts with slot limits and
// damage on; the other switches stay as they were.
TEST_F(LocalGame, StartingAGameSwitchesOffNoSlotRestrictionsAndDamageDisabled)
{
    GetDebugBuildSwitches() = {true, true};
    GetDebugOverrideSwitches() = {true, true, false};
    StartGameCommand start(GalaxyScenario::SetupOfFile(u"Duel"), GalaxyScenario::LobbySetup(TestKit::DuelLobby()), 7);
    game.Send(start);
    EXPECT_FALSE(GetDebugBuildSwitches().noSlotRestrictions);
    EXPECT_FALSE(GetDebugOverrideSwitches().damageDisabled);
    EXPECT_TRUE(GetDebugBuildSwitches().instantBuildTimes);
    EXPECT_TRUE(GetDebugOverrideSwitches().weaponsDisabled);
    GetDebugBuildSwitches() = {};
    GetDebugOverrideSwitches() = {};
}

// The definitions only list the meshes their prototypes name; the game's
// start reads them, before its first tick.
TEST_F(LocalGame, StartingAGameReadsEveryListedMesh)
{
    const MeshSystem& meshes = GetMeshSystem();
    ASSERT_GT(meshes.MeshCount(), 0);
    for (int32_t i = 0; i < meshes.MeshCount(); ++i)
        EXPECT_TRUE(meshes.MeshAt(i)->data.loaded) << TestKit::Narrow(meshes.MeshAt(i)->data.fileName.View());
}

TEST_F(LocalGame, AFrameRunsAsManyTicksAsTheGameSpeed)
{
    for (const int32_t speed : {1, 2, 4, 6, 8}) {
        game.gameSpeed = speed;
        EXPECT_EQ(Frame(), speed);
    }
}

TEST_F(LocalGame, GameSpeedStepsThroughItsTable)
{
    struct Case {
        int32_t from;
        bool up;
        int32_t to;
    };
    // Clamped at both ends; a speed not in the table stays.
    const Case cases[] = {{1, true, 2}, {2, true, 4}, {4, true, 6}, {6, true, 8}, {8, true, 8},
                          {8, false, 6}, {4, false, 2}, {1, false, 1}, {3, true, 3}};
    for (const Case& step : cases) {
        game.gameSpeed = step.from;
        game.StepGameSpeed(step.up);
        EXPECT_EQ(game.gameSpeed, step.to) << step.from << (step.up ? " up" : " down");
    }
}

TEST_F(LocalGame, PausedItRunsOnlyItsSingleSteps)
{
    game.ChangeLocalPause(true, true);
    EXPECT_EQ(Frame(), 0);
    game.singleStepCount = 1;
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 0);
    game.ChangeLocalPause(false, true);
    // Lowered below 0 it stays 0: one pause is enough again.
    game.ChangeLocalPause(false, false);
    EXPECT_EQ(game.localPauseCount, 0);
    EXPECT_EQ(Frame(), 1);
    game.ChangeLocalPause(true, false);
    EXPECT_EQ(Frame(), 0);
}

// A simulation command sent while the clock stands at T, before the
// frame's tick: tick T runs, then it is scheduled for (T + 1) + 0 + 1.
TEST_F(LocalGame, ACommandSentAloneRunsTwoTicksLater)
{
    for (int32_t i = 0; i < 10; ++i)
        Frame();
    InGameChatMessageCommand chat;
    game.Send(chat);
    Frame();
    ASSERT_EQ(game.Commands().clumps.size(), 1u);
    EXPECT_EQ(game.Commands().clumps[0].executeTick, 12);
}

// A grant carrying one order, as it arrives.
void Grant(Game& game, bool withOrder)
{
    Game::Scope scope(game);
    UpdateSimulationCommand update;
    if (withOrder)
        update.simulationCommands.Append(std::make_unique<InGameChatMessageCommand>());
    update.Execute(&game.GetGalaxy());
}

// Each grant adds 5 ticks; its commands run on the tick after all the
// ticks granted before it: two before tick t with allowance a run at
// t + a + 1 and t + a + 6. An empty one only grants.
TEST_F(LocalGame, GrantsScheduleTheirCommandsPastTheTicksGrantedBefore)
{
    for (int32_t i = 0; i < 10; ++i)
        Frame();
    game.Pacing().ticksAvailable = 3;
    Grant(game, true);
    Grant(game, false);
    Grant(game, true);
    EXPECT_EQ(game.Pacing().ticksAvailable, 18);
    EXPECT_EQ(game.Pacing().ticksGranted, 15);
    ASSERT_EQ(game.Commands().clumps.size(), 2u);
    EXPECT_EQ(game.Commands().clumps[0].executeTick, 10 + 3 + 1);
    EXPECT_EQ(game.Commands().clumps[1].executeTick, 10 + 3 + 11);
    // The first waits for its tick (ticks 10 to 13 run first), and the
    // second for the first.
    for (int32_t i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(game.Commands().nextClumpIndex, 0);
    Frame();
    EXPECT_EQ(game.Commands().nextClumpIndex, 1);
}

TEST(ClientTickBudget, RunsTwoTicksFarBehindOneWithinAHundredNoneWithout)
{
    Game game;
    struct Case {
        int32_t available;
        int32_t run;
        int32_t logged;
    };
    const Case cases[] = {{101, 2, 2}, {100, 1, 3}, {1, 1, 3}, {0, 0, 1}, {-3, 0, 1}};
    for (const Case& budget : cases) {
        game.Pacing().ticksAvailable = budget.available;
        EXPECT_EQ(game.TakeClientTickBudget(), budget.run) << budget.available;
        EXPECT_EQ(game.Pacing().ticksAvailable, budget.available - budget.run);
        EXPECT_EQ(game.Pacing().frameTickLog.Back(), budget.logged);
    }
}

TEST(ClientTickBudget, TheStallNoticeOpensAfterAHundredStalledFramesOnceAGame)
{
    Game game;
    Screens screens;
    game.SetScreens(&screens);
    for (int32_t frame = 0; frame < 100; ++frame)
        game.TakeClientTickBudget();
    EXPECT_TRUE(screens.events.empty());
    game.TakeClientTickBudget();
    EXPECT_EQ(screens.events, std::vector<std::string>{"open"});
    game.Pacing().ticksAvailable = 1;
    game.TakeClientTickBudget();
    for (int32_t frame = 0; frame < 300; ++frame)
        game.TakeClientTickBudget();
    EXPECT_EQ(screens.events, (std::vector<std::string>{"open", "close"}));
}

class NetworkPacing : public testing::Test {
protected:
    void SetUp() override
    {
        peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), 7);
        ASSERT_TRUE(peers.RunUntilTick(10, 100));
    }
    std::vector<int32_t> Ticks()
    {
        std::vector<int32_t> ticks;
        for (int32_t peer = 0; peer < peers.Count(); ++peer)
            ticks.push_back(peers.Peer(peer).gameTimeTick);
        return ticks;
    }
    void RunFrames(int32_t count)
    {
        for (int32_t frame = 0; frame < count; ++frame)
            peers.RunFrame();
    }
    Game& Server() { return peers.Peer(0); }

    ReportCapture reports;
    LockstepPeers peers{TestKit::DuelPeerIds()};
};

// Half the round trip in ticks of 0.01 s: 0.05 s is 2.5 ticks, 2 whole.
TEST_F(NetworkPacing, TheDelayAddsTheWorstLaggardsTicksBehindUpToItsLatency)
{
    EXPECT_EQ(Server().ComputeSchedulingDelay(), 5);
    PlayerSimulation* client = Server().PlayerSync(1);
    ASSERT_NE(client, nullptr);
    client->averageTickTime = 0.0f;
    client->ticksBehind = 100;
    peers.Network().SetRoundTrip(LockstepPeers::kServerId + 1, 0.05f);
    EXPECT_EQ(Server().ComputeSchedulingDelay(), 7);
    // 0.61 s is 30.5 ticks: the one tick behind is the lesser.
    client->ticksBehind = 1;
    peers.Network().SetRoundTrip(LockstepPeers::kServerId + 1, 0.61f);
    EXPECT_EQ(Server().ComputeSchedulingDelay(), 6);
}

TEST_F(NetworkPacing, ARemotePlayerMoreThanTheToleranceBehindLagsAndThenAnyTickBehindCounts)
{
    ScopedSetting tolerance(kSettingLaggingPlayersToleranceForDropping, 150);
    PlayerSimulation* host = Server().PlayerSync(0);
    PlayerSimulation* client = Server().PlayerSync(1);
    host->lastReportedTick = 1000;
    client->lastReportedTick = 850;
    Server().CheckLaggingPlayers();
    EXPECT_FALSE(client->isLagging);
    EXPECT_FALSE(Server().Pacing().isSomeoneLagging);
    client->lastReportedTick = 849;
    Server().CheckLaggingPlayers();
    EXPECT_TRUE(client->isLagging);
    client->lastReportedTick = 999;
    Server().CheckLaggingPlayers();
    EXPECT_TRUE(client->isLagging);
    client->lastReportedTick = 1000;
    Server().CheckLaggingPlayers();
    EXPECT_FALSE(Server().Pacing().isSomeoneLagging);
}

// With a game client connected one game update runs a frame, whatever
// the speed.
TEST_F(NetworkPacing, AConnectedClientRunsOneUpdateAFrameWhateverTheSpeed)
{
    for (int32_t peer = 0; peer < peers.Count(); ++peer)
        peers.Peer(peer).gameSpeed = 8;
    RunFrames(50);
    for (const int32_t entry : {0, 1, 2}) {
        const auto& log = peers.Peer(entry).Pacing().frameTickLog;
        for (int32_t k = 0; k < log.Count(); ++k)
            EXPECT_NE(log.At(k), 2) << "peer " << entry;
    }
}

TEST_F(NetworkPacing, AMultiplayerPauseStopsEveryPeerOnOneTickUntilItEnds)
{
    ScopedSetting pauses(kSettingMultiPlayerMaxPauseCount, 1);
    TogglePausedCommand pause;
    pause.playerIndex = 1;
    peers.Peer(1).Send(pause);
    RunFrames(60);
    const std::vector<int32_t> stopped = Ticks();
    for (int32_t peer = 0; peer < peers.Count(); ++peer)
        EXPECT_TRUE(peers.Peer(peer).isMultiPlayerPaused) << peer;
    EXPECT_EQ(stopped[1], stopped[0]);
    EXPECT_EQ(stopped[2], stopped[0]);
    RunFrames(200);
    EXPECT_EQ(Ticks(), stopped);
    // An unpause is always taken; a second pause is beyond the one allowed.
    peers.Peer(1).Send(pause);
    RunFrames(60);
    EXPECT_GT(Ticks()[0], stopped[0]);
    EXPECT_FALSE(peers.Peer(2).isMultiPlayerPaused);
    peers.Peer(1).Send(pause);
    RunFrames(60);
    EXPECT_FALSE(Server().isMultiPlayerPaused);
}

// A client's report for the server's player, with another checksum, is
// refused: it neither counts as that player's nor raises a sync error.
TEST_F(NetworkPacing, AClientReportsForItsOwnPlayerOnly)
{
    SimulationUpdatedCommand forged;
    forged.playerIndex = 0;
    forged.gameTimeTick = 0;
    forged.checkSum = 12345;
    peers.Peer(1).Send(forged);
    ASSERT_TRUE(peers.RunUntilTick(300, 1000));
    EXPECT_FALSE(Server().Sync().errorInfo.isDetected);
}

TEST_F(NetworkPacing, AClientThatStopsReportingHoldsTheOthersAtTheirAllowance)
{
    ScopedSetting tolerance(kSettingLaggingPlayersToleranceForDropping, 150);
    ASSERT_TRUE(peers.RunUntilTick(250, 1000));
    peers.frozen[1] = true;
    RunFrames(600);
    const std::vector<int32_t> held = Ticks();
    EXPECT_TRUE(Server().Pacing().isSomeoneLagging);
    EXPECT_TRUE(Server().PlayerSync(1)->isLagging);
    // Frozen at about tick 250, the client reported tick 200 last; the
    // server's own report of 300 is 100 ahead, within 150, that of 400
    // beyond it, and the grants stop.
    EXPECT_EQ(Server().PlayerSync(1)->lastReportedTick, 200);
    EXPECT_EQ(Server().PlayerSync(0)->lastReportedTick, 400);
    RunFrames(300);
    EXPECT_EQ(Ticks(), held);
    EXPECT_EQ(Server().Pacing().ticksAvailable, 0);
    EXPECT_EQ(peers.Peer(2).Pacing().ticksAvailable, 0);
    EXPECT_EQ(held[2], held[0]);
    // Back, it catches up and the game goes on.
    peers.frozen[1] = false;
    ASSERT_TRUE(peers.RunUntilTick(held[0] + 300, 2000));
    EXPECT_FALSE(Server().Pacing().isSomeoneLagging);
}

} // namespace
} // namespace Tarv
