#pragma once
// A game's command transport over the lobby service's relay: what the
// game's server sends its clients goes to the service as relayed data from
// the host, which the service passes to every player of the game; what a
// client sends its server goes to the host, in the relayed blocks of the
// game's own relay path (net/game/RelayedGameData.h). The host's own
// client is connected to its own server, as on every transport.

#include "game/transport/CommandTransport.h"
#include "support/LobbyTesting.h"

#include <deque>
#include <vector>

namespace Tarv::TestKit {

class LobbyRelayTransport final : public CommandTransport {
public:
    // The peer's lobby client, joined to the game (the host created it).
    LobbyRelayTransport(LobbyPeer& peer, uint32_t networkId, bool isServer);
    ~LobbyRelayTransport() override;

    uint32_t LocalNetworkId() const override { return networkId_; }
    bool IsServer() const override { return isServer_; }
    bool IsClientConnected() const override { return peer_.client.IsConnected(); }
    void SendToServer(std::span<const uint8_t> payload) override;
    void SendToAllClients(std::span<const uint8_t> payload) override;
    void Pump(CommandReceiver& receiver) override;

private:
    struct Message {
        std::vector<uint8_t> bytes;
        PayloadOrigin origin;
    };
    void Relay(bool toServer, std::span<const uint8_t> payload);
    void Arrived(std::span<const uint8_t> data);

    LobbyPeer& peer_;
    uint32_t networkId_;
    bool isServer_;
    std::deque<Message> inbox_;
};

} // namespace Tarv::TestKit
