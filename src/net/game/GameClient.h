#pragma once
// The game client: connects to a game server through one or both of its
// end points (the public and the private address of the host; the first
// to complete the Hello exchange wins), asks for the game information,
// joins with a name, password and appearance or rejoins after a server
// migration, and exchanges game data. A debug lag may hold game data back
// on its way to the server; packets never overtake each other.
//
// A game the lobby service relays goes through the lobby client instead
// of the end points: the join is a relay join of the game's name, the
// connection is the lobby's, and the network system relays the game data.

#include "net/endpoints/Client.h"
#include "net/sockets/IpAddressAndPort.h"
#include "net/game/GamePacket.h"
#include "net/game/GameServer.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>

namespace Tarv {

class QORClient;

class GameClientImpl {
public:
    virtual void OnConnected() = 0;
    virtual void OnDisconnected(int32_t code) = 0;
    virtual void OnGameInfoReceived() = 0;
    virtual void OnJoinResult(int32_t result) = 0;
    virtual void OnGameData(std::span<const uint8_t> data) = 0;

protected:
    ~GameClientImpl() = default;
};

enum class GameJoinState : int32_t { NotJoined = 0, Joining = 1, Joined = 2 };

class GameClient {
public:
    class ProxyClient final : public Client {
    public:
        ProxyClient(GameClient& owner, SocketSystem& sockets, std::u16string_view name);
        void Update() override;
        void OnConnected() override;
        void OnDisconnected(int32_t code, std::u16string_view text) override;
        void OnReceive(std::span<const uint8_t> message) override;

        // Set once the server answered Hello.
        bool established = false;

    private:
        GameClient& owner_;
    };

    GameClient(SocketSystem& sockets, GameClientImpl& listener);

    void Update();
    // Connected only once an end point is established.
    ClientConnectionState GetConnectionState() const;
    void SendJoin(std::u16string_view password, int32_t gameHostPort, std::u16string_view playerName,
                  bool isFriend, int32_t theme, int32_t picture, int32_t colour);
    void SendRejoin(uint32_t playerNetworkId, int32_t gameHostPort);
    void SendGameData(std::span<const uint8_t> data);
    void Disconnect();
    // "PlayerId:%d  ConnectedTo:%s" while connected, else the state's name.
    std::u16string GetStatusText() const;

    // The game of the name goes through the lobby client's relay until the
    // next disconnect.
    void UseRelay(QORClient& relay, std::u16string_view relayedGameName);
    QORClient* Relay() const { return relay_; }
    // The relay's answer to the join: accepted (0) with this player's id.
    void OnRelayJoinResult(uint32_t networkId, int32_t result);

    ProxyClient& PublicEndPoint() { return public_; }
    ProxyClient& PrivateEndPoint() { return private_; }
    // The established end point; null when none is.
    ProxyClient* Established();

    GameJoinState joinState = GameJoinState::NotJoined;
    uint32_t localPlayerNetworkId = 0;
    bool hasGameInfo = false;
    PacketText gameName;
    bool hasPassword = false;
    int32_t playerLimit = 0;
    // The debug menu's lag to the server, milliseconds.
    int32_t fakeLagToServerMs = 0;

private:
    IpAddressAndPort ConnectedPeer() const;
    void OnPacket(const GamePacket& packet, ProxyClient& endPoint);
    void OnEndPointEstablished(ProxyClient& endPoint);
    void OnEndPointLost(ProxyClient& endPoint, int32_t code);
    void FlushFakeLagQueue();
    void Reset();
    void Send(std::span<const uint8_t> packet);

    GameClientImpl& listener_;
    QORClient* relay_ = nullptr;
    std::deque<DataPacketWithFakeLag> delayed_;
    ProxyClient public_;
    ProxyClient private_;
};

} // namespace Tarv
