#pragma once
// Finds games on the local network: one query to the broadcast address on
// the broadcast port, and every well-formed answer listed in order of
// arrival (a host that answers twice is listed twice), up to a bound a
// search. A new search replaces the socket and empties the list, so late
// answers to an older search are dropped with its socket.

#include "net/lan/GameBroadcastResponse.h"
#include "net/sockets/SocketEventCallback.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarv {

class SocketSystem;

class GameBroadcastClientCallback {
public:
    virtual void OnGameFound(const GameBroadcastResponse& response, int32_t index) = 0;

protected:
    ~GameBroadcastClientCallback() = default;
};

class GameBroadcastClient final : public SocketEventCallback {
public:
    static constexpr uint32_t kBroadcastAddress = 0xFFFFFFFFu;
    // Answers past this many to one search are dropped: any machine on the
    // network may answer, and without end.
    static constexpr size_t kMaxAnswers = 1024;

    explicit GameBroadcastClient(SocketSystem& sockets) : sockets_(sockets) {}
    ~GameBroadcastClient() override;

    // To the address (the broadcast address by default) on the port.
    void Search(int32_t port, uint32_t address = kBroadcastAddress);
    void Stop();
    // The owner's frame: one read.
    void Poll();
    void OnReceive(std::span<const uint8_t> message, const Platform::SocketAddress& sender) override;

    GameBroadcastClientCallback* callback = nullptr;
    const std::vector<GameBroadcastResponse>& Answers() const { return answers_; }

private:
    SocketSystem& sockets_;
    std::vector<GameBroadcastResponse> answers_;
};

} // namespace Tarv
