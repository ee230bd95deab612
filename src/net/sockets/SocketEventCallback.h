#pragma once
// What a socket reports to its owner. The socket system sets the back
// pointer when it makes the socket and clears it when the socket is
// released; every operation is empty unless an owner needs it.

#include "net/sockets/IpAddressAndPort.h"
#include "platform/SocketApi.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class Socket;

class SocketEventCallback {
public:
    virtual ~SocketEventCallback() = default;

    virtual void OnError(int32_t /*code*/, std::u16string_view /*text*/) {}
    // A listening socket accepted a connection.
    virtual void OnAccept(Platform::SocketHandle /*handle*/) {}
    virtual void OnConnect() {}
    // The peer closed, or sending failed.
    virtual void OnClose() {}
    // One complete message.
    virtual void OnReceive(std::span<const uint8_t> /*message*/, const Platform::SocketAddress& /*sender*/) {}

    Socket* socket = nullptr;
};

} // namespace Tarv
