// Feeds arbitrary bytes to the network's decoders as a peer would send
// them: through a socket queue's framing, cut into reads at the lengths
// the first byte picks, then every whole message to the game server (as a
// connection that has not joined, then as joined player 1), to an
// established game client's end point and to the LAN responder and
// searcher. Whatever the bytes, no frame claims more than it holds, no
// message is longer than the bytes given, and nothing is read outside a
// message. The sockets are real but connected to nothing: what the
// decoders answer goes nowhere.

#include "FuzzSupport.h"
#include "net/game/GameClient.h"
#include "net/game/GameServer.h"
#include "net/lan/GameBroadcastClient.h"
#include "net/lan/GameBroadcastServer.h"
#include "net/sockets/Socket.h"
#include "net/sockets/SocketSystem.h"

#include <cstdlib>
#include <span>
#include <vector>

namespace {

using namespace Tarv;

class AcceptingServer final : public GameServerImpl {
public:
    void OnStopped() override {}
    void CanJoin(Socket*, std::u16string_view name, bool, bool& accept) override { accept = name.size() < 21; }
    void CanRejoin(Socket*, uint32_t id, bool& accept) override { accept = id == 1; }
    void OnGameData(uint32_t id, std::span<const uint8_t>) override
    {
        if (id == 0)
            std::abort();
    }
    void OnPlayerJoined(uint32_t, std::u16string_view name, bool, int32_t, int32_t, int32_t) override
    {
        if (name.size() > 20)
            std::abort();
    }
    void OnPlayerLeft(uint32_t) override {}
};

class QuietClient final : public GameClientImpl {
public:
    void OnConnected() override {}
    void OnDisconnected(int32_t) override {}
    void OnGameInfoReceived() override {}
    void OnJoinResult(int32_t) override {}
    void OnGameData(std::span<const uint8_t>) override {}
};

class Found final : public GameBroadcastClientCallback {
public:
    void OnGameFound(const GameBroadcastResponse& response, int32_t) override
    {
        if (response.gameName.Length() > GameBroadcastResponse::kNameChars - 1)
            std::abort();
    }
};

struct Machines {
    Machines()
    {
        server.Host(0, u"Fuzz", u"Pass");
        connection = sockets.CreateSocket(u"Fuzz-Socket", nullptr, SocketKind::Udp);
        broadcast.Start(u"Fuzz", 6112, 0);
        search.callback = &found;
        search.Search(broadcast.ListeningPort(), SocketSystem::ResolveHostAddress(u"127.0.0.1"));
    }
    SocketSystem sockets;
    AcceptingServer serverImpl;
    GameServer server{sockets, serverImpl};
    QuietClient clientImpl;
    GameClient client{sockets, clientImpl};
    GameBroadcastServer broadcast{sockets};
    GameBroadcastClient search{sockets};
    Found found;
    Socket* connection = nullptr;
};

void Deliver(Machines& machines, std::span<const uint8_t> message)
{
    GameServer& server = machines.server;
    Socket* connection = machines.connection;
    GamePlayerRecord record;
    connection->ownerData = &record;
    server.OnReceive(connection, message);
    record = {1, 7000};
    server.OnReceive(connection, message);
    connection->ownerData = nullptr;

    GameClient::ProxyClient& endPoint = machines.client.PublicEndPoint();
    endPoint.established = true;
    endPoint.OnReceive(message);
    endPoint.established = false;
    if (machines.client.gameName.Length() > 20)
        std::abort();

    if (machines.broadcast.socket) {
        machines.broadcast.socket->lastDatagramLength = kBroadcastAnswerDatagramBytes;
        ++machines.broadcast.socket->datagramSerial;
        machines.broadcast.OnReceive(message, {});
    }
    machines.search.OnReceive(message, {});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceReports();
    static Machines* machines = new Machines();
    if (size == 0)
        return 0;
    // Reads of 1 to 256 bytes, as the first byte says.
    const size_t readSize = static_cast<size_t>(data[0]) + 1;
    const std::span<const uint8_t> bytes(data + 1, size - 1);
    SocketBuffer queue;
    size_t delivered = 0;
    for (size_t at = 0; at < bytes.size(); at += readSize) {
        queue.Append(bytes.subspan(at, std::min(readSize, bytes.size() - at)), true);
        std::span<const uint8_t> payload;
        SocketBuffer::Frame frame;
        while ((frame = queue.PeekFrame(payload)) == SocketBuffer::Frame::Complete) {
            delivered += 4 + payload.size();
            if (delivered > bytes.size())
                std::abort();
            const std::vector<uint8_t> message(payload.begin(), payload.end());
            queue.SkipFrame(payload);
            Deliver(*machines, message);
        }
        if (frame == SocketBuffer::Frame::TooLong)
            break;
    }
    // The server's answers are queued on a socket connected to nothing, and
    // the released sockets go.
    machines->connection->sendQueue.Clear();
    machines->sockets.Pump();
    return 0;
}
