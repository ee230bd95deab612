// The game server and game client on the loopback address: the Hello
// exchange, the game information, joins with their results in the order
// of their checks, network ids in order of joining, game data both ways,
// rejoins, and a connection that never joined, which may not speak in the
// game. Twenty clients joining and leaving for a thousand rounds leave no
// descriptor and no socket behind.
#include "net/game/GameClient.h"
#include "net/game/GameServer.h"
#include "net/game/GamePacket.h"
#include "support/FakeTicks.h"
#include "support/NetTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Loopback;
using TestKit::RunFramesUntil;

class StubServerImpl final : public GameServerImpl {
public:
    void OnStopped() override { ++stopped; }
    void CanJoin(Socket*, std::u16string_view, bool, bool& accept) override { accept = acceptJoins; }
    void CanRejoin(Socket*, uint32_t id, bool& accept) override { accept = id == rejoinable; }
    void OnGameData(uint32_t id, std::span<const uint8_t> data) override
    {
        data_.push_back({id, std::vector<uint8_t>(data.begin(), data.end())});
    }
    void OnPlayerJoined(uint32_t id, std::u16string_view name, bool, int32_t, int32_t, int32_t) override
    {
        joined.push_back(id);
        names.emplace_back(name);
    }
    void OnPlayerLeft(uint32_t id) override { left.push_back(id); }

    bool acceptJoins = true;
    uint32_t rejoinable = 0;
    int32_t stopped = 0;
    std::vector<uint32_t> joined;
    std::vector<std::u16string> names;
    std::vector<uint32_t> left;
    struct Data {
        uint32_t id;
        std::vector<uint8_t> bytes;
    };
    std::vector<Data> data_;
};

class StubClientImpl final : public GameClientImpl {
public:
    void OnConnected() override { ++connected; }
    void OnDisconnected(int32_t) override { ++disconnected; }
    void OnGameInfoReceived() override { ++infos; }
    void OnJoinResult(int32_t result) override { results.push_back(result); }
    void OnGameData(std::span<const uint8_t> data) override { data_.emplace_back(data.begin(), data.end()); }

    int32_t connected = 0;
    int32_t disconnected = 0;
    int32_t infos = 0;
    std::vector<int32_t> results;
    std::vector<std::vector<uint8_t>> data_;
};

struct TestClient {
    explicit TestClient(SocketSystem& sockets) : client(sockets, impl) {}
    StubClientImpl impl;
    GameClient client;
};

class GameProtocol : public testing::Test {
protected:
    void Host(std::u16string_view name = u"Nebula", std::u16string_view password = u"")
    {
        ASSERT_TRUE(server.Host(0, name, password));
    }
    void Frame()
    {
        sockets.Pump();
        server.Update();
        for (const std::unique_ptr<TestClient>& client : clients)
            client->client.Update();
    }
    bool Until(const std::function<bool()>& done) { return RunFramesUntil(done, [&] { Frame(); }, 500); }
    // A client connected to the server, its game information received.
    GameClient& Connect()
    {
        clients.push_back(std::make_unique<TestClient>(sockets));
        TestClient& added = *clients.back();
        added.client.PublicEndPoint().Connect(server.ListeningPort(), Loopback());
        EXPECT_TRUE(Until([&] { return added.impl.infos == 1; }));
        return added.client;
    }
    StubClientImpl& Impl(const GameClient& client)
    {
        for (const std::unique_ptr<TestClient>& held : clients) {
            if (&held->client == &client)
                return held->impl;
        }
        return clients.front()->impl;
    }
    int32_t Join(GameClient& client, std::u16string_view password = u"", std::u16string_view name = u"Ann")
    {
        StubClientImpl& impl = Impl(client);
        const size_t before = impl.results.size();
        client.SendJoin(password, 7000, name, false, 1, 2, 3);
        EXPECT_TRUE(Until([&] { return impl.results.size() > before; }));
        return impl.results.empty() ? -1 : impl.results.back();
    }

    // Ten seconds in: the server's first frame pings every connection.
    TestKit::FakeTicks clock;
    SocketSystem sockets;
    StubServerImpl serverImpl;
    GameServer server{sockets, serverImpl};
    std::vector<std::unique_ptr<TestClient>> clients;
};

TEST_F(GameProtocol, TheGameInformationCarriesTheFirstTwentyCharactersAndWhetherAPasswordIsSet)
{
    Host(u"A game name of thirty letters!", u"secret");
    GameClient& client = Connect();
    EXPECT_EQ(client.GetConnectionState(), ClientConnectionState::Connected);
    EXPECT_EQ(client.gameName.View(), u"A game name of thirt");
    EXPECT_TRUE(client.hasPassword);
    EXPECT_EQ(client.playerLimit, 10);
    // The status text tells that a password is set, never the password.
    EXPECT_EQ(server.GetStatusText(), u"GameName:A game name of thirty letters!  Password:Set  PlayerCount:0");
}

TEST_F(GameProtocol, JoinsAreAnsweredByTheFirstFailingCheckAndIdsCountInOrderOfJoining)
{
    Host(u"Nebula", u"Pass");
    GameClient& first = Connect();
    // The password is compared exactly.
    EXPECT_EQ(Join(first, u"pass"), kJoinWrongPassword);
    EXPECT_EQ(first.joinState, GameJoinState::NotJoined);
    EXPECT_EQ(Join(first, u"Pass"), kJoinAccepted);
    EXPECT_EQ(first.localPlayerNetworkId, 1u);
    // A second join on the connection keeps the first id.
    EXPECT_EQ(Join(first, u"Pass"), kJoinAlreadyJoined);
    EXPECT_EQ(serverImpl.joined, (std::vector<uint32_t>{1}));
    // The host refuses.
    serverImpl.acceptJoins = false;
    GameClient& refused = Connect();
    EXPECT_EQ(Join(refused, u"Pass"), kJoinRejectedByHost);
    serverImpl.acceptJoins = true;
    // 1 and 2 joined, 1 left: the next is 3.
    GameClient& second = Connect();
    EXPECT_EQ(Join(second, u"Pass"), kJoinAccepted);
    EXPECT_EQ(second.localPlayerNetworkId, 2u);
    first.Disconnect();
    ASSERT_TRUE(Until([&] { return serverImpl.left.size() == 1; }));
    EXPECT_EQ(serverImpl.left, (std::vector<uint32_t>{1}));
    GameClient& third = Connect();
    EXPECT_EQ(Join(third, u"Pass"), kJoinAccepted);
    EXPECT_EQ(third.localPlayerNetworkId, 3u);
}

TEST_F(GameProtocol, AFullGameRefusesTheEleventhJoinAndAWrongVersionGoesBeforeFullness)
{
    Host();
    for (int32_t i = 0; i < GameServer::kHostedPlayerLimit; ++i)
        ASSERT_EQ(Join(Connect()), kJoinAccepted);
    GameClient& eleventh = Connect();
    EXPECT_EQ(Join(eleventh), kJoinGameFull);
    EXPECT_EQ(eleventh.localPlayerNetworkId, 0u);
    // The same game, a join of version 11 with the right password.
    JoinRequest request;
    request.version = 11;
    eleventh.Established()->GetSocket()->Send(MakeJoinRequest(request));
    ASSERT_TRUE(Until([&] { return Impl(eleventh).results.size() == 2; }));
    EXPECT_EQ(Impl(eleventh).results.back(), kJoinVersionDiffers);
}

TEST_F(GameProtocol, GameDataTravelsBothWaysAndAConnectionThatNeverJoinedIsNotHeard)
{
    Host();
    GameClient& joined = Connect();
    ASSERT_EQ(Join(joined), kJoinAccepted);
    GameClient& stranger = Connect();
    const std::vector<uint8_t> payload = {1, 2, 3, 4, 5};
    stranger.SendGameData(payload);
    joined.SendGameData(payload);
    ASSERT_TRUE(Until([&] { return !serverImpl.data_.empty(); }));
    for (int32_t i = 0; i < 10; ++i)
        Frame();
    ASSERT_EQ(serverImpl.data_.size(), 1u);
    EXPECT_EQ(serverImpl.data_[0].id, 1u);
    EXPECT_EQ(serverImpl.data_[0].bytes, payload);
    // The server's data reaches every joined player, not the stranger.
    server.SendGameData(payload);
    ASSERT_TRUE(Until([&] { return Impl(joined).data_.size() == 1; }));
    EXPECT_EQ(Impl(joined).data_[0], payload);
    EXPECT_TRUE(Impl(stranger).data_.empty());
}

TEST_F(GameProtocol, ARejoinKeepsItsIdButNeverTakesTheIdOfAPlayerStillConnected)
{
    Host();
    GameClient& first = Connect();
    ASSERT_EQ(Join(first), kJoinAccepted);
    serverImpl.rejoinable = 1;
    // Player 1 is still here: a second connection asking for its id is refused.
    GameClient& impostor = Connect();
    impostor.SendRejoin(1, 7000);
    ASSERT_TRUE(Until([&] { return !Impl(impostor).results.empty(); }));
    EXPECT_EQ(Impl(impostor).results.back(), kJoinRejectedByHost);
    EXPECT_EQ(serverImpl.joined, (std::vector<uint32_t>{1}));
    // Once player 1 left, its rejoin is taken with its id; the counter stays.
    first.Disconnect();
    ASSERT_TRUE(Until([&] { return serverImpl.left.size() == 1; }));
    GameClient& back = Connect();
    back.SendRejoin(1, 7000);
    ASSERT_TRUE(Until([&] { return !Impl(back).results.empty(); }));
    EXPECT_EQ(Impl(back).results.back(), kJoinAccepted);
    EXPECT_EQ(back.localPlayerNetworkId, 1u);
    EXPECT_EQ(server.LastPlayerId(), 1u);
    // An id no slot holds is refused with 3.
    GameClient& unknown = Connect();
    unknown.SendRejoin(9, 7000);
    ASSERT_TRUE(Until([&] { return !Impl(unknown).results.empty(); }));
    EXPECT_EQ(Impl(unknown).results.back(), kJoinRejectedByHost);
}

TEST_F(GameProtocol, ADisconnectedClientReportsOnceAndOnlyAfterBothEndPointsFailed)
{
    Host();
    clients.push_back(std::make_unique<TestClient>(sockets));
    TestClient& both = *clients.back();
    // The private end point reaches nothing: a port picked and left unused.
    both.client.PrivateEndPoint().Connect(TestKit::PickFreePort(), Loopback());
    both.client.PublicEndPoint().Connect(server.ListeningPort(), Loopback());
    ASSERT_TRUE(Until([&] { return both.impl.infos == 1; }));
    EXPECT_EQ(both.impl.disconnected, 0);
    EXPECT_EQ(both.client.PrivateEndPoint().State(), ClientConnectionState::Disconnected);
    server.Shutdown();
    ASSERT_TRUE(Until([&] { return both.impl.disconnected == 1; }));
    for (int32_t i = 0; i < 10; ++i)
        Frame();
    EXPECT_EQ(both.impl.disconnected, 1);
    EXPECT_EQ(both.client.joinState, GameJoinState::NotJoined);
}

TEST_F(GameProtocol, TwentyClientsJoiningAndLeavingForAThousandRoundsLeaveNothingBehind)
{
    Host();
    for (int32_t i = 0; i < 20; ++i)
        clients.push_back(std::make_unique<TestClient>(sockets));
    // Each round the twenty connect, one a frame (the listen backlog is
    // ten), ten join (the game's limit; ten are refused as full) and all
    // leave again.
    auto round = [&] {
        for (const std::unique_ptr<TestClient>& held : clients) {
            held->client.PublicEndPoint().Connect(server.ListeningPort(), Loopback());
            Frame();
        }
        EXPECT_TRUE(Until([&] {
            for (const std::unique_ptr<TestClient>& held : clients) {
                if (!held->client.hasGameInfo)
                    return false;
            }
            return true;
        }));
        for (const std::unique_ptr<TestClient>& held : clients)
            held->client.SendJoin(u"", 7000, u"Churn", false, 0, 0, 0);
        EXPECT_TRUE(Until([&] { return server.Players().size() == 10u; }));
        for (const std::unique_ptr<TestClient>& held : clients)
            held->client.Disconnect();
        EXPECT_TRUE(Until([&] { return server.Accepted().empty(); }));
        sockets.Pump();
    };
    round();
    const int32_t descriptors = Platform::CountOpenDescriptors();
    const int32_t live = sockets.LiveCount();
    ASSERT_GT(descriptors, 0);
    for (int32_t i = 1; i < 1000 && !HasFailure(); ++i)
        round();
    EXPECT_EQ(Platform::CountOpenDescriptors(), descriptors);
    EXPECT_EQ(sockets.LiveCount(), live);
    EXPECT_EQ(server.LastPlayerId(), 10000u);
}

} // namespace
} // namespace Tarv
