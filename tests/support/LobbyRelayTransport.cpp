#include "support/LobbyRelayTransport.h"

#include <utility>

namespace Tarv::TestKit {

namespace {

constexpr uint8_t kToServer = 0;
constexpr uint8_t kToClients = 1;
constexpr size_t kRelayHeader = 5;

} // namespace

LobbyRelayTransport::LobbyRelayTransport(LobbyPeer& peer, uint32_t networkId, bool isServer)
    : peer_(peer), networkId_(networkId), isServer_(isServer)
{
    peer_.listener.relayData = [this](std::span<const uint8_t> data) { Arrived(data); };
}

LobbyRelayTransport::~LobbyRelayTransport()
{
    peer_.listener.relayData = nullptr;
}

void LobbyRelayTransport::Relay(uint8_t way, std::span<const uint8_t> payload)
{
    std::vector<uint8_t> block(kRelayHeader);
    block[0] = way;
    for (int i = 0; i < 4; ++i)
        block[1 + i] = static_cast<uint8_t>(networkId_ >> (8 * i));
    block.insert(block.end(), payload.begin(), payload.end());
    peer_.client.RelayData(block);
}

void LobbyRelayTransport::SendToServer(std::span<const uint8_t> payload)
{
    if (isServer_)
        inbox_.push_back({std::vector<uint8_t>(payload.begin(), payload.end()), {networkId_, true}});
    else
        Relay(kToServer, payload);
}

void LobbyRelayTransport::SendToAllClients(std::span<const uint8_t> payload)
{
    if (!isServer_)
        return;
    inbox_.push_back({std::vector<uint8_t>(payload.begin(), payload.end()), {networkId_, false}});
    Relay(kToClients, payload);
}

void LobbyRelayTransport::Arrived(std::span<const uint8_t> data)
{
    if (data.size() < kRelayHeader)
        return;
    uint32_t sender = 0;
    for (int i = 0; i < 4; ++i)
        sender |= static_cast<uint32_t>(data[1 + i]) << (8 * i);
    const bool toServer = data[0] == kToServer;
    // A block that does not go this peer's way is not its to hear.
    if (toServer != isServer_)
        return;
    inbox_.push_back({std::vector<uint8_t>(data.begin() + kRelayHeader, data.end()), {sender, toServer}});
}

void LobbyRelayTransport::Pump(CommandReceiver& receiver)
{
    std::deque<Message> arrived = std::exchange(inbox_, {});
    for (const Message& message : arrived)
        receiver.ReceivePayload(message.bytes, message.origin);
}

} // namespace Tarv::TestKit
