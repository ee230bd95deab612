/*
 * Carries a game's command payloads between peers as packed blocks handed to each peer's lobby
 * client. Blocks that come back through the listener's relayData hook, and payloads the server
 * addresses to itself, meet in one inbox. Nothing reaches the game until Pump drains that inbox
 * into the receiver.
 */
#include "support/LobbyRelayTransport.h"

#include "net/game/RelayedGameData.h"

#include <utility>

namespace Tarv::TestKit {

LobbyRelayTransport::LobbyRelayTransport(LobbyPeer& peer, uint32_t networkId, bool isServer)
    : peer_(peer), networkId_(networkId), isServer_(isServer)
{
    // The hook captures this object, so the peer must outlive the transport, whose destructor
    // unhooks it.
    peer_.listener.relayData = [this](std::span<const uint8_t> data) { Arrived(data); };
}

LobbyRelayTransport::~LobbyRelayTransport()
{
    peer_.listener.relayData = nullptr;
}

void LobbyRelayTransport::Relay(bool toServer, std::span<const uint8_t> payload)
{
    peer_.client.RelayData(PackRelayedBlock(toServer, networkId_, payload));
}

void LobbyRelayTransport::SendToServer(std::span<const uint8_t> payload)
{
    if (isServer_)
        inbox_.push_back({std::vector<uint8_t>(payload.begin(), payload.end()), {networkId_, true}});
    else
        Relay(true, payload);
}

void LobbyRelayTransport::SendToAllClients(std::span<const uint8_t> payload)
{
    if (!isServer_)
        return;
    // The host's own client is served from the inbox; if the block came back to the host, Arrived
    // would drop it as not meant for the server, so it is not handled twice.
    inbox_.push_back({std::vector<uint8_t>(payload.begin(), payload.end()), {networkId_, false}});
    Relay(false, payload);
}

void LobbyRelayTransport::Arrived(std::span<const uint8_t> data)
{
    const std::optional<RelayedBlock> block = UnpackRelayedBlock(data);
    // A block that does not go this peer's way is not its to hear.
    if (!block || block->toServer != isServer_)
        return;
    inbox_.push_back({std::vector<uint8_t>(block->payload.begin(), block->payload.end()), {block->sender, block->toServer}});
}

void LobbyRelayTransport::Pump(CommandReceiver& receiver)
{
    // Emptied before the loop, so a payload queued while the receiver runs waits for the next Pump
    // and cannot disturb the iteration.
    std::deque<Message> arrived = std::exchange(inbox_, {});
    for (const Message& message : arrived)
        receiver.ReceivePayload(message.bytes, message.origin);
}

} // namespace Tarv::TestKit
