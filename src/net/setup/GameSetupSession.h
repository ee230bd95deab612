#pragma once
// The flow between the front end's setup screens, the network and a
// running game: hosting and joining games on the LAN and through the
// online lobby service, the message and the screen that follow every
// connection outcome, the game's start, and what is left behind when a
// game lobby is left. It listens to the lobby client and to the network
// system's game client, and tells the front end through GameSetupScreens.
//
// The lobby's slots are the network system's (its lobby); the flow fills
// them when it hosts and the setup commands keep every peer's alike.
// Passwords are not kept here: the host's own join takes the game's
// password from the network system, which wipes it once sent.

#include "galaxy/scenario/GalaxySetup.h"
#include "game/core/Game.h"
#include "net/lobby/QORClientImpl.h"
#include "net/setup/GameSetupScreens.h"
#include "net/system/GameSetupListener.h"
#include "net/system/NetworkSystem.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarv {

class QORClient;

// The pending create request of the online host windows.
struct PendingHostKind {
    static constexpr int32_t None = -1;
    static constexpr int32_t NewGame = 0;
    static constexpr int32_t SavedGame = 1;
};

class GameSetupSession final : public QORClientImpl,
                               public GameSetupListener,
                               private GameTickObserver,
                               private GameSetupFlowCallback {
public:
    static constexpr int32_t kJoinNameLength = 49;
    static constexpr std::u16string_view kNetworkErrorTitle = u"IDS_MESSAGEWINDOW_TITLETEXT_NETWORKERROR";

    GameSetupSession(Game& game, NetworkSystem& network);
    ~GameSetupSession();
    GameSetupSession(const GameSetupSession&) = delete;
    GameSetupSession& operator=(const GameSetupSession&) = delete;

    // The lobby client this flow listens to (made with this flow as its
    // listener); null: none.
    // The lobby client, which the network also asks who is signed in.
    void SetLobby(QORClient* lobby);
    QORClient* Lobby() const { return lobby_; }
    void SetScreens(GameSetupScreens* screens) { screens_ = screens; }
    // Becomes the game's tick observer so that the start command's run
    // reaches OnGameStarted; the observer that was installed (null: none)
    // still hears every start and tick.
    void WatchGameStart(GameTickObserver* next);

    // At start-up: each of the player's theme, picture and colour still
    // unset (-1) gets a draw from the synchronised stream, in that order.
    static void RandomizeUnsetAppearance();

    // --- Hosting and joining ---
    // Hosts on the network's game host port and joins the host's own
    // client; a LAN host announces the game. A game the service relays is
    // hosted through the lobby client instead, where no port is listened
    // on. False when the port cannot be listened on (a message says so).
    bool HostGame(std::u16string_view password, const GalaxySetup& setup, std::u16string_view gameName,
                  const PlayerSetup& players, GameSetupMode mode, bool announceOnLan, bool useRelay);
    // A LAN game found by its address; a protected one opens the password
    // dialog before any join is sent.
    void JoinLanGame(int32_t port, uint32_t address);
    // The password dialog's answer: the join with the password typed.
    void SendJoinRequest(std::u16string_view password);
    // The host closes the open slots and starts the game; an online host
    // tells the service the game is under way.
    void StartGame(int32_t randomSeed);
    // The host's new game options, sent to every peer with the setup.
    void ChangeGameOptions(const GameOptions& options);
    // The hosted game's record of its seats and options for the service.
    static QORCustomGameSettings HostedGameSettings(const PlayerSetup& players, const GameOptions& options,
                                                    bool inProgress);
    // The start command ran: the lobby's channel is left for the game.
    void OnGameStarted();
    // Leaves the game lobby: the service's custom game, the server, the
    // client; back to the online lobby or the LAN join screen.
    void LeaveGameLobby();
    // The host's galaxy setup arrived: kept and shown when this machine
    // has every file it names and its scenario file matches the host's
    // checksum; otherwise a message says why and the client disconnects.
    // True when kept and matching.
    bool CheckReceivedGalaxySetup(const GalaxySetup& setup, int32_t scenarioChecksum);
    // Ends an online game: the local player's result to the service, the
    // network closed, the lobby's channel rejoined.
    void EndOnlineGame();
    // Quits the running game: ends it with the service and the network,
    // then, unless it was started from the command line, back to the
    // online lobby while logged in, else to the multiplayer screen.
    void QuitGameToFrontEnd();
    // Leaves the running game's views for the screen and ends the game.
    void ReturnToFrontEnd(int32_t screen);
    // The running game came from the command line: quitting it does not
    // return to the front end.
    bool isStartedFromCommandLine = false;

    GameSetupMode Mode() const { return mode_; }
    const GalaxySetup& Setup() const { return galaxySetup_; }
    PlayerSetup& Players() { return network_.Lobby(); }
    // The online host windows' create request waiting for its answer.
    int32_t pendingHostKind = PendingHostKind::None;
    // The next lobby disconnect is expected: no message for it.
    bool isLobbyDisconnectExpected = false;
    const std::u16string& RememberedChannel() const { return rememberedChannel_; }

    // --- QORClientImpl ---
    void OnConnected() override;
    void OnDisconnected() override;
    void OnBadServerVersion() override;
    void OnLoginResult(int32_t code) override;
    void OnPlayerListChanged() override;
    void OnAddPlayerResult(int32_t code) override;
    void OnFriendListChanged() override;
    void OnAddFriendResult(int32_t code) override;
    void OnChannelJoined(std::u16string_view channel) override;
    void OnChannelPlayersChanged(std::u16string_view name, bool added) override;
    void OnChatLine(std::u16string_view sender, std::u16string_view text, int32_t kind) override;
    void OnCustomGameListChanged() override;
    void OnCreateCustomGameResult(int32_t code, bool useRelay) override;
    void OnJoinCustomGameResult(int32_t code, bool isFriend) override;
    void OnConnectToGameHost(std::u16string_view gameName, bool useRelay, int32_t publicPort, uint32_t publicAddress,
                             int32_t privatePort, uint32_t privateAddress) override;
    int32_t GetGameHostPort() override { return network_.gameHostPort; }
    void OnPlayerInfo(const QORPlayerInfo& info) override;
    void OnFriendStatusChanged(const QORPlayerInfo& before, const QORPlayerInfo& after, int32_t value) override;
    void OnRelayJoinRequest(bool& accept, int32_t relayId, std::u16string_view name, bool isFriend, int32_t theme,
                            int32_t picture, int32_t colour) override;
    void OnRelayJoinResult(int32_t networkId, std::u16string_view gameName, int32_t result) override;
    void OnRelayData(std::span<const uint8_t> data) override { network_.OnRelayData(data); }
    void OnRelayDisconnected() override { network_.Client().Disconnect(); }
    void OnRelayPlayerLeft(int32_t networkId) override { network_.OnRelayPlayerLeft(networkId); }

    // --- GameSetupListener ---
    void OnGameServerConnected() override;
    void OnGameServerDisconnected(int32_t code) override;
    void OnGamePasswordRequested() override;
    void OnJoinResult(int32_t result) override;
    const GalaxySetup* SetupGalaxy() const override;

private:
    // --- GameSetupFlowCallback ---
    // The host's setup command ran here: a joiner's to check and keep
    // while in a game lobby; a running game keeps the galaxy it started
    // with.
    void OnGalaxyCreationInfo(const GalaxySetup& setup, int32_t scenarioChecksum) override;

    // --- GameTickObserver ---
    void OnGameStarted(Game& game) override;
    void OnTickRun(Game& game, int32_t tick) override;

    bool IsOnline() const;
    bool IsLobbyConnected() const;
    bool IsGameRunning() const;
    // The join's player name: the lobby's player while logged in with
    // one, else the network's.
    std::u16string JoinPlayerName() const;
    void ShowMessage(std::u16string_view titleId, std::u16string_view textId,
                     int32_t buttons = kMessageButtonsOk) const;
    void OpenScreen(int32_t screen) const;
    void RejoinRememberedChannel();

    Game& game_;
    NetworkSystem& network_;
    QORClient* lobby_ = nullptr;
    GameSetupScreens* screens_ = nullptr;
    bool isWatchingGameStart_ = false;
    GameTickObserver* nextTickObserver_ = nullptr;
    GalaxySetup galaxySetup_;
    GameSetupMode mode_ = GameSetupMode::None;
    // From the service's join answer, for the next online join.
    bool isFriend_ = false;
    bool isLeaving_ = false;
    std::u16string rememberedChannel_;
};

} // namespace Tarv
