// LAN discovery on the loopback address. The sandbox's loopback carries no
// broadcast, so the searches here go to 127.0.0.1 on the responder's port:
// the same query and answer, sent to one address. A host answers only a
// well-formed query, once a datagram, and never with more bytes than the
// datagram that asked.
#include "net/lan/GameBroadcastClient.h"
#include "net/lan/GameBroadcastServer.h"
#include "support/NetTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using TestKit::Loopback;

class FoundGames final : public GameBroadcastClientCallback {
public:
    void OnGameFound(const GameBroadcastResponse& response, int32_t index) override
    {
        found.push_back(response);
        indices.push_back(index);
    }
    std::vector<GameBroadcastResponse> found;
    std::vector<int32_t> indices;
};

// A datagram socket that sends raw bytes and reads what comes back.
class RawDatagram {
public:
    RawDatagram() : handle_(Platform::OpenSocket(Platform::SocketType::Datagram)) { Platform::BindSocket(handle_, 0, 0); }
    ~RawDatagram() { Platform::CloseSocket(handle_); }
    void SendTo(int32_t port, const std::vector<uint8_t>& bytes)
    {
        Platform::SendBytesTo(handle_, bytes.data(), bytes.size(), {Loopback(), static_cast<uint16_t>(port)});
    }
    // The lengths of the datagrams that arrived.
    std::vector<int64_t> ReadAll()
    {
        std::vector<int64_t> lengths;
        uint8_t bytes[2048];
        Platform::SocketAddress from;
        for (int64_t read; (read = Platform::ReceiveBytesFrom(handle_, bytes, sizeof(bytes), from)) >= 0;)
            lengths.push_back(read);
        return lengths;
    }

private:
    Platform::SocketHandle handle_;
};

class LanDiscovery : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Start(u"A name of twenty chr", 6112, 0)); }
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            sockets.Pump();
            server.Poll();
            client.Poll();
        }
    }

    SocketSystem sockets;
    GameBroadcastServer server{sockets};
    GameBroadcastClient client{sockets};
    FoundGames games;
};

TEST_F(LanDiscovery, ASearchFindsTheGameWithItsFirstFifteenCharactersAndItsPort)
{
    client.callback = &games;
    client.Search(server.ListeningPort(), Loopback());
    ASSERT_TRUE(TestKit::RunFramesUntil([&] { return !games.found.empty(); }, [&] { Frames(1); }, 200));
    EXPECT_EQ(games.found[0].gameName.View(), u"A name of twent");
    EXPECT_EQ(games.found[0].gamePort, 6112);
    EXPECT_EQ(games.indices, (std::vector<int32_t>{0}));
    // A second search empties the list before any answer arrives.
    client.Search(server.ListeningPort(), Loopback());
    EXPECT_TRUE(client.Answers().empty());
    ASSERT_TRUE(TestKit::RunFramesUntil([&] { return client.Answers().size() == 1; }, [&] { Frames(1); }, 200));
}

TEST_F(LanDiscovery, OnlyAWellFormedQueryAsLongAsTheAnswerIsAnsweredAndOnlyOnce)
{
    RawDatagram asker;
    const std::vector<uint8_t> query = MakeBroadcastQueryDatagram();
    std::vector<uint8_t> wrongValue = query;
    wrongValue[4] = 13;
    // The bare 8-byte query would draw 44 bytes for 8.
    const std::vector<uint8_t> bare(query.begin(), query.begin() + 8);
    std::vector<uint8_t> twice = query;
    twice.insert(twice.end(), query.begin(), query.begin() + 8);
    std::vector<uint8_t> brokenLength = query;
    brokenLength[0] = 5;
    for (const std::vector<uint8_t>* datagram : std::initializer_list<const std::vector<uint8_t>*>{&wrongValue, &bare, &brokenLength})
        asker.SendTo(server.ListeningPort(), *datagram);
    Frames(20);
    EXPECT_TRUE(asker.ReadAll().empty());
    // Two queries in one 52-byte datagram: one 44-byte answer.
    asker.SendTo(server.ListeningPort(), twice);
    Frames(20);
    EXPECT_EQ(asker.ReadAll(), (std::vector<int64_t>{44}));
}

TEST_F(LanDiscovery, TheSearcherListsEveryFortyByteAnswerAndIgnoresOtherLengths)
{
    client.callback = &games;
    client.Search(server.ListeningPort(), Loopback());
    ASSERT_TRUE(TestKit::RunFramesUntil([&] { return games.found.size() == 1; }, [&] { Frames(1); }, 200));
    // The same host answering again is listed again; a 39-byte answer is not.
    GameBroadcastResponse response;
    response.gameName = u"Other";
    response.gamePort = 7000;
    const auto encoded = response.Encode();
    std::vector<uint8_t> answer = TestKit::Framed(encoded);
    std::vector<uint8_t> shortAnswer = TestKit::Framed(std::span(encoded).first(39));
    RawDatagram host;
    host.SendTo(client.socket->local.port, answer);
    host.SendTo(client.socket->local.port, shortAnswer);
    host.SendTo(client.socket->local.port, answer);
    ASSERT_TRUE(TestKit::RunFramesUntil([&] { return games.found.size() == 3; }, [&] { Frames(1); }, 200));
    Frames(10);
    EXPECT_EQ(games.found.size(), 3u);
    EXPECT_EQ(games.found[2].gameName.View(), u"Other");
    EXPECT_EQ(games.indices, (std::vector<int32_t>{0, 1, 2}));
}

// Any machine on the network may answer a search, and without end: the
// list stops at its bound, and a new search lists again.
TEST_F(LanDiscovery, ASearchListsAtMostItsBoundOfAnswers)
{
    client.callback = &games;
    GameBroadcastResponse response;
    response.gameName = u"Flood";
    const auto encoded = response.Encode();
    for (size_t i = 0; i < GameBroadcastClient::kMaxAnswers + 10; ++i)
        client.OnReceive(encoded, {});
    EXPECT_EQ(client.Answers().size(), GameBroadcastClient::kMaxAnswers);
    EXPECT_EQ(games.indices.size(), GameBroadcastClient::kMaxAnswers);
    EXPECT_EQ(games.indices.back(), static_cast<int32_t>(GameBroadcastClient::kMaxAnswers) - 1);
    client.Search(server.ListeningPort(), Loopback());
    client.OnReceive(encoded, {});
    EXPECT_EQ(client.Answers().size(), 1u);
}

} // namespace
} // namespace Tarv
