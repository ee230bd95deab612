/*
 * Joins several peers in one process by giving each an Endpoint whose sends become copies in other
 * endpoints' inboxes. Deliver is the one road into an inbox: it drops what is meant for a cut-off
 * peer and counts the bytes it carries. A payload stays queued until the receiving peer calls
 * Pump. The network owns the endpoints and they refer back to it, so a returned transport must not
 * outlive the network.
 */
#include "game/transport/InMemoryNetwork.h"

#include "foundation/ErrorReport.h"

#include <utility>

namespace Tarv {

class InMemoryNetwork::Endpoint final : public CommandTransport {
public:
    Endpoint(InMemoryNetwork& network, uint32_t networkId, bool isServer)
        : network_(network), networkId_(networkId), isServer_(isServer)
    {
    }

    uint32_t LocalNetworkId() const override { return networkId_; }
    bool IsServer() const override { return isServer_; }
    // One server in the network connects every endpoint, the server's own included; being cut off
    // does not change this answer.
    bool IsClientConnected() const override { return network_.server_ != nullptr; }

    void SendToServer(std::span<const uint8_t> payload) override
    {
        if (!cutOff && network_.server_)
            network_.Deliver(*network_.server_, payload, {networkId_, true});
    }
    void SendToAllClients(std::span<const uint8_t> payload) override
    {
        if (!isServer_)
            return;
        // The list includes the server's own endpoint, so its client gets the payload through its
        // inbox like the others.
        for (const std::unique_ptr<Endpoint>& client : network_.endpoints_)
            network_.Deliver(*client, payload, {networkId_, false});
    }
    void Pump(CommandReceiver& receiver) override
    {
        // What arrives while pumping waits for the next pump, as on a socket.
        std::deque<Message> arrived = std::exchange(inbox, {});
        // The receiver may send while it handles a message, which can append to this peer's inbox;
        // looping over the detached queue keeps the iteration valid and bounded.
        for (const Message& message : arrived)
            receiver.ReceivePayload(message.bytes, message.origin);
    }
    float RoundTripSeconds(uint32_t networkId) const override
    {
        const Endpoint* peer = network_.Find(networkId);
        return peer ? peer->roundTrip : 0.0f;
    }

    struct Message {
        std::vector<uint8_t> bytes;
        PayloadOrigin origin;
    };
    std::deque<Message> inbox;
    bool cutOff = false;
    float roundTrip = 0.0f;

private:
    InMemoryNetwork& network_;
    uint32_t networkId_;
    bool isServer_;
};

InMemoryNetwork::InMemoryNetwork() = default;
InMemoryNetwork::~InMemoryNetwork() = default;

CommandTransport& InMemoryNetwork::AddServer(uint32_t networkId)
{
    if (server_)
        ReportError(u"InMemoryNetwork: a network has one game server; %u joins as a client.\n", networkId);
    // The role is decided before server_ is set below, so a second AddServer call makes a plain
    // client.
    auto endpoint = std::make_unique<Endpoint>(*this, networkId, server_ == nullptr);
    // The reference stays valid after the move, because the vector holds pointers and the endpoint
    // itself never changes address.
    Endpoint& added = *endpoint;
    if (!server_)
        server_ = &added;
    Add(std::move(endpoint));
    return added;
}

CommandTransport& InMemoryNetwork::AddClient(uint32_t networkId)
{
    auto endpoint = std::make_unique<Endpoint>(*this, networkId, false);
    Endpoint& added = *endpoint;
    Add(std::move(endpoint));
    return added;
}

void InMemoryNetwork::Add(std::unique_ptr<Endpoint> endpoint)
{
    endpoints_.push_back(std::move(endpoint));
}

InMemoryNetwork::Endpoint* InMemoryNetwork::Find(uint32_t networkId) const
{
    // With duplicate ids the endpoint added first wins.
    for (const std::unique_ptr<Endpoint>& endpoint : endpoints_) {
        if (endpoint->LocalNetworkId() == networkId)
            return endpoint.get();
    }
    return nullptr;
}

void InMemoryNetwork::Deliver(Endpoint& to, std::span<const uint8_t> payload, const PayloadOrigin& origin)
{
    if (to.cutOff)
        return;
    to.inbox.push_back({std::vector<uint8_t>(payload.begin(), payload.end()), origin});
    // Counted per recipient: 10 bytes sent to three reachable endpoints add 30.
    bytesCarried_ += static_cast<int64_t>(payload.size());
}

void InMemoryNetwork::SetCutOff(uint32_t networkId, bool cutOff)
{
    // An unknown id is ignored. Messages already in the inbox stay there and can still be pumped.
    if (Endpoint* endpoint = Find(networkId))
        endpoint->cutOff = cutOff;
}

void InMemoryNetwork::SetRoundTrip(uint32_t networkId, float seconds)
{
    if (Endpoint* endpoint = Find(networkId))
        endpoint->roundTrip = seconds;
}

int32_t InMemoryNetwork::Waiting(uint32_t networkId) const
{
    const Endpoint* endpoint = Find(networkId);
    return endpoint ? static_cast<int32_t>(endpoint->inbox.size()) : 0;
}

} // namespace Tarv
