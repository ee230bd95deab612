#pragma once
// What carries a peer's command payloads to the other peers: the game
// client's connection to the game server, the game server's connections to
// its clients, and the online relay. The command system knows nothing of
// how: a test or a local game joins several games in one process through
// InMemoryNetwork, the networking layer through sockets. A peer with no
// transport is alone, and every command it sends is decoded on itself.
//
// The peer that runs the game server is also one of its clients: its own
// client is connected to it, so its orders, reports and grants take the
// same road as every other peer's.

#include <cstdint>
#include <span>

namespace Tarv {

class GameServerMigration;

// Who a payload came from, as the transport knows it: the network id of
// the sending peer, and whether it came to this peer's game server (from a
// client) or to its game client (from the server).
struct PayloadOrigin {
    uint32_t networkId = 0;
    bool toServer = false;
};

class CommandReceiver {
public:
    virtual void ReceivePayload(std::span<const uint8_t> payload, const PayloadOrigin& origin) = 0;

protected:
    ~CommandReceiver() = default;
};

class CommandTransport {
public:
    virtual ~CommandTransport() = default;

    // This peer's network id; 0, the empty id, for none.
    virtual uint32_t LocalNetworkId() const = 0;
    // This peer runs the game server.
    virtual bool IsServer() const = 0;
    // This peer's game client is connected to a game server.
    virtual bool IsClientConnected() const = 0;
    // An online relay connection is up and connected: every payload goes
    // through it.
    virtual bool IsRelayConnected() const { return false; }

    virtual void SendToServer(std::span<const uint8_t> payload) = 0;
    virtual void SendToAllClients(std::span<const uint8_t> payload) = 0;
    virtual void SendThroughRelay(std::span<const uint8_t> /*payload*/) {}

    // Hands every payload that has arrived to the receiver, oldest first.
    virtual void Pump(CommandReceiver& receiver) = 0;

    // The round trip to the peer in seconds, as the game server last
    // measured it; 0 when unknown.
    virtual float RoundTripSeconds(uint32_t /*networkId*/) const { return 0.0f; }

    // The server migration's target, as the session command carries it from
    // the game server; kept by the network.
    virtual void SetServerMigration(const GameServerMigration& /*migration*/) {}
    // The server role is moving to another peer: no ticks are granted and
    // collected commands are held back until every peer has rejoined.
    virtual bool IsMigrating() const { return false; }
};

} // namespace Tarv
