#pragma once
// The one owner of the game client, the game server and the LAN responder
// of a machine, and the listener of the first two: their events become
// the game setup's steps (hosting, joining, the lobby's slots), the
// command layer's payloads and the server migration. It is the game's
// transport: the game's pump runs the network's frame, and the payloads
// that arrive go to the command layer there, inside the game's frame.
//
// Server migration: every client of a running game knows which player
// takes over the server when it is lost (the earliest-joined player other
// than the host's own client, announced by the server through the command
// stream). When the connection to the server drops during a game, that
// player hosts "MigratedGame" on the game host port it joined with, and
// every peer reconnects to it and rejoins with its old network id. No
// ticks are granted until every peer is back or dropped. The target's
// address is taken only from the game server of the running session and
// used only to rejoin that session.
//
// A game the lobby service relays has no game server listening: the host
// seats the players the service asks it to (with the ids the service
// gives them, its own client's among them) and is the command layer's
// server; every payload travels as a relayed block through the lobby
// client. The host takes a block for its server only from a player it
// seated, and a client takes only blocks for the clients.

#include "game/commands/GameServerMigration.h"
#include "game/transport/CommandTransport.h"
#include "net/game/GameClient.h"
#include "net/game/GameServer.h"
#include "net/lan/GameBroadcastServer.h"
#include "net/system/GameSetupListener.h"
#include "player/setup/PlayerSetup.h"
#include "player/setup/PlayerSetupCallback.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

class Game;
class GalaxySetup;
class QORClient;
class SocketSystem;

// The migration's state on this machine; the target travels as the
// session command's GameServerMigration.
struct ServerMigrationState {
    bool hasNoServer = true;
    bool migrating = false;
    bool isNewServer = false;
    bool isOldServer = false;
    GameServerMigration target;
    bool isTimerArmed = false;
    float reconnectTime = 0.0f;
    bool holdCommands = false;
};

// The network page's migration switches, read in place.
struct ServerMigrationSwitches {
    // "Server Migration - Block New Clients": every rejoin is refused.
    bool blockNewClients = false;
    // "Server Migration - Use Old Server": the first player joined is the
    // next server, whatever its id (the host's own client included).
    bool useOldServer = false;
};

enum class GameSetupMode : int32_t {
    None = -1,
    LanHostNew = 0,
    LanHostSaved = 1,
    LanJoin = 2,
    OnlineHostNew = 3,
    OnlineHostSaved = 4,
    OnlineJoin = 5,
};

class NetworkSystem final : public CommandTransport,
                            public PlayerSetupCallback,
                            private GameClientImpl,
                            private GameServerImpl {
public:
    static constexpr float kReconnectDelaySeconds = 0.5f;
    static constexpr float kSecondLossDelaySeconds = 5.0f;
    static constexpr std::u16string_view kMigratedGameName = u"MigratedGame";

    NetworkSystem(Game& game, SocketSystem& sockets);
    ~NetworkSystem() override;
    NetworkSystem(const NetworkSystem&) = delete;
    NetworkSystem& operator=(const NetworkSystem&) = delete;

    // The frame: sockets, the client, the server, the responder, the
    // migration.
    void Update();
    void Shutdown();

    // --- The game setup's share ---
    // Hosts on the port (0: one the system picks) with the lobby, connects
    // this machine's own client to it and, with a broadcast port, answers
    // LAN queries (-1: none). False when the port cannot be listened on.
    bool HostGame(int32_t port, std::u16string_view gameName, std::u16string_view password, const PlayerSetup& lobby,
                  int32_t broadcastPort);
    // Connects to a LAN game; the join follows the game information.
    void JoinGame(int32_t port, uint32_t address);
    // The answer to the password request of a protected game.
    void SendJoinWithPassword(std::u16string_view password);
    // The host closes the open slots and starts the game for the lobby.
    void StartGame(const GalaxySetup& setup, int32_t seed);
    // The host sends the lobby's setup to every peer again.
    void SendLobbySetup();
    // A lobby control's request for a slot's change, which the host's
    // setup grants or drops.
    void RequestSlotChange(int32_t slotIndex, const PlayerSetupSlot& slot);
    // The host drops the peer from its game: its own server closes the
    // peer's connection, a relay host asks the relay to. Nothing on a
    // client.
    void RemovePlayer(uint32_t playerNetworkId);

    // --- The lobby service's relay ---
    // Hosts the game of the name through the relay with the lobby, and
    // joins this machine's own client through it.
    void HostThroughRelay(QORClient& relay, std::u16string_view gameName, std::u16string_view password,
                          const PlayerSetup& lobby);
    // Joins the game of the name through the relay.
    void JoinThroughRelay(QORClient& relay, std::u16string_view gameName);
    bool IsRelayHost() const { return isRelayHost_; }
    // The relay's events, as the lobby client reports them.
    void OnRelayJoinRequest(bool& accept, int32_t relayId, std::u16string_view name, bool isFriend,
                            int32_t joinTheme, int32_t joinPicture, int32_t joinColour);
    void OnRelayJoinResult(int32_t networkId, int32_t result);
    void OnRelayData(std::span<const uint8_t> data);
    void OnRelayPlayerLeft(int32_t networkId);

    bool IsPlayerConnectedToServer(uint32_t playerNetworkId) const;
    // The lobby service's client whose selected player names this machine
    // while logged in; null: none.
    void SetLobbyClient(const QORClient* lobby) { lobbyClient_ = lobby; }
    // The lobby's selected player while logged in with one, else the
    // player name.
    std::u16string GetQORPlayerName() const;
    // The local player's name and looks: stored as settings (listeners
    // hear of the name always, of an index when it changed), saved to the
    // settings file, and used by the next join.
    void SetPlayerName(std::u16string_view name);
    void SetPlayerThemeIndex(int32_t index);
    void SetPlayerPictureIndex(int32_t index);
    void SetPlayerColorIndex(int32_t index);

    // --- The migration ---
    void ChooseNewServer();
    void SendMigrationUpdate();
    bool CanRejoin(uint32_t playerNetworkId) const;
    void OnServerLost();
    void CheckRejoinComplete();
    void DropDisconnectedPlayers();
    void ResetMigration(bool refused);
    bool IsPlayerMissing(uint32_t playerNetworkId) const;
    void DropMissingPlayer(uint32_t playerNetworkId);
    std::u16string GetMigrationStatusText() const;

    // --- CommandTransport ---
    uint32_t LocalNetworkId() const override { return client_.localPlayerNetworkId; }
    bool IsServer() const override { return server_.IsStarted() || isRelayHost_; }
    bool IsClientConnected() const override;
    void SendToServer(std::span<const uint8_t> payload) override;
    void SendToAllClients(std::span<const uint8_t> payload) override;
    void Pump(CommandReceiver& receiver) override;
    float RoundTripSeconds(uint32_t networkId) const override { return server_.GetPlayerLatency(networkId); }
    void SetServerMigration(const GameServerMigration& migration) override;
    bool IsMigrating() const override { return migration_.holdCommands; }

    // --- PlayerSetupCallback ---
    uint32_t LocalNetworkPlayerID() const override { return client_.localPlayerNetworkId; }
    // The lobby client's login state: 2 while signed in.
    int32_t OnlineLobbyState() const override;
    void SendChangeSlotCommand(int32_t slotIndex, const PlayerSetupSlot& slot) override;
    void SendClientSetupType(int32_t setupType, const GameOptions& options, const HostExeInfo& host) override;
    // The setup flow's galaxy setup (none chosen: nothing is sent).
    void SendGalaxyCreationInfo(int32_t scenarioChecksum) override;
    GameOptions SetupGameOptions() const override;
    std::u16string_view SetupSavedGameFileName() const override;
    ExeStats LocalExeStats() const override { return exeStats_; }
    bool MultiplayerSavedGameExists(std::u16string_view name, bool autosave) const override;
    // Shuts the server down and disconnects the client.
    void LeaveGameLobby() override;

    GameClient& Client() { return client_; }
    GameServer& Server() { return server_; }
    GameBroadcastServer& BroadcastServer() { return broadcast_; }
    ServerMigrationState& Migration() { return migration_; }
    PlayerSetup& Lobby() { return lobby_; }
    GameSetupMode Mode() const { return mode_; }

    // This machine's game host port (a migrated game is hosted on it), the
    // player name outside the lobby service (the PlayerName setting when
    // made) and the appearance it joins with.
    int32_t gameHostPort = 6112;
    std::u16string playerName;
    int32_t theme = 0;
    int32_t picture = 0;
    int32_t colour = 0;
    // The last join answer (-1 none yet), and whether a protected game
    // waits for its password.
    int32_t lastJoinResult = -1;
    bool isPasswordRequested = false;
    // Whether the join asks for a slot kept for the host's friends.
    bool joinAsFriend = true;
    // The game setup flow, told of the client's outcomes; null: none.
    GameSetupListener* setupListener = nullptr;
    // With it off, losing the server hands the other humans to the
    // computer.
    bool isMigrationEnabled = true;
    ServerMigrationSwitches migrationSwitches;

private:
    // The setting, and the value the next join sends, stored and saved.
    void StorePlayerIndex(int32_t setting, int32_t& joinValue, int32_t index);
    // A join the relay host accepted, seated at the next frame: after the
    // answer, so that the service passes the seat's commands to the player.
    struct RelayedJoin {
        uint32_t id = 0;
        std::u16string name;
        bool isFriend = false;
        int32_t theme = 0;
        int32_t picture = 0;
        int32_t colour = 0;
    };
    struct RelayedPayload {
        std::vector<uint8_t> bytes;
        PayloadOrigin origin;
    };

    const GalaxySetup* SetupGalaxy() const;
    // Whether a player of the name finds a slot in the lobby.
    bool CanSeat(std::u16string_view name, bool isFriend) const;
    void SeatRelayedJoins();
    void Relay(bool toServer, std::span<const uint8_t> payload);
    bool IsRelayedPlayer(uint32_t id) const;
    void ClearRelay();
    // --- GameClientImpl ---
    void OnConnected() override;
    void OnDisconnected(int32_t code) override;
    void OnGameInfoReceived() override;
    void OnJoinResult(int32_t result) override;
    void OnGameData(std::span<const uint8_t> data) override;
    // --- GameServerImpl ---
    void OnStopped() override { broadcast_.Stop(); }
    void CanJoin(Socket* socket, std::u16string_view name, bool isFriend, bool& accept) override;
    void CanRejoin(Socket* socket, uint32_t playerNetworkId, bool& accept) override;
    void OnGameData(uint32_t playerNetworkId, std::span<const uint8_t> data) override;
    void OnPlayerJoined(uint32_t id, std::u16string_view name, bool isFriend, int32_t theme, int32_t picture,
                        int32_t colour) override;
    void OnPlayerLeft(uint32_t playerNetworkId) override;

    bool IsGameRunning() const;
    // The running game's slots, else the lobby's.
    PlayerSetup& Slots();
    void SendPlayerDisconnected(int32_t slot);
    void UpdateMigration();

    Game& game_;
    SocketSystem& sockets_;
    GameClient client_;
    GameServer server_;
    GameBroadcastServer broadcast_;
    ServerMigrationState migration_;
    PlayerSetup lobby_;
    GameSetupMode mode_ = GameSetupMode::None;
    // The host's own join; emptied once sent.
    std::u16string hostPassword_;
    CommandReceiver* receiver_ = nullptr;
    const QORClient* lobbyClient_ = nullptr;
    bool isRelayHost_ = false;
    std::vector<RelayedJoin> relayedJoins_;
    std::vector<uint32_t> relayedPlayers_;
    std::deque<RelayedPayload> relayed_;
    // This program's build stamp, taken when the network is made.
    ExeStats exeStats_;
};

} // namespace Tarv
