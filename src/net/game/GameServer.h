#pragma once
// The game server: accepts players, answers game-information queries and
// joins, gives each joined player a network id (1, 2, 3 ... in order of
// joining) and relays game data, which is opaque here. A debug lag may
// hold game data back from every player but the first (the host's own
// client); packets never overtake each other.
//
// Connections are outside data: a connection that has not joined sends no
// game data, and a rejoin may not take the id of a player still connected.
// The password is kept to compare joins with, and never shown.

#include "foundation/text/FixedString.h"
#include "net/endpoints/Server.h"
#include "net/game/GamePacket.h"

#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

class GameServerImpl {
public:
    virtual void OnStopped() = 0;
    virtual void CanJoin(Socket* socket, std::u16string_view playerName, bool isFriend, bool& accept) = 0;
    virtual void CanRejoin(Socket* socket, uint32_t playerNetworkId, bool& accept) = 0;
    virtual void OnGameData(uint32_t playerNetworkId, std::span<const uint8_t> data) = 0;
    // A rejoined player has no name and appearance -1.
    virtual void OnPlayerJoined(uint32_t playerNetworkId, std::u16string_view playerName, bool isFriend,
                                int32_t theme, int32_t picture, int32_t colour) = 0;
    virtual void OnPlayerLeft(uint32_t playerNetworkId) = 0;

protected:
    ~GameServerImpl() = default;
};

struct GamePlayerRecord {
    uint32_t playerNetworkId = 0;
    int32_t gameHostPort = 0;
};

// A packet held back by the debug lag, with the network time it is due.
struct DataPacketWithFakeLag {
    std::vector<uint8_t> packet;
    float dueTime = 0.0f;
};

class GameServer final : public Server {
public:
    static constexpr int32_t kHostedPlayerLimit = 10;
    static constexpr int32_t kMaxNameChars = 49;

    GameServer(SocketSystem& sockets, GameServerImpl& listener);
    ~GameServer() override;

    bool Host(int32_t port, std::u16string_view gameName, std::u16string_view password);
    void Shutdown();
    void DisconnectPlayer(uint32_t playerNetworkId);
    float GetPlayerLatency(uint32_t playerNetworkId) const;
    void SendGameData(std::span<const uint8_t> data);
    // "GameName:%s  Password:%s  PlayerCount:%d", the password shown only
    // as set or not; "NotSetup" while not hosting.
    std::u16string GetStatusText() const;

    const std::vector<Socket*>& Players() const { return players_; }
    static const GamePlayerRecord* RecordOf(const Socket* socket);
    bool IsPlayerConnected(uint32_t playerNetworkId) const { return FindPlayer(playerNetworkId) != nullptr; }
    std::u16string_view GameName() const { return gameName_.View(); }
    int32_t PlayerLimit() const { return playerLimit_; }
    uint32_t LastPlayerId() const { return lastPlayerId_; }

    // The debug menu's lag to the clients, milliseconds.
    int32_t fakeLagToClientsMs = 0;

    void OnSocketAccepted(Socket* socket) override;
    void OnSocketClosed(Socket* socket) override;
    void OnReceive(Socket* socket, std::span<const uint8_t> message) override;
    void OnUpdate() override;
    void SendPing(Socket* socket, float now) override;
    void OnStopped() override { listener_.OnStopped(); }

private:
    Socket* FindPlayer(uint32_t playerNetworkId) const;
    bool IsPlayer(const Socket* socket) const;
    void HandleGameInfo(Socket* socket, const GamePacket& packet);
    void HandleJoin(Socket* socket, const GamePacket& packet);
    void HandleRejoin(Socket* socket, const GamePacket& packet);
    int32_t CheckJoin(Socket* socket, const JoinRequest& request);
    void Admit(Socket* socket, uint32_t id, int32_t gameHostPort);
    void SendToPlayers(std::span<const uint8_t> packet, size_t first);
    void ClearPassword();

    GameServerImpl& listener_;
    FixedString<kMaxNameChars + 1> gameName_;
    FixedString<kMaxNameChars + 1> password_;
    int32_t playerLimit_ = 0;
    std::vector<Socket*> players_;
    uint32_t lastPlayerId_ = 0;
    std::deque<DataPacketWithFakeLag> delayed_;
};

} // namespace Tarv
