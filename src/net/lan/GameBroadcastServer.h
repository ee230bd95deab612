#pragma once
// Answers LAN queries for a hosted game with its name, this machine's
// address and the game's port: only a well-formed query (a 4-byte frame
// holding 12), once per datagram, and only to a datagram at least as long
// as the answer.

#include "net/lan/GameBroadcastResponse.h"
#include "net/sockets/SocketEventCallback.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class SocketSystem;

class GameBroadcastServer final : public SocketEventCallback {
public:
    explicit GameBroadcastServer(SocketSystem& sockets) : sockets_(sockets) {}
    ~GameBroadcastServer() override;

    // Listens on the broadcast port (0: one the system picks); false when
    // it cannot be bound.
    bool Start(std::u16string_view gameName, int32_t gamePort, int32_t broadcastPort);
    void Stop();
    void Poll();
    void OnReceive(std::span<const uint8_t> message, const Platform::SocketAddress& sender) override;

    int32_t ListeningPort() const;
    int32_t expectedQueryValue = kBroadcastQueryValue;

private:
    SocketSystem& sockets_;
    GameBroadcastResponse answer_;
    uint32_t answeredSerial_ = 0;
};

} // namespace Tarv
