/*
 * Puts the lobby client's connection and the host test's listener on top of the socket layer.
 * Socket callbacks only append to a queue, and Poll hands the queued events to the lobby client in
 * the order they came, so its handlers do not run inside the socket layer's callbacks. Queued
 * messages still waiting at Close or destruction are wiped before their memory is given up.
 */
#include "net/lobby/SocketLobbySockets.h"

#include "net/endpoints/Client.h"
#include "net/lobby/LobbyWire.h"
#include "net/sockets/Socket.h"
#include "net/sockets/SocketEventCallback.h"
#include "net/sockets/SocketSystem.h"

#include <deque>
#include <vector>

namespace Tarv {

namespace {

// The socket layer reports inside its pump and its reads; the lobby
// client hears of each event, in order, when it polls.
class ClientLobbyConnection final : public LobbyConnection, private Client {
public:
    explicit ClientLobbyConnection(SocketSystem& sockets) : Client(sockets, u"QORClient") {}
    ~ClientLobbyConnection() override { WipeQueued(); }

    bool Connect(int32_t port, uint32_t address) override
    {
        Client::Connect(port, address);
        // True means the attempt is under way or done, not that the connection is open; that is
        // reported by an Opened event.
        return State() != ClientConnectionState::Disconnected;
    }

    void Send(std::span<const uint8_t> message) override
    {
        // Without a socket the message is dropped silently.
        if (Socket* socket = GetSocket())
            socket->Send(message);
    }

    void Poll(LobbyConnectionEvents& events) override
    {
        Client::Poll();
        while (!events_.empty()) {
            // The event is moved out and popped before its handler runs, so a handler may call
            // Close, which clears the queue, and still hold valid bytes.
            Event event = std::move(events_.front());
            events_.pop_front();
            switch (event.kind) {
            case Event::Opened: events.OnConnectionOpened(); break;
            case Event::Message: events.OnConnectionMessage(event.bytes); break;
            case Event::Closed: events.OnConnectionClosed(); break;
            }
        }
    }

    void Close() override
    {
        // Wiping comes first: clearing the queue frees the buffers and leaves nothing to wipe.
        WipeQueued();
        events_.clear();
        DropSocket();
    }

    int32_t LocalPort() const override { return GetSocket() ? GetSocket()->GetLocalAddress().port : 0; }
    uint32_t LocalAddress() const override { return GetSocket() ? GetSocket()->GetLocalAddress().ipAddress : 0; }

private:
    struct Event {
        enum Kind { Opened, Message, Closed } kind;
        std::vector<uint8_t> bytes;
    };

    void OnConnected() override { events_.push_back({Event::Opened, {}}); }
    void OnDisconnected(int32_t, std::u16string_view) override { events_.push_back({Event::Closed, {}}); }
    void OnReceive(std::span<const uint8_t> message) override
    {
        // Copied, because the event is delivered at a later poll and the span only views the
        // caller's bytes.
        events_.push_back({Event::Message, std::vector<uint8_t>(message.begin(), message.end())});
    }

    void WipeQueued()
    {
        for (Event& event : events_)
            WipeBytes(event.bytes);
    }

    std::deque<Event> events_;
};

class SocketHostTest final : public LobbyHostTestSocket, private SocketEventCallback {
public:
    explicit SocketHostTest(SocketSystem& sockets) : sockets_(sockets) {}
    ~SocketHostTest() override
    {
        if (socket)
            sockets_.ReleaseSocket(socket);
    }

    bool Listen(int32_t port) override
    {
        Socket* listening = sockets_.CreateSocket(u"GameHostTest-Socket", this, SocketKind::Tcp);
        if (!listening->Bind(port, 0))
            return false;
        return listening->Listen(10);
    }

    // The socket system accepts in its pump.
    void Poll() override {}

private:
    void OnAccept(Platform::SocketHandle handle) override
    {
        // The accepted handle belongs to this callback and is not wrapped in a Socket, so it must
        // be closed here. Sending is shut down first to end the stream in order.
        Platform::ShutdownSending(handle);
        Platform::CloseSocket(handle);
    }

    // Used again in the destructor, so the socket system must outlive this object.
    SocketSystem& sockets_;
};

} // namespace

std::unique_ptr<LobbyConnection> SocketLobbySockets::MakeConnection()
{
    return std::make_unique<ClientLobbyConnection>(sockets_);
}

std::unique_ptr<LobbyHostTestSocket> SocketLobbySockets::MakeHostTestSocket()
{
    return std::make_unique<SocketHostTest>(sockets_);
}

} // namespace Tarv
