#pragma once
// What the lobby client needs of the network: one TCP connection that
// carries whole messages (each framed by a 32-bit little-endian length on
// the stream), polled once per frame, and a listening socket for the game
// host test that closes every connection that reaches it. Addresses are
// IPv4 in network byte order, ports in host order.

#include <cstdint>
#include <memory>
#include <span>

namespace Tarv {

class LobbyConnectionEvents {
public:
    virtual void OnConnectionOpened() = 0;
    // One whole message, without its length.
    virtual void OnConnectionMessage(std::span<const uint8_t> message) = 0;
    // The peer closed, a send failed, the connect failed, or the stream
    // broke its framing. The connection is then closed for good.
    virtual void OnConnectionClosed() = 0;

protected:
    ~LobbyConnectionEvents() = default;
};

class LobbyConnection {
public:
    virtual ~LobbyConnection() = default;
    // Starts connecting; false when not even that could start.
    virtual bool Connect(int32_t port, uint32_t address) = 0;
    // Queues one message and sends what it can at once.
    virtual void Send(std::span<const uint8_t> message) = 0;
    // Completes a pending connect, sends what waits, reads once and hands
    // each whole message to the events.
    virtual void Poll(LobbyConnectionEvents& events) = 0;
    virtual void Close() = 0;
    virtual int32_t LocalPort() const = 0;
    virtual uint32_t LocalAddress() const = 0;
};

class LobbyHostTestSocket {
public:
    virtual ~LobbyHostTestSocket() = default;
    // Binds every interface on the port and listens; false when binding
    // failed.
    virtual bool Listen(int32_t port) = 0;
    // Closes each connection that arrived.
    virtual void Poll() = 0;
};

class LobbySockets {
public:
    virtual std::unique_ptr<LobbyConnection> MakeConnection() = 0;
    virtual std::unique_ptr<LobbyHostTestSocket> MakeHostTestSocket() = 0;

protected:
    ~LobbySockets() = default;
};

} // namespace Tarv
