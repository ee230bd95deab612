#pragma once
// One outgoing TCP connection: Disconnected, Connecting, Connected. The
// socket's events become the client's own operations, so a subclass sees
// whole messages and connection changes; OnDisconnected is called once for
// every connection that left Disconnected.

#include "foundation/text/FixedString.h"
#include "net/sockets/SocketEventCallback.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class Socket;
class SocketSystem;

enum class ClientConnectionState : int32_t { Disconnected = 0, Connecting = 1, Connected = 2 };

// "Disconnected", "Connecting", "Connected".
const char16_t* GetConnectionStateName(ClientConnectionState state);

class Client {
public:
    Client(SocketSystem& sockets, std::u16string_view name);
    // Releases the socket; reports nothing.
    virtual ~Client();
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    // The per-frame step (after the read).
    virtual void Update() {}
    virtual void OnConnecting(int32_t /*port*/, uint32_t /*address*/) {}
    virtual void OnConnected() = 0;
    virtual void OnDisconnected(int32_t code, std::u16string_view text) = 0;
    virtual void OnReceive(std::span<const uint8_t> message) = 0;

    // The address in network order; the socket's connect result.
    int32_t Connect(int32_t port, uint32_t address);
    void Disconnect();
    // The owner's frame: one read while connected, then Update.
    void Poll();

    ClientConnectionState State() const { return state_; }
    Socket* GetSocket() const { return socket_; }
    SocketSystem& Sockets() const { return sockets_; }
    std::u16string_view Name() const { return name_.View(); }

protected:
    // The socket released, the state Disconnected, without a report.
    void DropSocket();
    void SetState(ClientConnectionState state) { state_ = state; }

private:
    class ClientSocketEventCallback final : public SocketEventCallback {
    public:
        explicit ClientSocketEventCallback(Client& client) : client_(client) {}
        void OnError(int32_t code, std::u16string_view text) override;
        void OnConnect() override;
        void OnClose() override { client_.Disconnect(); }
        void OnReceive(std::span<const uint8_t> message, const Platform::SocketAddress& sender) override;

    private:
        Client& client_;
    };

    SocketSystem& sockets_;
    FixedString<256> name_;
    Socket* socket_ = nullptr;
    ClientSocketEventCallback callback_{*this};
    ClientConnectionState state_ = ClientConnectionState::Disconnected;
};

} // namespace Tarv
