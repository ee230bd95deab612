// The scripted "Duel" game played by three games whose every command
// travels through the lobby service's relay: the host created the custom
// game on the test lobby server, the two others joined it through the
// relay, and the service passes the game data between them over loopback.

#include "support/LobbyRelayTransport.h"
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace Tarv::TestKit {
namespace {

constexpr int32_t kTicks = 1000;
constexpr int32_t kSeed = 7;

class RelayedLockstep : public ::testing::Test {
protected:
    RelayedLockstep()
    {
        server.accounts[u"ann"] = {u"a-pass", {u"Ann"}, {}};
        server.accounts[u"bob"] = {u"b-pass", {u"Bob"}, {}};
        server.accounts[u"cid"] = {u"c-pass", {u"Cid"}, {}};
    }

    bool Pump(const std::function<bool()>& done) { return PumpUntil(server, system, {&host, &bob, &cid}, done); }

    void LogIn(LobbyPeer& peer, std::u16string_view account, std::u16string_view password, std::u16string_view player)
    {
        peer.client.Connect(server.Port(), TestLobbyServer::LoopbackAddress());
        ASSERT_TRUE(Pump([&] { return peer.client.IsConnected(); }));
        peer.client.Login(account, password);
        peer.client.SelectPlayer(player);
        ASSERT_TRUE(Pump([&] { return peer.client.IsReadyForLobby(); }));
    }

    // Joins the host's game through the relay; the network id it was given.
    int32_t JoinThroughRelay(LobbyPeer& peer, std::u16string_view player)
    {
        peer.client.JoinCustomGame(u"Relay Duel", u"duel");
        const size_t before = peer.listener.lines.size();
        peer.client.RelayJoin(u"Relay Duel", player, false, 0, 0, 0);
        int32_t id = -1;
        Pump([&] {
            for (size_t i = before; i < peer.listener.lines.size(); ++i) {
                const std::u16string& line = peer.listener.lines[i];
                if (line.starts_with(u"RelayJoinResult ") && line.ends_with(u" Relay Duel 0"))
                    id = std::stoi(std::string(line.begin() + 16, line.end()));
            }
            return id > 0;
        });
        return id;
    }

    ReportCapture reports;
    TestLobbyServer server;
    SocketSystem system;
    LobbyPeer host{system};
    LobbyPeer bob{system};
    LobbyPeer cid{system};
    // Made once the games joined; they outlive the games they carry.
    std::optional<LobbyRelayTransport> transports[3];
    // The service's relay numbers the host 1 and its players from 2.
    LockstepPeers peers{std::vector<uint32_t>{1, 2, 3}};
};

TEST_F(RelayedLockstep, ThreeGamesPlayAThousandTicksThroughTheRelayAndAgree)
{
    LogIn(host, u"ann", u"a-pass", u"Ann");
    LogIn(bob, u"bob", u"b-pass", u"Bob");
    LogIn(cid, u"cid", u"c-pass", u"Cid");
    QORCustomGameInfo info;
    info.gameName = u"Relay Duel";
    info.password = u"duel";
    info.scenarioName = u"Duel";
    host.client.CreateCustomGame(info);
    ASSERT_TRUE(Pump([&] { return host.listener.Saw(u"CreateCustomGameResult 0 1"); }));
    ASSERT_EQ(JoinThroughRelay(bob, u"Bob"), 2);
    ASSERT_EQ(JoinThroughRelay(cid, u"Cid"), 3);

    transports[0].emplace(host, 1, true);
    transports[1].emplace(bob, 2, false);
    transports[2].emplace(cid, 3, false);
    for (int32_t peer = 0; peer < 3; ++peer)
        peers.Peer(peer).SetTransport(&*transports[peer]);

    std::vector<ScenarioPlayer> lobby = DuelLobby();
    lobby[0].networkId = 1;
    lobby[1].networkId = 2;
    LockstepOrders orders;
    peers.script = [&](int32_t peer, Game& game) {
        server.Poll();
        system.Pump();
        host.client.Update();
        bob.client.Update();
        cid.client.Update();
        orders.OnFrame(peer, game);
    };
    peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), lobby, kSeed);
    ASSERT_TRUE(peers.RunAllUntilTick(kTicks));

    // Each peer's trace up to the tick all reached.
    const auto upto = [](std::vector<TracePoint> trace) {
        std::erase_if(trace, [](const TracePoint& point) { return point.tick >= kTicks; });
        return trace;
    };
    const std::vector<TracePoint> trace = upto(peers.Trace(0));
    ASSERT_EQ(trace.size(), static_cast<size_t>(kTicks / 100));
    // The peers agree on checksums taken, not on rows of zeros.
    EXPECT_TRUE(std::ranges::all_of(trace, [](const TracePoint& point) { return point.checksum != 0; }));
    for (int32_t peer = 1; peer < peers.Count(); ++peer)
        EXPECT_EQ(upto(peers.Trace(peer)), trace) << "peer " << peer;
    EXPECT_FALSE(peers.Peer(0).Sync().errorInfo.isDetected);
    // Every command went through the service: nothing moved between the
    // games but what it relayed.
    EXPECT_GT(server.relayedBytes, 0);
    EXPECT_EQ(peers.Network().BytesCarried(), 0);
    EXPECT_EQ(CountRan(peers.Peer(0).Commands()), orders.sent);

    // A game alone given the same commands on the same ticks runs the same.
    ReplayedGame local(GalaxyScenario::SetupOfFile(u"Duel"), lobby, kSeed, peers.Peer(0).Commands());
    local.RunTicks(kTicks);
    EXPECT_EQ(local.Trace(), trace);
}

} // namespace
} // namespace Tarv::TestKit
