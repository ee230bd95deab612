// The game setup flow between two machines over loopback, on the LAN and
// through the test lobby service: hosting and joining up to the start,
// the screens and messages every outcome leads to, and the game that
// starts, which runs as a game set up through the commands alone does.
#include "foundation/Core.h"
#include "foundation/text/Format.h"
#include "foundation/text/Utf.h"
#include "net/game/GamePacket.h"
#include "net/lobby/LobbyWire.h"
#include "support/LockstepScript.h"
#include "support/NetTesting.h"
#include "support/ScopedSetting.h"
#include "support/SetupSessionPeers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::SetupSessionPeers;

constexpr int32_t kSetupFlowTicks = 1000;
const std::u16string kSetupNetworkErrorTitle = u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR";

std::u16string MessageLine(std::u16string_view title, std::u16string_view text, int32_t buttons = 17)
{
    return std::u16string(u"Message ") + std::u16string(title) + u" " + std::u16string(text) + u" " +
           std::u16string(1, static_cast<char16_t>(u'0' + buttons / 10)) +
           std::u16string(1, static_cast<char16_t>(u'0' + buttons % 10));
}

std::vector<TestKit::TracePoint> Before(const std::vector<TestKit::TracePoint>& trace, int32_t tick)
{
    std::vector<TestKit::TracePoint> kept;
    for (const TestKit::TracePoint& point : trace) {
        if (point.tick < tick)
            kept.push_back(point);
    }
    return kept;
}

class GameSetupFlow : public testing::Test {
protected:
    bool Until(const std::function<bool()>& done, int32_t frames = 4000) { return peers.FramesUntil(done, frames); }
    bool Joined(int32_t peer) { return peers.Net(peer).Client().joinState == GameJoinState::Joined; }

    // Both machines run the game to the tick in agreement, and a local
    // game given the host's setup and commands runs the same trace.
    void PlayAndCompare()
    {
        TestKit::LockstepOrders orders;
        ASSERT_TRUE(peers.RunGamesUntilTick(kSetupFlowTicks, [&](int32_t peer, Game& game) { orders.OnFrame(peer, game); }));
        const std::vector<TestKit::TracePoint> host = Before(peers.peers->Trace(0), kSetupFlowTicks);
        ASSERT_EQ(host.size(), static_cast<size_t>(kSetupFlowTicks / 100));
        EXPECT_NE(host.back().checksum, 0);
        EXPECT_EQ(Before(peers.peers->Trace(1), kSetupFlowTicks), host);
        // The orders due before tick 1,000: the host's at 200 and 900, the
        // joiner's at 350.
        EXPECT_EQ(orders.sent, 3);
        TestKit::ReplayedGame local(GalaxyScenario::SetupOfFile(u"Duel"), peers.Net(0).Lobby(),
                                    SetupSessionPeers::kSeed, peers.GameOf(0).Commands());
        local.RunTicks(kSetupFlowTicks);
        EXPECT_EQ(local.Trace(), host);
    }

    // Ann hosts the online game of the name (no password) and Bob joins
    // it through the service, on the service's relay when asked; both end
    // in its game lobby.
    void MeetOnline(std::u16string_view gameName, bool onRelay = false,
                    const PlayerSetup& lobby = SetupSessionPeers::HostLobby(u"Ann", u"Bob"))
    {
        // Logged in once, for every game met.
        if (!peers.Lobby(0).IsReadyForLobby()) {
            ASSERT_TRUE(peers.LogIn(0, u"ann", u"a-pass", u"Ann"));
        }
        if (!peers.Lobby(1).IsReadyForLobby()) {
            ASSERT_TRUE(peers.LogIn(1, u"bob", u"b-pass", u"Bob"));
        }
        GameSetupSession& host = peers.Session(0);
        const std::u16string name(gameName);
        peers.screens[0].host = [&host, name, lobby](int32_t, bool relay) {
            host.HostGame(u"", GalaxyScenario::SetupOfFile(u"Duel"), name, lobby, GameSetupMode::OnlineHostNew, false,
                          relay);
        };
        QORCustomGameInfo info;
        info.hostOnRelay = onRelay;
        info.hostPort = peers.Net(0).gameHostPort;
        info.gameName = name;
        peers.Lobby(0).CreateCustomGame(info);
        host.pendingHostKind = PendingHostKind::NewGame;
        ASSERT_TRUE(Until([&] { return Joined(0); }));
        peers.Lobby(1).JoinCustomGame(name, u"");
        ASSERT_TRUE(Until([&] { return Joined(1); }));
    }

    // The reports the service received of the request type (11 matched
    // game, 19 custom game leave).
    std::vector<QORGameResultReport> ReportsSent(int32_t type) const
    {
        std::vector<QORGameResultReport> found;
        for (const TestKit::TestLobbyServer::Received& received : peers.server.received) {
            if (received.type == type && received.bytes.size() >= 8 + QORGameResultReport::kSize) {
                WireReader in(received.bytes);
                found.push_back(QORGameResultReport::Read(in, 8));
            }
        }
        return found;
    }

    TestKit::ReportCapture reports;
    SetupSessionPeers peers;
};

TEST_F(GameSetupFlow, ALanHostAndAJoinerWithThePasswordReachTheLobbyAndStartTheSameGame)
{
    GameSetupSession& host = peers.Session(0);
    GameSetupSession& joiner = peers.Session(1);
    ASSERT_TRUE(host.HostGame(u"Sesame", GalaxyScenario::SetupOfFile(u"Duel"), u"Duel on the LAN",
                              SetupSessionPeers::HostLobby(u"Ann", u"Bob"), GameSetupMode::LanHostNew, true, false));
    ASSERT_TRUE(Until([&] { return Joined(0); }));
    // The host's own join opens the multiplayer game lobby.
    EXPECT_TRUE(peers.screens[0].Saw(u"Screen 7"));

    const int32_t port = peers.Net(0).Server().ListeningPort();
    // A protected game asks for the password before any join is sent.
    joiner.JoinLanGame(port, TestKit::Loopback());
    ASSERT_TRUE(Until([&] { return peers.screens[1].Saw(u"PasswordDialog"); }));
    EXPECT_EQ(peers.Net(1).Client().joinState, GameJoinState::NotJoined);
    joiner.SendJoinRequest(u"sesame");
    ASSERT_TRUE(Until([&] { return peers.screens[1].Saw(MessageLine(kSetupNetworkErrorTitle, u"IDS_CONNECTFAILED_INVALID_PASSWORD")); }));
    // The refused client is disconnected and back on the LAN join screen.
    EXPECT_EQ(peers.Net(1).Client().GetConnectionState(), ClientConnectionState::Disconnected);
    EXPECT_TRUE(peers.screens[1].Saw(u"Screen 6"));

    peers.screens[1].lines.clear();
    joiner.JoinLanGame(port, TestKit::Loopback());
    ASSERT_TRUE(Until([&] { return peers.screens[1].Saw(u"PasswordDialog"); }));
    joiner.SendJoinRequest(u"Sesame");
    ASSERT_TRUE(Until([&] { return Joined(1) && peers.Net(0).Lobby().slots[1].networkPlayerID == 2u; }));
    EXPECT_TRUE(peers.screens[1].Saw(u"Screen 7"));
    EXPECT_EQ(peers.Net(0).Lobby().slots[1].status, PlayerSlotStatus::Human);

    host.StartGame(SetupSessionPeers::kSeed);
    ASSERT_TRUE(Until([&] { return peers.BothRunning(); }));
    EXPECT_EQ(peers.GameOf(0).LocalPlayerIndex(), 0);
    EXPECT_EQ(peers.GameOf(1).LocalPlayerIndex(), 1);
    PlayAndCompare();
}

TEST_F(GameSetupFlow, AnOnlineHostAndAJoinerMeetThroughTheServiceAndStartTheSameGame)
{
    ASSERT_TRUE(peers.LogIn(0, u"ann", u"a-pass", u"Ann"));
    ASSERT_TRUE(peers.LogIn(1, u"bob", u"b-pass", u"Bob"));
    peers.Lobby(0).JoinChatChannel(u"Lobby");
    peers.Lobby(1).JoinChatChannel(u"Lobby");
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).Channel() == u"Lobby" && peers.Lobby(1).Channel() == u"Lobby"; }));

    GameSetupSession& host = peers.Session(0);
    // The host window's part: the service's answer hosts the game.
    peers.screens[0].host = [&](int32_t kind, bool relay) {
        EXPECT_EQ(kind, PendingHostKind::NewGame);
        host.HostGame(u"", GalaxyScenario::SetupOfFile(u"Duel"), u"Online Duel",
                      SetupSessionPeers::HostLobby(u"Ann", u"Bob"), GameSetupMode::OnlineHostNew, false, relay);
    };
    QORCustomGameInfo info;
    info.hostOnRelay = false;
    info.hostPort = peers.Net(0).gameHostPort;
    info.gameName = u"Online Duel";
    info.password = u"duel";
    info.scenarioName = u"Duel";
    peers.Lobby(0).CreateCustomGame(info);
    host.pendingHostKind = PendingHostKind::NewGame;
    ASSERT_TRUE(Until([&] { return Joined(0); }));
    EXPECT_TRUE(peers.screens[0].Saw(u"HostPendingGame 0 0"));
    EXPECT_EQ(host.pendingHostKind, PendingHostKind::None);
    EXPECT_TRUE(peers.screens[0].Saw(u"Screen 11"));
    // The game lobby's chat is the game's channel; the lobby's is kept.
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).Channel() == u"Online Duel"; }));
    EXPECT_EQ(host.RememberedChannel(), u"Lobby");

    // A wrong password is the service's refusal.
    peers.Lobby(1).JoinCustomGame(u"Online Duel", u"Duel");
    ASSERT_TRUE(Until([&] {
        return peers.screens[1].Saw(
            MessageLine(u"IDS_MESSAGEWINDOW_TITLETEXT_QORJOINCUSTOMGAMEERROR", u"IDS_QORJOINCUSTOMGAMEFAILED_INVALIDPASSWORD"));
    }));
    peers.Lobby(1).JoinCustomGame(u"Online Duel", u"duel");
    ASSERT_TRUE(Until([&] { return Joined(1) && peers.Net(0).Lobby().slots[1].networkPlayerID == 2u; }));
    EXPECT_EQ(peers.Session(1).Mode(), GameSetupMode::OnlineJoin);
    EXPECT_TRUE(peers.screens[1].Saw(u"Screen 11"));
    // The joiner's slot is the one kept for its lobby player's name.
    EXPECT_EQ(peers.Net(0).Lobby().slots[1].name, u"Bob");
    ASSERT_TRUE(Until([&] { return peers.Lobby(1).Channel() == u"Online Duel"; }));

    host.StartGame(SetupSessionPeers::kSeed);
    ASSERT_TRUE(Until([&] { return peers.BothRunning(); }));
    // The service heard that the hosted game is under way: the settings
    // record (type 17) with inProgress (its second byte) set.
    bool inProgress = false;
    for (const TestKit::TestLobbyServer::Received& received : peers.server.received) {
        if (received.type == 17 && received.bytes.size() >= 10)
            inProgress = received.bytes[9] != 0;
    }
    EXPECT_TRUE(inProgress);
    PlayAndCompare();
}

TEST_F(GameSetupFlow, AGameServerClosedWhileInTheLobbyReturnsToTheOnlineLobbyWithoutAMessage)
{
    MeetOnline(u"Short Duel");
    ASSERT_FALSE(HasFatalFailure());
    peers.screens[1].lines.clear();

    // The host's machine goes without a word: its server's sockets close.
    peers.Net(0).Server().Shutdown();
    ASSERT_TRUE(Until([&] { return !peers.screens[1].lines.empty(); }));
    // Closed in order (code 0): back to the online lobby without a message.
    EXPECT_EQ(peers.screens[1].lines, std::vector<std::u16string>{u"Screen 10"});
    EXPECT_EQ(peers.Net(1).Client().GetConnectionState(), ClientConnectionState::Disconnected);
    EXPECT_FALSE(peers.GameOf(1).isGameRunning);
}

TEST_F(GameSetupFlow, AnOnlineGameLeavesTheChatWhileItRunsAndEndsWithTheLocalPlayersReport)
{
    MeetOnline(u"Report Duel");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).Channel() == u"Report Duel"; }));

    peers.Session(0).StartGame(SetupSessionPeers::kSeed);
    // The start command's run leaves the chat on both machines, which
    // remember the game lobby's channel they were in.
    ASSERT_TRUE(Until([&] {
        return peers.BothRunning() && peers.Lobby(0).Channel().empty() && peers.Lobby(1).Channel().empty();
    }));
    EXPECT_EQ(peers.Session(0).RememberedChannel(), u"Report Duel");
    EXPECT_EQ(peers.Session(1).RememberedChannel(), u"Report Duel");
    ASSERT_TRUE(peers.peers->RunAllUntilTick(300));
    const float endedAt = static_cast<float>(peers.GameOf(0).gameTimeSeconds);

    peers.Session(0).EndOnlineGame();
    EXPECT_EQ(peers.Lobby(0).LobbyGameState(), QORLobbyGameState::None);
    EXPECT_FALSE(peers.Net(0).Server().IsStarted());
    EXPECT_EQ(peers.Net(0).Client().GetConnectionState(), ClientConnectionState::Disconnected);
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).Channel() == u"Report Duel"; }));
    // A custom game: the leave carries the report, no matched-game report
    // is sent.
    EXPECT_TRUE(ReportsSent(11).empty());
    const std::vector<QORGameResultReport> leaves = ReportsSent(19);
    ASSERT_EQ(leaves.size(), 1u);
    const QORGameResultReport& report = leaves[0];
    EXPECT_TRUE(report.valid);
    EXPECT_EQ(report.playerName, u"Ann");
    // Nobody has won or lost 3 seconds in; 0.01 s a tick.
    EXPECT_FALSE(report.endStateOne);
    EXPECT_FALSE(report.endStateTwo);
    EXPECT_GE(report.gameTimeSeconds, 3.0f);
    EXPECT_EQ(report.gameTimeSeconds, endedAt);
}

// A joiner in a LAN game lobby given the host's setup: kept when it has
// what the setup names, else a message and the client disconnects.
TEST_F(GameSetupFlow, AReceivedGalaxySetupIsKeptOnlyWithItsFilesAndTheHostsScenario)
{
    ASSERT_TRUE(peers.Session(0).HostGame(u"", GalaxyScenario::SetupOfFile(u"Duel"), u"Checked Duel",
                                          SetupSessionPeers::HostLobby(u"Ann", u"Bob"), GameSetupMode::LanHostNew,
                                          false, false));
    ASSERT_TRUE(Until([&] { return Joined(0); }));
    const GalaxySetup duel = GalaxyScenario::SetupOfFile(u"Duel");
    Tarv::GalaxyScenario local;
    ASSERT_TRUE(Tarv::GalaxyScenario::LoadByFileName(duel.scenarioFileLocation, local, duel.scenarioFileName.View()));
    GalaxySetup missingScenario = duel;
    missingScenario.scenarioFileName = u"NoSuchScenario";
    GalaxySetup missingSave;
    missingSave.savedGameType = 0;
    missingSave.savedGameFileName = u"NoSuchSave";
    struct Case {
        GalaxySetup setup;
        int32_t checksum;
        std::u16string message; // empty: kept
    };
    const Case cases[] = {
        {GalaxySetup(), 0, u""},
        {duel, local.fileChecksum, u""},
        {duel, local.fileChecksum + 1, u"IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST"},
        {missingScenario, local.fileChecksum, u"IDS_GAMESERVERGALAXYSETUPNOTVALID"},
        {missingSave, 0, u"IDS_GAMESERVERGALAXYSETUPNOTVALID"},
    };
    const int32_t port = peers.Net(0).Server().ListeningPort();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(c.setup.scenarioFileName.View()) + " " + ToUtf8(c.message));
        // The seat Bob left is free again.
        ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().slots[1].status != PlayerSlotStatus::Human; }));
        peers.Session(1).JoinLanGame(port, TestKit::Loopback());
        // The host's own setup command comes with the seat.
        ASSERT_TRUE(Until([&] { return Joined(1) && peers.screens[1].Saw(u"GalaxySetup Duel"); }));
        peers.screens[1].lines.clear();
        const bool kept = peers.Session(1).CheckReceivedGalaxySetup(c.setup, c.checksum);
        EXPECT_EQ(kept, c.message.empty());
        if (c.message.empty()) {
            EXPECT_EQ(peers.screens[1].lines, std::vector<std::u16string>{u"GalaxySetup " + std::u16string(c.setup.scenarioFileName.View())});
            EXPECT_EQ(peers.Session(1).Setup().scenarioFileName, c.setup.scenarioFileName);
            peers.Session(1).LeaveGameLobby();
        } else {
            EXPECT_TRUE(peers.screens[1].Saw(MessageLine(kSetupNetworkErrorTitle, c.message)));
        }
        EXPECT_EQ(peers.Net(1).Client().GetConnectionState(), ClientConnectionState::Disconnected);
    }
}

// The host's setup commands carry its galaxy setup to each joiner, which
// keeps it when its own copy of the scenario file has the host's checksum
// and otherwise leaves with the message; the host keeps its own.
TEST_F(GameSetupFlow, TheHostsGalaxySetupReachesTheJoinerWhichLeavesWhenItsScenarioDiffers)
{
    const PlayerSetup matching = SetupSessionPeers::HostLobby(u"Ann", u"Bob");
    PlayerSetup differing = matching;
    differing.scenarioChecksum += 1;
    GalaxySetup chosen = GalaxyScenario::SetupOfFile(u"Duel");
    chosen.gameOptions.arePiratesActive = !chosen.gameOptions.arePiratesActive;
    for (const bool matches : {true, false}) {
        const PlayerSetup& lobby = matches ? matching : differing;
        SCOPED_TRACE(matches ? "matching" : "differing");
        ASSERT_TRUE(peers.Session(0).HostGame(u"", chosen, u"Shared Duel", lobby, GameSetupMode::LanHostNew, false,
                                              false));
        ASSERT_TRUE(Until([&] { return Joined(0); }));
        peers.screens[1].lines.clear();
        peers.Session(1).JoinLanGame(peers.Net(0).Server().ListeningPort(), TestKit::Loopback());
        if (matches) {
            ASSERT_TRUE(Until([&] { return Joined(1) && peers.screens[1].Saw(u"GalaxySetup Duel"); }));
            EXPECT_EQ(peers.Session(1).Setup().scenarioFileName, u"Duel");
            EXPECT_EQ(peers.Session(1).Setup().gameOptions.arePiratesActive, chosen.gameOptions.arePiratesActive);
        } else {
            ASSERT_TRUE(Until([&] {
                return peers.screens[1].Saw(MessageLine(kSetupNetworkErrorTitle, u"IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST"));
            }));
            ASSERT_TRUE(Until([&] {
                return peers.Net(1).Client().GetConnectionState() == ClientConnectionState::Disconnected;
            }));
        }
        EXPECT_TRUE(peers.screens[0].Saw(u"GalaxySetup Duel"));
        EXPECT_TRUE(peers.Net(0).Server().IsStarted());
        peers.Session(1).LeaveGameLobby();
        peers.Session(0).LeaveGameLobby();
        // The next game on a port of its own, whatever the last one's
        // sockets still hold.
        peers.Net(0).gameHostPort = TestKit::PickFreePort();
    }
}

// A game the service offers to relay is hosted with no server listening
// and joined through the relay; the game that starts runs through the
// relay as one set up through the commands does.
TEST_F(GameSetupFlow, AGameTheServiceRelaysIsJoinedAndPlayedThroughTheRelay)
{
    MeetOnline(u"Relayed Duel", true);
    ASSERT_FALSE(HasFatalFailure());
    // The relay's answer gives the joiner its id.
    ASSERT_TRUE(Until([&] { return peers.Net(1).LocalNetworkId() != 0; }));
    EXPECT_TRUE(peers.screens[0].Saw(u"HostPendingGame 0 1"));
    EXPECT_FALSE(peers.Net(0).Server().IsStarted());
    EXPECT_TRUE(peers.Net(0).IsRelayHost());
    // The service numbers the host's client 1 and the joiner 2.
    EXPECT_EQ(peers.Net(0).LocalNetworkId(), 1u);
    EXPECT_EQ(peers.Net(1).LocalNetworkId(), 2u);
    // Connected through the relay means connected to the service.
    EXPECT_EQ(peers.Net(1).Client().GetStatusText(),
              FormatString(u"PlayerId:2  ConnectedTo:127.0.0.1:%d", peers.server.Port()));
    ASSERT_TRUE(Until([&] {
        return peers.Net(0).Lobby().slots[1].networkPlayerID == 2u && peers.screens[1].Saw(u"GalaxySetup Duel");
    }));
    EXPECT_EQ(peers.Net(0).Lobby().slots[0].networkPlayerID, 1u);
    // The service asking again for an id it gave is refused: one seat an id.
    bool accept = true;
    peers.Net(0).OnRelayJoinRequest(accept, 2, u"Cid", false, 0, 0, 0);
    EXPECT_FALSE(accept);
    EXPECT_TRUE(peers.screens[0].Saw(u"Screen 11"));
    EXPECT_TRUE(peers.screens[1].Saw(u"Screen 11"));
    ASSERT_TRUE(Until([&] { return peers.Lobby(1).Channel() == u"Relayed Duel"; }));

    peers.Session(0).StartGame(SetupSessionPeers::kSeed);
    ASSERT_TRUE(Until([&] { return peers.BothRunning(); }));
    PlayAndCompare();
    // Nothing but the service carried the game.
    EXPECT_GT(peers.server.relayedBytes, 0);
    EXPECT_FALSE(peers.Net(0).Server().IsStarted());
}

// A seat kept for the host's friends takes a friend of the host's account
// whom the service sends, whether the game goes through the relay or not.
TEST_F(GameSetupFlow, AFriendTheServiceSendsTakesASeatKeptForFriends)
{
    peers.server.accounts[u"ann"].friends.push_back(u"Bob");
    PlayerSetup lobby = SetupSessionPeers::HostLobby(u"Ann", u"Bob");
    lobby.slots[1].status = PlayerSlotStatus::AvailableForFriend;
    for (const bool onRelay : {false, true}) {
        SCOPED_TRACE(onRelay ? "relayed" : "direct");
        MeetOnline(onRelay ? u"Friendly Relay" : u"Friendly Duel", onRelay, lobby);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(Until([&] { return peers.Net(0).Lobby().slots[1].status == PlayerSlotStatus::Human; }));
        EXPECT_EQ(peers.Net(0).Lobby().slots[1].name, u"Bob");
        peers.Session(1).LeaveGameLobby();
        peers.Session(0).LeaveGameLobby();
        peers.Net(0).gameHostPort = TestKit::PickFreePort();
        ASSERT_TRUE(Until([&] { return peers.Lobby(0).LobbyGameState() == QORLobbyGameState::None; }));
    }
}

// Quitting a running game ends it with the service and the network and
// returns to the online lobby while logged in; a game started from the
// command line stays where it is.
TEST_F(GameSetupFlow, QuittingAnOnlineGameReturnsToTheOnlineLobbyUnlessStartedFromTheCommandLine)
{
    MeetOnline(u"Quit Duel");
    ASSERT_FALSE(HasFatalFailure());
    peers.Session(0).StartGame(SetupSessionPeers::kSeed);
    ASSERT_TRUE(Until([&] { return peers.BothRunning(); }));
    ASSERT_TRUE(peers.peers->RunAllUntilTick(200));
    peers.screens[1].lines.clear();

    peers.Session(1).QuitGameToFrontEnd();
    EXPECT_EQ(peers.screens[1].lines,
              (std::vector<std::u16string>{u"ResetProfilerCard", u"LeaveInGameViews", u"Screen 10"}));
    EXPECT_FALSE(peers.GameOf(1).isGameRunning);
    EXPECT_TRUE(peers.GameOf(1).isQuitting);
    EXPECT_EQ(peers.Net(1).Client().GetConnectionState(), ClientConnectionState::Disconnected);
    EXPECT_EQ(peers.Lobby(1).LobbyGameState(), QORLobbyGameState::None);

    peers.screens[0].lines.clear();
    peers.Session(0).isStartedFromCommandLine = true;
    peers.Session(0).QuitGameToFrontEnd();
    EXPECT_EQ(peers.screens[0].lines, std::vector<std::u16string>{u"ResetProfilerCard"});
    EXPECT_TRUE(peers.GameOf(0).isQuitting);
    EXPECT_FALSE(peers.Net(0).Server().IsStarted());
}

TEST_F(GameSetupFlow, LosingTheLobbyServiceOutsideAGameOpensTheLoginWithItsMessageUnlessExpected)
{
    ASSERT_TRUE(peers.LogIn(0, u"ann", u"a-pass", u"Ann"));
    peers.server.DropConnections();
    ASSERT_TRUE(Until([&] { return !peers.Lobby(0).IsConnected(); }));
    EXPECT_EQ(peers.screens[0].lines,
              (std::vector<std::u16string>{u"Screen 9", MessageLine(kSetupNetworkErrorTitle, u"IDS_DISCONNECTEDFROMQORSERVER")}));

    ASSERT_TRUE(peers.LogIn(1, u"bob", u"b-pass", u"Bob"));
    peers.Session(1).isLobbyDisconnectExpected = true;
    peers.Lobby(1).Disconnect();
    EXPECT_TRUE(peers.screens[1].lines.empty());
    EXPECT_FALSE(peers.Session(1).isLobbyDisconnectExpected);
}

TEST_F(GameSetupFlow, ARefusedLoginIsToldByTheServiceAndShownWithItsReason)
{
    peers.Lobby(0).Connect(peers.server.Port(), TestKit::TestLobbyServer::LoopbackAddress());
    ASSERT_TRUE(Until([&] { return peers.Lobby(0).IsConnected(); }));
    peers.Lobby(0).Login(u"ann", u"wrong");
    // The test service answers every refusal with code 1.
    ASSERT_TRUE(Until([&] { return !peers.screens[0].lines.empty(); }));
    EXPECT_EQ(peers.screens[0].lines[0], MessageLine(u"IDS_MESSAGEWINDOW_TITLETEXT_QORLOGINERROR",
                                                 u"IDS_QORLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND"));
}

// Each answer's message, by the table of the flow.
TEST_F(GameSetupFlow, EveryAnswerShowsItsMessage)
{
    struct Case {
        std::function<void(GameSetupSession&)> answer;
        std::u16string line; // empty: no message
    };
    const std::u16string login = u"IDS_MESSAGEWINDOW_TITLETEXT_QORLOGINERROR";
    const std::u16string add = u"IDS_MESSAGEWINDOW_TITLETEXT_QORADDACCOUNTRESPONSE";
    const std::u16string friendTitle = u"IDSQORAddFriendResultDialogTitle";
    const std::u16string create = u"IDS_MESSAGEWINDOW_TITLETEXT_QORCREATECUSTOMGAMEERROR";
    const std::u16string join = u"IDS_MESSAGEWINDOW_TITLETEXT_QORJOINCUSTOMGAMEERROR";
    const Case cases[] = {
        {[](GameSetupSession& s) { s.OnLoginResult(0); }, u""},
        {[](GameSetupSession& s) { s.OnLoginResult(2); }, MessageLine(login, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_INCORRECTPASSWORD")},
        {[](GameSetupSession& s) { s.OnLoginResult(4); }, MessageLine(login, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN")},
        {[](GameSetupSession& s) { s.OnLoginResult(9); }, MessageLine(login, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_UNKNOWN")},
        {[](GameSetupSession& s) { s.OnAddPlayerResult(0); }, u""},
        {[](GameSetupSession& s) { s.OnAddPlayerResult(4); }, MessageLine(add, u"IDS_QORLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME")},
        {[](GameSetupSession& s) { s.OnAddPlayerResult(3); }, MessageLine(add, u"IDS_QORLOGINSCREEN_ADDCHARARCTERRESPONSE_HASMAXNUMCHARACTERS")},
        // Success still shows a message.
        {[](GameSetupSession& s) { s.OnAddFriendResult(0); }, MessageLine(friendTitle, u"IDSQORAddFriendResultSuccess")},
        {[](GameSetupSession& s) { s.OnAddFriendResult(7); }, MessageLine(friendTitle, u"IDSQORAddFriendResultUnknown")},
        {[](GameSetupSession& s) { s.OnCreateCustomGameResult(1, false); }, MessageLine(create, u"IDS_QORCREATECUSTOMGAMEFAILED_DUPLICATEGAMENAME")},
        {[](GameSetupSession& s) { s.OnCreateCustomGameResult(2, false); }, MessageLine(create, u"IDS_QORCREATECUSTOMGAMEFAILED")},
        {[](GameSetupSession& s) { s.OnJoinCustomGameResult(3, false); }, MessageLine(join, u"IDS_QORJOINCUSTOMGAMEFAILED_ISFULL")},
        {[](GameSetupSession& s) { s.OnJoinCustomGameResult(5, false); }, MessageLine(join, u"IDS_QORJOINCUSTOMGAMEFAILED_ISNOTSETUP")},
        {[](GameSetupSession& s) { s.OnJoinCustomGameResult(6, false); }, MessageLine(join, u"IDS_QORJOINCUSTOMGAMEFAILED")},
        {[](GameSetupSession& s) { s.OnJoinResult(kJoinGameFull); }, MessageLine(kSetupNetworkErrorTitle, u"IDS_CONNECTFAILED_SESSION_FULL")},
        {[](GameSetupSession& s) { s.OnJoinResult(kJoinRejectedByHost); }, MessageLine(kSetupNetworkErrorTitle, u"IDS_CONNECTFAILED_REJECTED_BY_HOST")},
        // An id refused for being joined already has no text of its own.
        {[](GameSetupSession& s) { s.OnJoinResult(kJoinAlreadyJoined); }, MessageLine(kSetupNetworkErrorTitle, u"IDS_CONNECTFAILED_UNKNOWN_FAILURE")},
        {[](GameSetupSession& s) { s.OnBadServerVersion(); }, MessageLine(kSetupNetworkErrorTitle, u"IDS_INVALIDQORSERVERVERSIONNUMBER")},
    };
    for (const Case& c : cases) {
        peers.screens[0].lines.clear();
        c.answer(peers.Session(0));
        const std::vector<std::u16string> expected =
            c.line.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.line};
        EXPECT_EQ(peers.screens[0].lines, expected) << ToUtf8(c.line);
    }
}

// Each unset (-1) appearance setting takes the next draw r of the
// synchronised stream, theme and picture min(100, floor(r * 101)), colour
// min(9, floor(r * 10)); a set one keeps its value and takes no draw.
TEST(GameSetupAppearance, OnlyUnsetSettingsDrawFromTheSynchronisedStreamInTurn)
{
    struct Case {
        int32_t theme, picture, colour; // -1: unset
    };
    const Case cases[] = {{-1, -1, -1}, {7, -1, -1}, {-1, 40, -1}, {-1, -1, 2}, {3, 4, 5}};
    RandomStream& stream = GetCore().SynchronisedRandom();
    const RandomStream kept = stream;
    for (const Case& c : cases) {
        TestKit::ScopedSetting theme(kSettingPlayerThemeIndex, c.theme);
        TestKit::ScopedSetting picture(kSettingPlayerPictureIndex, c.picture);
        TestKit::ScopedSetting colour(kSettingPlayerColorIndex, c.colour);
        stream.Seed(1234);
        RandomStream draws(1234);
        const auto expect = [&](int32_t set, int32_t buckets) {
            return set != -1 ? set : std::min(buckets - 1, static_cast<int32_t>(std::floor(draws.NextFloat() * double(buckets))));
        };
        const int32_t expected[] = {expect(c.theme, 101), expect(c.picture, 101), expect(c.colour, 10)};
        GameSetupSession::RandomizeUnsetAppearance();
        EXPECT_EQ(GetSettings().GetInt(kSettingPlayerThemeIndex), expected[0]);
        EXPECT_EQ(GetSettings().GetInt(kSettingPlayerPictureIndex), expected[1]);
        EXPECT_EQ(GetSettings().GetInt(kSettingPlayerColorIndex), expected[2]);
        // Exactly the unset ones drew: both streams are at the same place.
        EXPECT_EQ(stream.NextFloat(), draws.NextFloat());
    }
    // A stream seeded 0 draws 0 for ever: every unset setting becomes 0.
    TestKit::ScopedSetting theme(kSettingPlayerThemeIndex, -1);
    TestKit::ScopedSetting picture(kSettingPlayerPictureIndex, 9);
    TestKit::ScopedSetting colour(kSettingPlayerColorIndex, -1);
    stream.Seed(0);
    GameSetupSession::RandomizeUnsetAppearance();
    EXPECT_EQ(GetSettings().GetInt(kSettingPlayerThemeIndex), 0);
    EXPECT_EQ(GetSettings().GetInt(kSettingPlayerPictureIndex), 9);
    EXPECT_EQ(GetSettings().GetInt(kSettingPlayerColorIndex), 0);
    stream = kept;
}

} // namespace
} // namespace Tarv
