// The local player's result at a game's end: built from what the game
// knows and sent to the test lobby service as the custom game is left,
// then read back from the bytes the service received.
#include "facets/PlayerMiscStat.h"
#include "net/lobby/LobbyWire.h"
#include "net/system/GameResultReport.h"
#include "player/PlayerFacet.h"
#include "support/LobbyTesting.h"
#include "support/LockstepPeers.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// A report statistic's index from its id: the ids below it, less those
// left out below it (30 below 143: the 28 up to 131, then 141 and 142).
constexpr int32_t kQuestsCompletedValue = 143 - 1 - 30;
constexpr int32_t kUserActionsValue = 145 - 1 - 31;

class GameResultReportTest : public testing::Test {
protected:
    GameResultReportTest()
    {
        peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), GalaxyScenario::kDefaultSeed);
        server.accounts[u"ann"] = {u"secret", {u"Ann"}, {}};
    }

    // The report as the service reads it when the custom game is left.
    QORGameResultReport SentThroughTheService(const QORGameResultReport& report)
    {
        TestKit::LobbyPeer lobby(sockets);
        auto pump = [&](const std::function<bool()>& done) {
            return TestKit::PumpUntil(server, sockets, {&lobby}, done);
        };
        lobby.client.Connect(server.Port(), TestKit::TestLobbyServer::LoopbackAddress());
        EXPECT_TRUE(pump([&] { return lobby.client.IsConnected(); }));
        lobby.client.Login(u"ann", u"secret");
        EXPECT_TRUE(pump([&] { return lobby.client.LoginState() == QORLoginState::LoggedIn; }));
        QORCustomGameInfo info;
        info.gameName = u"Duel";
        lobby.client.CreateCustomGame(info);
        lobby.client.LeaveCustomGame(report);
        auto left = [&]() -> const TestKit::TestLobbyServer::Received* {
            for (const auto& received : server.received)
                if (received.type == static_cast<int32_t>(QORRequestType::LeaveCustomGame))
                    return &received;
            return nullptr;
        };
        EXPECT_TRUE(pump([&] { return left() != nullptr; }));
        if (!left())
            return {};
        EXPECT_EQ(left()->bytes.size(), 740u);
        WireReader in(left()->bytes);
        return QORGameResultReport::Read(in, 8);
    }

    TestKit::ReportCapture reports;
    TestKit::LockstepPeers peers{TestKit::DuelPeerIds()};
    TestKit::TestLobbyServer server;
    SocketSystem sockets;
};

TEST_F(GameResultReportTest, TheLocalPlayersEndTimeAndNewestStatisticsReachTheService)
{
    ASSERT_TRUE(peers.RunAllUntilTick(250));
    Game& game = peers.Peer(0);
    Galaxy& galaxy = game.GetGalaxy();
    ASSERT_EQ(galaxy.Players().localPlayerIndex, 0);
    PlayerFacet& player = *GetPlayerFacet(galaxy.GetPlayerEntity(0));
    // The newest sample holds 4 quests completed, 9 failed (an id the
    // service does not take) and 27 user actions.
    player.stats.playerMiscStats.values[static_cast<int32_t>(PlayerMiscStat::QuestsCompleted)] = 4.0f;
    player.stats.playerMiscStats.values[static_cast<int32_t>(PlayerMiscStat::QuestsFailed)] = 9.0f;
    player.stats.playerMiscStats.values[static_cast<int32_t>(PlayerMiscStat::UserActions)] = 27.0f;
    game.Stats().Sample(galaxy, 0);
    player.MarkAsDefeated();
    galaxy.Players().Setup().slots[0].isRaceRandom = false;

    const QORGameResultReport report = SentThroughTheService(BuildGameResultReport(game));
    EXPECT_TRUE(report.valid);
    EXPECT_FALSE(report.endStateOne);
    EXPECT_TRUE(report.endStateTwo) << "out of the game";
    EXPECT_EQ(report.playerName, player.name.View());
    EXPECT_EQ(report.isRaceRandom, 0);
    // A tick is a hundredth of a second.
    EXPECT_NEAR(report.gameTimeSeconds, static_cast<float>(game.gameTimeTick) / 100.0f, 1e-3f);
    EXPECT_EQ(report.statistics[kQuestsCompletedValue], 4.0f);
    EXPECT_EQ(report.statistics[kUserActionsValue], 27.0f);
    for (const float value : report.statistics)
        EXPECT_NE(value, 9.0f);
    EXPECT_EQ(report.firstCount, 0);
    EXPECT_EQ(report.secondCount, 0);
}

TEST_F(GameResultReportTest, AWinnerIsReportedInTheFirstEndState)
{
    ASSERT_TRUE(peers.RunAllUntilTick(100));
    Game& game = peers.Peer(1);
    PlayerFacet& player = *GetPlayerFacet(game.GetGalaxy().GetPlayerEntity(1));
    player.victoryStatus = static_cast<int32_t>(PlayerVictoryStatus::Won);
    const QORGameResultReport report = SentThroughTheService(BuildGameResultReport(game));
    EXPECT_TRUE(report.valid);
    EXPECT_TRUE(report.endStateOne);
    EXPECT_FALSE(report.endStateTwo);
}

// The watcher plays no slot: nothing valid to report, all zero.
TEST_F(GameResultReportTest, AMachineWithoutALocalPlayerReportsNothingValid)
{
    ASSERT_TRUE(peers.RunAllUntilTick(100));
    const QORGameResultReport report = SentThroughTheService(BuildGameResultReport(peers.Peer(2)));
    EXPECT_FALSE(report.valid);
    EXPECT_TRUE(report.playerName.empty());
    EXPECT_EQ(report.gameTimeSeconds, 0.0f);
}

} // namespace
} // namespace Tarv
