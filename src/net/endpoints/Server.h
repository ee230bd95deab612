#pragma once
// A listening TCP socket and the connections it accepted, in order of
// acceptance, each with its round-trip time. Every five seconds of real
// time each connection is pinged; the subclass hands the echo back to
// OnPong. Socket events become the server's own operations.

#include "foundation/text/FixedString.h"
#include "net/sockets/SocketEventCallback.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace Tarv {

class Socket;
class SocketSystem;

// Seconds of real time since start, as every network time.
float NetworkTime();

class Server {
public:
    static constexpr int32_t kListenBacklog = 10;
    static constexpr float kPingPeriodSeconds = 5.0f;

    class AcceptedSocketEventCallback;
    struct AcceptedSocketInfo {
        Socket* socket = nullptr;
        float roundTripSeconds = 0.0f;
        std::unique_ptr<AcceptedSocketEventCallback> callback;
    };

    Server(SocketSystem& sockets, std::u16string_view name);
    // Closes the connections and the listening socket; reports nothing.
    virtual ~Server();
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    virtual void OnStarted(int32_t /*port*/) {}
    virtual void OnStopped() {}
    virtual void OnSocketAccepted(Socket* socket) = 0;
    virtual void OnSocketClosed(Socket* socket) = 0;
    virtual void OnReceive(Socket* socket, std::span<const uint8_t> message) = 0;
    virtual void OnUpdate() {}
    virtual void SendPing(Socket* socket, float now) = 0;

    // Listens on the port (0: one the system picks) on every interface.
    bool Start(int32_t port);
    void Stop();
    void CloseAcceptedSocket(Socket* socket);
    // The owner's frame: one read of every connection, OnUpdate, pings.
    void Update();
    void OnPong(Socket* socket, float echoedTime);

    bool IsStarted() const { return listener_ != nullptr; }
    // Stop is closing the connections.
    bool IsStopping() const { return isStopping_; }
    // The port listened on; 0 while stopped.
    int32_t ListeningPort() const;
    Socket* Listener() const { return listener_; }
    const std::vector<AcceptedSocketInfo>& Accepted() const { return accepted_; }
    SocketSystem& Sockets() const { return sockets_; }
    std::u16string_view Name() const { return name_.View(); }

private:
    class ListenerSocketEventCallback final : public SocketEventCallback {
    public:
        explicit ListenerSocketEventCallback(Server& server) : server_(server) {}
        void OnAccept(Platform::SocketHandle handle) override;

    private:
        Server& server_;
    };
    void SendPings();
    void Accept(Platform::SocketHandle handle);
    void CloseAll();

    SocketSystem& sockets_;
    FixedString<256> name_;
    Socket* listener_ = nullptr;
    ListenerSocketEventCallback listenerCallback_{*this};
    std::vector<AcceptedSocketInfo> accepted_;
    float lastPingTime_ = 0.0f;
    bool isStopping_ = false;
};

class Server::AcceptedSocketEventCallback final : public SocketEventCallback {
public:
    explicit AcceptedSocketEventCallback(Server& server) : server_(server) {}
    void OnClose() override { server_.CloseAcceptedSocket(socket); }
    void OnReceive(std::span<const uint8_t> message, const Platform::SocketAddress&) override
    {
        server_.OnReceive(socket, message);
    }

private:
    Server& server_;
};

} // namespace Tarv
