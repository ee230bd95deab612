// Three machines in one process, each with its own sockets, playing over
// the loopback address: the host runs the game server and its own client,
// two clients find the game on the LAN, are refused with a wrong password
// and then join; the lobby's slots are dealt by name through the setup
// commands; the host starts the "Duel" game, and the three play the
// scripted lockstep game with checksums agreeing at every 100th tick. A
// local game given the same commands on the same ticks runs the same
// trace. When the host's server goes at tick 2,000 the first client hosts
// "MigratedGame", both clients rejoin with their ids, and the two play on
// to tick 5,000 in agreement.
#include "game/commands/SessionCommands.h"
#include "net/lan/GameBroadcastClient.h"
#include "net/sockets/SocketSystem.h"
#include "net/system/NetworkSystem.h"
#include "support/GalaxyScenario.h"
#include "support/HostChecksumSettings.h"
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"
#include "support/NetTesting.h"
#include "support/SystemMessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::LockstepPeers;
using TestKit::TracePoint;

constexpr int32_t kTicks = 5000;
constexpr int32_t kMigrationTick = 2000;
constexpr int32_t kSeed = 7;
const char16_t* const kNames[] = {u"Host", u"Ann", u"Bob"};

class FoundGame final : public GameBroadcastClientCallback {
public:
    void OnGameFound(const GameBroadcastResponse& response, int32_t) override { found.push_back(response); }
    std::vector<GameBroadcastResponse> found;
};

// The host's lobby: the scenario's two players and a third seat, each kept
// for its player's name; every other slot closed.
PlayerSetup HostLobby()
{
    std::vector<TestKit::ScenarioPlayer> players = TestKit::DuelLobby();
    players.push_back(TestKit::ScenarioPlayer(2, u"PlayerSurveyor", PlayerSlotStatus::Human));
    PlayerSetup lobby = GalaxyScenario::LobbySetup(players);
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        PlayerSetupSlot& seat = lobby.slots[slot];
        seat.status = slot < 3 ? PlayerSlotStatus::Available : PlayerSlotStatus::Closed;
        seat.networkPlayerID = 0;
        seat.colorIndex = slot;
        if (slot < 3)
            seat.name = kNames[slot];
    }
    return lobby;
}

class NetworkGame : public testing::Test {
protected:
    NetworkGame()
    {
        for (int32_t peer = 0; peer < 3; ++peer)
            sockets.push_back(std::make_unique<SocketSystem>());
        peers = std::make_unique<LockstepPeers>(3, [this](Game& game, int32_t peer) {
            auto network = std::make_unique<NetworkSystem>(game, *sockets[static_cast<size_t>(peer)]);
            network->playerName = kNames[peer];
            network->colour = peer;
            // The port a migrated game is hosted on, picked by the system.
            network->gameHostPort = TestKit::PickFreePort();
            networks.push_back(network.get());
            return network;
        });
        checksums.emplace();
    }
    ~NetworkGame() override
    {
        peers.reset();
    }

    bool FramesUntil(const std::function<bool()>& done, int32_t maxFrames = 2000)
    {
        return TestKit::RunFramesUntil(done, [&] { peers->RunFrame(); }, maxFrames);
    }
    NetworkSystem& Net(int32_t peer) { return *networks[static_cast<size_t>(peer)]; }

    // The host, the two clients found on the LAN and joined, the game
    // started.
    void HostJoinAndStart()
    {
        ASSERT_TRUE(Net(0).HostGame(0, u"Duel on the LAN", u"Sesame", HostLobby(), 0));
        ASSERT_TRUE(FramesUntil([&] { return Net(0).Client().joinState == GameJoinState::Joined; }));
        EXPECT_EQ(Net(0).Client().localPlayerNetworkId, 1u);
        // The status text never shows the password.
        EXPECT_EQ(Net(0).Server().GetStatusText(), u"GameName:Duel on the LAN  Password:Set  PlayerCount:1");

        SocketSystem searching;
        GameBroadcastClient search(searching);
        FoundGame found;
        search.callback = &found;
        search.Search(Net(0).BroadcastServer().ListeningPort(), TestKit::Loopback());
        ASSERT_TRUE(FramesUntil([&] {
            searching.Pump();
            search.Poll();
            return !found.found.empty();
        }));
        EXPECT_EQ(found.found[0].gameName.View(), u"Duel on the LAN");
        const int32_t gamePort = found.found[0].gamePort;
        EXPECT_EQ(gamePort, Net(0).Server().ListeningPort());

        for (int32_t peer = 1; peer < 3; ++peer) {
            NetworkSystem& client = Net(peer);
            // A wrong password is refused with its reason, and the client
            // disconnects.
            client.JoinGame(gamePort, TestKit::Loopback());
            ASSERT_TRUE(FramesUntil([&] { return client.isPasswordRequested; }));
            client.SendJoinWithPassword(u"sesame");
            ASSERT_TRUE(FramesUntil([&] { return client.lastJoinResult != -1; }));
            EXPECT_EQ(client.lastJoinResult, kJoinWrongPassword);
            ASSERT_TRUE(FramesUntil(
                [&] { return client.Client().GetConnectionState() == ClientConnectionState::Disconnected; }));
            client.JoinGame(gamePort, TestKit::Loopback());
            ASSERT_TRUE(FramesUntil([&] { return client.isPasswordRequested; }));
            client.SendJoinWithPassword(u"Sesame");
            ASSERT_TRUE(FramesUntil([&] { return client.Client().joinState == GameJoinState::Joined; }));
            EXPECT_EQ(client.Client().localPlayerNetworkId, static_cast<uint32_t>(peer + 1));
        }
        // Every machine's lobby has the three seated by name, ids 1, 2, 3.
        ASSERT_TRUE(FramesUntil([&] {
            for (int32_t peer = 0; peer < 3; ++peer) {
                for (int32_t slot = 0; slot < 3; ++slot) {
                    if (Net(peer).Lobby().slots[slot].networkPlayerID != static_cast<uint32_t>(slot + 1))
                        return false;
                }
            }
            return true;
        }));
        EXPECT_EQ(Net(2).Lobby().slots[1].name, u"Ann");
        EXPECT_EQ(Net(2).Lobby().slots[1].status, PlayerSlotStatus::Human);

        // A fourth machine finds no seat left.
        SocketSystem fourthSockets;
        Game fourthGame;
        {
            NetworkSystem fourth(fourthGame, fourthSockets);
            fourth.JoinGame(gamePort, TestKit::Loopback());
            ASSERT_TRUE(FramesUntil([&] {
                fourth.Update();
                return fourth.isPasswordRequested;
            }));
            fourth.SendJoinWithPassword(u"Sesame");
            ASSERT_TRUE(FramesUntil([&] {
                fourth.Update();
                return fourth.lastJoinResult != -1;
            }));
            EXPECT_EQ(fourth.lastJoinResult, kJoinRejectedByHost);
            fourth.Shutdown();
            fourthSockets.Pump();
        }

        Net(0).StartGame(GalaxyScenario::SetupOfFile(u"Duel"), kSeed);
        ASSERT_TRUE(FramesUntil([&] {
            for (int32_t peer = 0; peer < 3; ++peer) {
                if (!peers->Peer(peer).isGameRunning)
                    return false;
            }
            return true;
        }));
        for (int32_t peer = 0; peer < 3; ++peer)
            EXPECT_EQ(peers->Peer(peer).LocalPlayerIndex(), peer);
    }

    bool RunUntil(int32_t tick, const std::vector<int32_t>& running)
    {
        return FramesUntil(
            [&] {
                for (const int32_t peer : running) {
                    if (peers->Peer(peer).gameTimeTick < tick)
                        return false;
                }
                return true;
            },
            tick * 4);
    }

    // From the tick on, the host's server and machine are gone. With the
    // clock moving, real time moves on a hundredth of a second a frame once
    // they are, for the reconnect's half second. The orders go out when
    // given.
    void LoseTheHostAt(int32_t tick, bool clockMoves, TestKit::LockstepOrders* orders = nullptr)
    {
        peers->script = [this, tick, clockMoves, orders](int32_t peer, Game& game) {
            if (orders)
                orders->OnFrame(peer, game);
            if (peer == 0 && !hostGone && game.gameTimeTick >= tick) {
                Net(0).Server().Shutdown();
                sockets[0]->Pump();
                peers->frozen[0] = true;
                hostGone = true;
            }
            if (peer == 1 && hostGone && clockMoves)
                peers->WallClock().Advance(0.01);
        };
    }

    TestKit::ReportCapture reports;
    std::vector<std::unique_ptr<SocketSystem>> sockets;
    std::vector<NetworkSystem*> networks;
    std::unique_ptr<LockstepPeers> peers;
    // Set once the games are made, which read the settings.
    std::optional<TestKit::HostChecksumSettings> checksums;
    bool hostGone = false;
};

TEST_F(NetworkGame, ThreePeersOverSocketsAgreeEveryHundredTicksAndALocalGameRunsTheSameTrace)
{
    HostJoinAndStart();
    TestKit::LockstepOrders orders;
    peers->script = [&](int32_t peer, Game& game) { orders.OnFrame(peer, game); };
    ASSERT_TRUE(RunUntil(kTicks, {0, 1, 2}));
    const std::vector<TracePoint> server = TestKit::TraceBetween(peers->Trace(0), 0, kTicks);
    ASSERT_EQ(server.size(), static_cast<size_t>(kTicks / 100));
    // The peers agree on checksums taken, not on rows of zeros.
    EXPECT_TRUE(std::ranges::all_of(server, [](const TracePoint& point) { return point.checksum != 0; }));
    for (int32_t peer = 1; peer < 3; ++peer)
        EXPECT_EQ(TestKit::TraceBetween(peers->Trace(peer), 0, kTicks), server) << "peer " << peer;
    EXPECT_FALSE(peers->Peer(0).Sync().errorInfo.isDetected);
    // Every peer's orders ran: the third player's, naming the others'
    // things, were refused alike everywhere.
    EXPECT_EQ(TestKit::CountRan(peers->Peer(0).Commands()), orders.sent);
    EXPECT_EQ(orders.sent, 9);

    TestKit::ReplayedGame local(GalaxyScenario::SetupOfFile(u"Duel"), Net(0).Lobby(), kSeed,
                                peers->Peer(0).Commands());
    local.RunTicks(kTicks);
    EXPECT_EQ(local.Trace(), server);
}

TEST_F(NetworkGame, WhenTheHostsServerGoesTheFirstClientHostsAMigratedGameAndTheTwoPlayOnInAgreement)
{
    HostJoinAndStart();
    // Every client knows the next server: player 2, at its own game host
    // port and the address the server sees it at.
    ASSERT_TRUE(FramesUntil([&] { return Net(2).Migration().target.newServerPlayerNetworkId == 2u; }));
    for (int32_t peer = 1; peer < 3; ++peer) {
        EXPECT_EQ(Net(peer).Migration().target.oldServerPlayerNetworkId, 1u);
        EXPECT_EQ(Net(peer).Migration().target.port, Net(1).gameHostPort);
        EXPECT_EQ(Net(peer).Migration().target.address, TestKit::Loopback());
    }
    TestKit::LockstepOrders orders;
    LoseTheHostAt(kMigrationTick, true, &orders);
    ASSERT_TRUE(FramesUntil([&] { return Net(1).Migration().migrating; }, kMigrationTick * 4));
    EXPECT_EQ(Net(1).Server().GameName(), u"MigratedGame");
    EXPECT_EQ(Net(1).Server().ListeningPort(), Net(1).gameHostPort);
    ASSERT_TRUE(FramesUntil([&] { return !Net(1).Migration().migrating && !Net(2).Migration().migrating; }));
    // Both rejoined with their old ids; the host's slot is dropped.
    EXPECT_EQ(Net(1).Client().localPlayerNetworkId, 2u);
    EXPECT_EQ(Net(2).Client().localPlayerNetworkId, 3u);
    EXPECT_TRUE(Net(1).IsPlayerConnectedToServer(2));
    EXPECT_TRUE(Net(1).IsPlayerConnectedToServer(3));

    ASSERT_TRUE(RunUntil(kTicks, {1, 2}));
    const std::vector<TracePoint> first = TestKit::TraceBetween(peers->Trace(1), 0, kTicks);
    ASSERT_EQ(first.size(), static_cast<size_t>(kTicks / 100));
    EXPECT_EQ(TestKit::TraceBetween(peers->Trace(2), 0, kTicks), first);
    // Up to the migration, the host ran the same game.
    EXPECT_EQ(TestKit::TraceBetween(peers->Trace(0), 0, kMigrationTick), TestKit::TraceBetween(first, 0, kMigrationTick));
    EXPECT_FALSE(peers->Peer(1).Sync().errorInfo.isDetected);
}

// Ann's machine goes at tick 1,000: the host and Bob run on in step to tick
// 3,000, Ann's slot keeps no network id and the computer plays it (hard,
// her player and her ships under its control), the chat of both says she
// quit, and the next server is now Bob (player 3).
TEST_F(NetworkGame, AClientWhoseConnectionClosesMidGameIsPlayedByTheComputerAndTheOthersGoOnInStep)
{
    constexpr int32_t kDropTick = 1000;
    constexpr int32_t kEnd = 3000;
    HostJoinAndStart();
    TestKit::SystemMessageCapture chat;
    TestKit::LockstepOrders orders;
    bool closed = false;
    peers->script = [&](int32_t peer, Game& game) {
        orders.OnFrame(peer, game);
        if (peer == 1 && !closed && game.gameTimeTick >= kDropTick) {
            Net(1).Client().Disconnect();
            sockets[1]->Pump();
            peers->frozen[1] = true;
            closed = true;
        }
    };
    ASSERT_TRUE(RunUntil(kEnd, {0, 2}));
    const std::vector<TracePoint> server = TestKit::TraceBetween(peers->Trace(0), 0, kEnd);
    ASSERT_EQ(server.size(), static_cast<size_t>(kEnd / 100));
    EXPECT_EQ(TestKit::TraceBetween(peers->Trace(2), 0, kEnd), server);
    EXPECT_EQ(TestKit::TraceBetween(peers->Trace(1), 0, kDropTick), TestKit::TraceBetween(server, 0, kDropTick));
    EXPECT_FALSE(peers->Peer(0).Sync().errorInfo.isDetected);
    EXPECT_FALSE(Net(0).IsPlayerConnectedToServer(2));
    for (const int32_t peer : {0, 2}) {
        SCOPED_TRACE(peer);
        Galaxy& galaxy = peers->Peer(peer).GetGalaxy();
        const PlayerSetupSlot& slot = galaxy.Players().GetPlayerSetup().slots[1];
        EXPECT_EQ(slot.networkPlayerID, 0u);
        EXPECT_EQ(slot.aiDifficulty, static_cast<int32_t>(PlayerAIDifficulty::Hard));
        const PlayerFacet* ann = GetPlayerFacet(galaxy.GetPlayerEntity(1));
        ASSERT_NE(ann, nullptr);
        EXPECT_TRUE(ann->ai.isPlayerAIControlActive);
        EXPECT_TRUE(ann->ai.isUnitAIControlActive);
        EXPECT_EQ(Net(peer).Migration().target.newServerPlayerNetworkId, 3u);
    }
    EXPECT_EQ(chat.messages.size(), 2u) << "one quit notice on each machine still playing";
}

// With "Server Migration - Use Old Server" on, the next server is the first
// player joined whatever its id: the host's own client, player 1, at the
// game host port it joined with.
TEST_F(NetworkGame, TheUseOldServerSwitchNamesTheFirstPlayerJoinedAsTheNextServer)
{
    Net(0).migrationSwitches.useOldServer = true;
    HostJoinAndStart();
    ASSERT_TRUE(FramesUntil([&] { return Net(2).Migration().target.newServerPlayerNetworkId == 1u; }));
    for (int32_t peer = 0; peer < 3; ++peer) {
        EXPECT_EQ(Net(peer).Migration().target.oldServerPlayerNetworkId, 1u);
        EXPECT_EQ(Net(peer).Migration().target.newServerPlayerNetworkId, 1u);
        EXPECT_EQ(Net(peer).Migration().target.port, Net(0).gameHostPort);
    }
}

// With "Server Migration - Block New Clients" on at the next server, every
// rejoin is refused with result 3: each client hands the other humans to
// the computer and disconnects, and the migrated game waits for nobody.
TEST_F(NetworkGame, TheBlockNewClientsSwitchRefusesEveryRejoin)
{
    HostJoinAndStart();
    ASSERT_TRUE(FramesUntil([&] { return Net(2).Migration().target.newServerPlayerNetworkId == 2u; }));
    Net(1).migrationSwitches.blockNewClients = true;
    LoseTheHostAt(200, true);
    ASSERT_TRUE(FramesUntil([&] { return Net(2).lastJoinResult == kJoinRejectedByHost; }, 4000));
    ASSERT_TRUE(FramesUntil(
        [&] { return Net(2).Client().GetConnectionState() == ClientConnectionState::Disconnected; }));
    EXPECT_FALSE(Net(2).Migration().migrating);
    const PlayerSetup& setup = peers->Peer(2).GetGalaxy().Players().GetPlayerSetup();
    EXPECT_EQ(setup.slots[1].networkPlayerID, 0u);
    EXPECT_TRUE(GetPlayerFacet(peers->Peer(2).GetGalaxy().GetPlayerEntity(1))->ai.isPlayerAIControlActive);
    EXPECT_EQ(Net(1).lastJoinResult, kJoinRejectedByHost) << "its own client is refused alike";
}

// A second loss of the server within half a second of the first only
// delays the reconnect: one connection, 5 seconds after the second loss.
TEST_F(NetworkGame, ASecondServerLossWithinHalfASecondConnectsOnceFiveSecondsAfterIt)
{
    HostJoinAndStart();
    ASSERT_TRUE(FramesUntil([&] { return Net(2).Migration().target.newServerPlayerNetworkId == 2u; }));
    LoseTheHostAt(200, false);
    ASSERT_TRUE(FramesUntil([&] { return Net(2).Migration().migrating; }, 4000));
    peers->script = nullptr;
    const float firstLoss = NetworkTime();
    EXPECT_TRUE(Net(2).Migration().isTimerArmed);
    EXPECT_FLOAT_EQ(Net(2).Migration().reconnectTime, firstLoss + 0.5f);

    // 0.3 s later (under the half second) the server is lost again.
    peers->WallClock().Advance(0.3);
    const float secondLoss = NetworkTime();
    Net(2).OnServerLost();
    EXPECT_FLOAT_EQ(Net(2).Migration().reconnectTime, secondLoss + 5.0f);

    // Past the first deadline and up to just before the second, nothing
    // connects.
    auto privateState = [&] { return Net(2).Client().PrivateEndPoint().State(); };
    for (int32_t step = 0; step < 49; ++step) {
        peers->WallClock().Advance(0.1);
        peers->RunFrame();
        EXPECT_EQ(privateState(), ClientConnectionState::Disconnected) << "at step " << step;
    }
    EXPECT_TRUE(Net(2).Migration().isTimerArmed);
    peers->WallClock().Advance(0.2);
    peers->RunFrame();
    EXPECT_FALSE(Net(2).Migration().isTimerArmed) << "the one reconnect fired";
    EXPECT_NE(privateState(), ClientConnectionState::Disconnected);
    ASSERT_TRUE(FramesUntil([&] { return !Net(2).Migration().migrating; }));
    EXPECT_EQ(Net(2).Client().localPlayerNetworkId, 3u);
}

} // namespace
} // namespace Tarv
