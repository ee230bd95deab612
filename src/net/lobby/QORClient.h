#pragma once
// The connection to the online lobby service. It keeps what the service
// told it (login, the account's players, the selected player, friends and
// their status, the chat channel and its players, custom games, the lobby
// counters), sends one request per operation, turns each message received
// into state changes and calls on its listener, answers keep-alives, and
// runs the game host test that tells whether others can reach this
// machine's game port.
//
// Everything the service sends is outside data: a message shorter than its
// fields is dropped whole, texts are bounded by their fields, and every
// list has a capacity beyond which nothing is stored. The account
// password goes out in the login request, which is wiped once handed to
// the connection; the client keeps it nowhere.

#include "net/lobby/LobbyConnection.h"
#include "net/lobby/QORClientImpl.h"
#include "net/lobby/QORProtocol.h"
#include "net/lobby/QORRecords.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

enum class QORLoginState : int32_t { NotLoggedIn = 0, LoginSent = 1, LoggedIn = 2 };

enum class QORLobbyGameState : int32_t {
    None = 0,
    FindingMatchedGame = 1,
    SettingUpMatchedGameServer = 2,
    WaitingForMatchedGameServer = 3,
    PlayingMatchedGame = 4,
    PlayingCustomGameAsHost = 5,
    PlayingCustomGameAsClient = 6,
};
const char16_t* QORLobbyGameStateName(QORLobbyGameState state);

enum class QORConnectionState : int32_t { Disconnected = 0, Connecting = 1, Connected = 2 };

// The lobby chat kinds a client sends.
constexpr int32_t kLobbyChatChannel = 0;
constexpr int32_t kLobbyChatFriends = 1;
constexpr int32_t kLobbyChatWhisper = 2;

class QORClient final : private LobbyConnectionEvents {
public:
    static constexpr int32_t kPlayerCapacity = 10;
    static constexpr int32_t kFriendCapacity = 100;
    // Lists the service may grow without end are held to these.
    static constexpr int32_t kChannelPlayerCapacity = 4096;
    static constexpr int32_t kCustomGameCapacity = 4096;
    static constexpr int32_t kFriendStatusCapacity = 4096;

    QORClient(QORClientImpl& listener, LobbySockets& sockets);
    ~QORClient();
    QORClient(const QORClient&) = delete;
    QORClient& operator=(const QORClient&) = delete;

    // --- Connection ---
    void Connect(int32_t port, uint32_t address);
    // Closes the connection; a client that was connecting or connected is
    // reset as on every disconnect.
    void Disconnect();
    // Per frame: polls the connection and the host test, and starts a
    // host test the service asked for.
    void Update();
    QORConnectionState ConnectionState() const { return connectionState_; }
    // The service's port and address this client last connected to.
    int32_t ServerPort() const { return serverPort_; }
    uint32_t ServerAddress() const { return serverAddress_; }
    bool IsConnected() const { return connectionState_ == QORConnectionState::Connected; }

    // One message as received (type, size, fields). Public so that a fuzz
    // target can feed it bytes.
    void OnReceive(std::span<const uint8_t> message);

    // --- Requests ---
    void Login(std::u16string_view account, std::u16string_view password);
    void ChangeEmail(std::u16string_view address);
    // The request is wiped once handed to the connection, as the login's.
    void ChangePassword(std::u16string_view password);
    void JoinChatChannel(std::u16string_view name);
    void SendChatMessage(int32_t kind, std::u16string_view target, std::u16string_view text);
    void LeaveLobby();
    void ReportMatchedGame(const QORGameResultReport& report);
    void CreateCustomGame(const QORCustomGameInfo& info);
    void SendHostedGameSettings(const QORCustomGameSettings& settings);
    void JoinCustomGame(std::u16string_view name, std::u16string_view password);
    void LeaveCustomGame(const QORGameResultReport& report = {});
    void FindCustomGames(const QORCustomGameFilter& filter);
    void FindCustomGames(std::u16string_view gameName);
    void RequestGameHostTest();
    void RelayJoin(std::u16string_view gameName, std::u16string_view playerName, bool isFriend, int32_t theme,
                   int32_t picture, int32_t colour);
    void RelayKickPlayer(int32_t networkId);
    void RelayData(std::span<const uint8_t> data);
    void AddPlayer(std::u16string_view name) { SendName(QORRequestType::AddPlayer, name); }
    void RemovePlayer(std::u16string_view name) { SendName(QORRequestType::RemovePlayer, name); }
    void SelectPlayer(std::u16string_view name) { SendName(QORRequestType::SelectPlayer, name); }
    void AddFriend(std::u16string_view name) { SendName(QORRequestType::AddFriend, name); }
    void RemoveFriend(std::u16string_view name) { SendName(QORRequestType::RemoveFriend, name); }
    void RequestPlayerInfo(std::u16string_view name) { SendName(QORRequestType::RequestPlayerInfo, name); }

    void StartGameHostTest();
    void StopGameHostTest();

    // --- Queries ---
    bool IsReadyForLobby() const;
    bool CanJoinCustomGame() const;
    bool IsFriend(std::u16string_view name) const;
    const QORPlayerInfo* FindFriendStatus(std::u16string_view name) const;
    std::u16string GetStatusText() const;

    QORLoginState LoginState() const { return loginState_; }
    const std::u16string& AccountName() const { return accountName_; }
    const std::vector<std::u16string>& Players() const { return players_; }
    const std::u16string& SelectedPlayer() const { return selectedPlayer_; }
    const std::vector<std::u16string>& Friends() const { return friends_; }
    const std::vector<QORPlayerInfo>& FriendStatuses() const { return friendStatuses_; }
    const std::u16string& Channel() const { return channel_; }
    const std::vector<std::u16string>& ChannelPlayers() const { return channelPlayers_; }
    QORLobbyGameState LobbyGameState() const { return lobbyGameState_; }
    const std::vector<QORCustomGameInfo>& CustomGames() const { return customGames_; }
    int32_t HostCapability() const { return hostCapability_; }
    float LobbyStatusValue() const { return lobbyStatusValue_; }
    int32_t LobbyUsers() const { return lobbyUsers_; }
    int32_t GamesAvailable() const { return gamesAvailable_; }
    int32_t GamesStarted() const { return gamesStarted_; }
    bool IsGameHostTestRunning() const { return hostTest_ != nullptr; }
    bool IsGameHostTestRequested() const { return hostTestRequested_; }

    void ResetLobbyState();

private:
    void OnConnectionOpened() override;
    void OnConnectionMessage(std::span<const uint8_t> message) override { OnReceive(message); }
    void OnConnectionClosed() override;
    void OnDisconnected();
    void DropConnection();

    bool HasSocket() const { return connection_ != nullptr && connectionState_ != QORConnectionState::Disconnected; }
    void Send(std::vector<uint8_t>& message);
    void SendName(QORRequestType type, std::u16string_view name);
    void SendAccountSettings(std::u16string_view password, std::u16string_view address);
    void SendReport(QORRequestType type, const QORGameResultReport& report);

    void Dispatch(int32_t type, WireReader& in);
    void ReceiveListEntry(std::vector<std::u16string>& list, int32_t capacity, WireReader& in, bool& changed,
                          bool& added, std::u16string& name);
    void ReceiveChannelLeft(WireReader& in);
    void ReceiveCustomGameEntry(WireReader& in);
    void ReceiveCustomGameSettings(WireReader& in);
    void ReceiveFriendStatus(WireReader& in);
    void ReceiveRelayJoinRequest(WireReader& in);

    QORClientImpl& listener_;
    LobbySockets& sockets_;
    std::unique_ptr<LobbyConnection> connection_;
    std::unique_ptr<LobbyConnection> retired_;
    bool polling_ = false;
    QORConnectionState connectionState_ = QORConnectionState::Disconnected;
    int32_t serverPort_ = 0;
    uint32_t serverAddress_ = 0;

    QORLoginState loginState_ = QORLoginState::NotLoggedIn;
    std::u16string accountName_;
    std::vector<std::u16string> players_;
    std::u16string selectedPlayer_;
    std::vector<std::u16string> friends_;
    std::vector<QORPlayerInfo> friendStatuses_;
    std::u16string channel_;
    std::vector<std::u16string> channelPlayers_;
    QORLobbyGameState lobbyGameState_ = QORLobbyGameState::None;
    std::vector<QORCustomGameInfo> customGames_;
    int32_t hostCapability_ = -1;
    float lobbyStatusValue_ = 0.0f;
    int32_t lobbyUsers_ = 0;
    int32_t gamesAvailable_ = 0;
    int32_t gamesStarted_ = 0;
    std::unique_ptr<LobbyHostTestSocket> hostTest_;
    bool hostTestRequested_ = false;
};

} // namespace Tarv
