#pragma once
// Several peers in one process: one runs the game server (and its own
// client, connected to it), the others are clients connected to it. A
// payload sent is copied into the inbox of each peer it goes to and waits
// there until that peer pumps its transport, as it would wait on a socket,
// so no peer's commands ever run inside another peer's frame.
//
// A test may cut a peer off (what it sends is lost and nothing reaches
// it), or hold its payloads back and let them go later.

#include "game/transport/CommandTransport.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace Tarv {

class InMemoryNetwork {
public:
    InMemoryNetwork();
    InMemoryNetwork(const InMemoryNetwork&) = delete;
    InMemoryNetwork& operator=(const InMemoryNetwork&) = delete;
    ~InMemoryNetwork();

    // The peer that runs the game server; one per network.
    CommandTransport& AddServer(uint32_t networkId);
    CommandTransport& AddClient(uint32_t networkId);

    // While cut off, what the peer sends is lost and nothing reaches it.
    void SetCutOff(uint32_t networkId, bool cutOff);
    // The round trip the server measures to the peer.
    void SetRoundTrip(uint32_t networkId, float seconds);

    // Payloads waiting for the peer.
    int32_t Waiting(uint32_t networkId) const;
    int64_t BytesCarried() const { return bytesCarried_; }

private:
    class Endpoint;
    Endpoint* Find(uint32_t networkId) const;
    void Deliver(Endpoint& to, std::span<const uint8_t> payload, const PayloadOrigin& origin);
    void Add(std::unique_ptr<Endpoint> endpoint);

    std::vector<std::unique_ptr<Endpoint>> endpoints_;
    Endpoint* server_ = nullptr;
    int64_t bytesCarried_ = 0;
};

} // namespace Tarv
