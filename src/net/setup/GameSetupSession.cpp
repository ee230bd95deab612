/*
 * Carries a game from the choice to host or join, through its lobby and start, back to the front
 * end. It sits between the network system, the running game, the lobby service and the screens,
 * and turns their events into calls on one another. Hosting or joining sets mode_, and later
 * handlers read it to choose between the LAN and online paths; galaxySetup_ holds the host's
 * choice or the setup received from the host. The lobby and the screens are both optional, so
 * either pointer may be null. Result codes become message boxes through small tables.
 */
#include "net/setup/GameSetupSession.h"

#include "files/OpenedFile.h"
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "game/core/Game.h"
#include "net/lobby/QORClient.h"
#include "net/sockets/SocketSystem.h"
#include "net/system/GameResultReport.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace Tarv {

namespace {

// One row of the code tables below; the text is a string identifier, not the words shown.
struct CodeText {
    int32_t code;
    const char16_t* textId;
};

// The text of the code, else the fallback.
const char16_t* TextOfCode(int32_t code, std::span<const CodeText> table, const char16_t* fallback)
{
    // The first match wins. Among the login failures, code 3 gives the duplicate name text, while
    // 9 is not listed and gives the caller's fallback.
    for (const CodeText& entry : table) {
        if (entry.code == code)
            return entry.textId;
    }
    return fallback;
}

constexpr CodeText kJoinRefusals[] = {
    {kJoinGameFull, u"IDS_CONNECTFAILED_SESSION_FULL"},
    {kJoinRejectedByHost, u"IDS_CONNECTFAILED_REJECTED_BY_HOST"},
    {kJoinWrongPassword, u"IDS_CONNECTFAILED_INVALID_PASSWORD"},
};
constexpr CodeText kLoginFailures[] = {
    {1, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_NAMENOTFOUND"},
    {2, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_INCORRECTPASSWORD"},
    {3, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_DUPLICATENAME"},
    {4, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_ALREADYLOGGEDIN"},
};
// Codes 1 and 4 share one text on purpose of the table: the player sees no difference between
// them.
constexpr CodeText kAddPlayerFailures[] = {
    {1, u"IDS_QORLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME"},
    {2, u"IDS_QORLOGINSCREEN_ADDCHARARCTERRESPONSE_DUPLICATENAME"},
    {3, u"IDS_QORLOGINSCREEN_ADDCHARARCTERRESPONSE_HASMAXNUMCHARACTERS"},
    {4, u"IDS_QORLOGINSCREEN_ADDCHARARCTERRESPONSE_INVALIDNAME"},
};
// Unlike the failure tables this one lists 0, because OnAddFriendResult shows a box for success as
// well.
constexpr CodeText kAddFriendResults[] = {
    {0, u"IDSQORAddFriendResultSuccess"},
    {1, u"IDSQORAddFriendResultInvalidPlayerName"},
    {2, u"IDSQORAddFriendResultInvalidFriendName"},
    {3, u"IDSQORAddFriendResultBothPlayersOwnedBySameAccount"},
    {4, u"IDSQORAddFriendResultDuplicateFriend"},
    {5, u"IDSQORAddFriendResultHasMaximumFriends"},
};
constexpr CodeText kCreateFailures[] = {
    {1, u"IDS_QORCREATECUSTOMGAMEFAILED_DUPLICATEGAMENAME"},
};
constexpr CodeText kJoinCustomFailures[] = {
    {1, u"IDS_QORJOINCUSTOMGAMEFAILED_GAMENOTFOUND"}, {2, u"IDS_QORJOINCUSTOMGAMEFAILED_INVALIDPASSWORD"},
    {3, u"IDS_QORJOINCUSTOMGAMEFAILED_ISFULL"},       {4, u"IDS_QORJOINCUSTOMGAMEFAILED_ISINPROGRESS"},
    {5, u"IDS_QORJOINCUSTOMGAMEFAILED_ISNOTSETUP"},
};

bool IsOnlineMode(GameSetupMode mode)
{
    return mode == GameSetupMode::OnlineHostNew || mode == GameSetupMode::OnlineHostSaved ||
           mode == GameSetupMode::OnlineJoin;
}

// min(largest, floor(r * (largest + 1))) of a fresh draw r in [0, 1).
int32_t DrawIndex(int32_t largest)
{
    // For a largest of 9, a draw of 0.57 gives floor(5.7) = 5 and 0.999 gives 9. Both ends are
    // included, so there are ten outcomes; the min keeps a draw that reached 1 within range.
    const double r = GetCore().SynchronisedRandom().NextFloat();
    return std::min(largest, static_cast<int32_t>(std::floor(r * static_cast<double>(largest + 1))));
}

// The setup names no file, or this machine has each file it names.
bool HasFilesOf(const GalaxySetup& setup)
{
    // A setup may name a saved game, a scenario, both or neither, and one missing file is enough
    // to refuse. An empty path counts as a missing file.
    if (!setup.savedGameFileName.IsEmpty()) {
        const PathString path = SavedFilePath(setup.savedGameType, setup.savedGameFileName.View());
        if (path.IsEmpty() || !FileExists(path.View()))
            return false;
    }
    return setup.scenarioFileName.IsEmpty() ||
           GalaxyScenario::FileExists(setup.scenarioFileName.View(), setup.scenarioFileLocation);
}

// Shorter text comes back whole. The length counts UTF-16 units and must not be negative, since it
// is cast to an unsigned size.
std::u16string CutTo(std::u16string_view text, int32_t length)
{
    return std::u16string(text.substr(0, static_cast<size_t>(length)));
}

} // namespace

GameSetupSession::GameSetupSession(Game& game, NetworkSystem& network) : game_(game), network_(network)
{
    // Both keep a bare pointer to this session, which the destructor takes back; the game and the
    // network system must therefore outlive it.
    network_.setupListener = this;
    game_.SetSetupFlow(this);
}

// The network system gets the same pointer, so the two cannot disagree about which lobby is in
// use. Null takes the lobby away.
void GameSetupSession::SetLobby(QORClient* lobby)
{
    lobby_ = lobby;
    network_.SetLobbyClient(lobby);
}

GameSetupSession::~GameSetupSession()
{
    game_.SetSetupFlow(nullptr);
    // Cleared only if it is still this session, so that a listener set later by someone else is
    // kept.
    if (network_.setupListener == this)
        network_.setupListener = nullptr;
    // Puts the observer behind this one back in place, and only if WatchGameStart took the place.
    if (isWatchingGameStart_)
        game_.SetTickObserver(nextTickObserver_);
}

// Puts this session in front of the given observer, which goes on receiving both events through
// it. The observer may be null; it is not owned and must stay alive as long as the session
// watches.
void GameSetupSession::WatchGameStart(GameTickObserver* next)
{
    nextTickObserver_ = next;
    isWatchingGameStart_ = true;
    game_.SetTickObserver(this);
}

void GameSetupSession::OnGameStarted(Game& game)
{
    // The next observer hears of the start before the chat channel is changed by the overload
    // without parameters.
    if (nextTickObserver_)
        nextTickObserver_->OnGameStarted(game);
    OnGameStarted();
}

void GameSetupSession::OnTickRun(Game& game, int32_t tick)
{
    if (nextTickObserver_)
        nextTickObserver_->OnTickRun(game, tick);
}

bool GameSetupSession::IsOnline() const
{
    return IsOnlineMode(mode_);
}

bool GameSetupSession::IsLobbyConnected() const
{
    return lobby_ != nullptr && lobby_->IsConnected();
}

bool GameSetupSession::IsGameRunning() const
{
    return game_.isGameRunning;
}

std::u16string GameSetupSession::JoinPlayerName() const
{
    // The service's player name counts only while logged in with a player selected; otherwise the
    // local network name is used. Both are cut to the same length.
    if (lobby_ != nullptr && lobby_->LoginState() == QORLoginState::LoggedIn && !lobby_->SelectedPlayer().empty())
        return CutTo(lobby_->SelectedPlayer(), kJoinNameLength);
    return CutTo(network_.playerName, kJoinNameLength);
}

void GameSetupSession::ShowMessage(std::u16string_view titleId, std::u16string_view textId, int32_t buttons) const
{
    if (screens_)
        screens_->ShowMessage(titleId, textId, buttons);
}

void GameSetupSession::OpenScreen(int32_t screen) const
{
    if (screens_)
        screens_->OpenScreen(screen);
}

void GameSetupSession::RejoinRememberedChannel()
{
    // Does nothing without a connection or a remembered name, so callers need not check either.
    if (IsLobbyConnected() && !rememberedChannel_.empty())
        lobby_->JoinChatChannel(rememberedChannel_);
}

void GameSetupSession::RandomizeUnsetAppearance()
{
    struct Appearance {
        int32_t setting;
        int32_t largest;
    };
    // The largest value is included: themes and pictures run from 0 to 100, colours from 0 to 9.
    constexpr Appearance kAppearance[] = {
        {kSettingPlayerThemeIndex, 100},
        {kSettingPlayerPictureIndex, 100},
        {kSettingPlayerColorIndex, 9},
    };
    Settings& settings = GetSettings();
    for (const Appearance& entry : kAppearance) {
        // -1 marks a setting not chosen yet, and 0 is a real choice. A value once drawn is stored,
        // so the next call leaves it alone.
        if (settings.GetInt(entry.setting) == -1)
            settings.SetInt(entry.setting, DrawIndex(entry.largest));
    }
}

// --- Hosting and joining ---

bool GameSetupSession::HostGame(std::u16string_view password, const GalaxySetup& setup, std::u16string_view gameName,
                                const PlayerSetup& players, GameSetupMode mode, bool announceOnLan, bool useRelay)
{
    // Stored before the network is touched, because SetupGalaxy and the join handlers read them
    // once hosting is under way.
    galaxySetup_ = setup;
    mode_ = mode;
    network_.playerName = JoinPlayerName();
    network_.joinAsFriend = true;
    // A relay needs the lobby connection; without a lobby the game is hosted directly even if a
    // relay was asked for. On the relay path true means only that the request was made.
    if (useRelay && lobby_ != nullptr) {
        network_.HostThroughRelay(*lobby_, gameName, password, players);
        return true;
    }
    // The game's own port doubles as the announced one; -1 stands for no LAN announcement.
    if (!network_.HostGame(network_.gameHostPort, gameName, password, players, announceOnLan ? network_.gameHostPort : -1)) {
        ShowMessage(kNetworkErrorTitle, u"IDS_CONNECTFAILED_UNKNOWN_FAILURE");
        return false;
    }
    // Only a warning: the game is already hosted and the call still succeeds.
    if (IsLobbyConnected() && lobby_->HostCapability() == 1)
        ShowMessage(u"IDSQorDetectedGameServerCannotBeJoinedTitle", u"IDSQorDetectedGameServerCannotBeJoinedMessage",
                    kMessageButtonsWarning);
    return true;
}

void GameSetupSession::JoinLanGame(int32_t port, uint32_t address)
{
    mode_ = GameSetupMode::LanJoin;
    network_.playerName = JoinPlayerName();
    // Stays true for a LAN game; OnGameServerConnected replaces it in OnlineJoin mode alone.
    network_.joinAsFriend = true;
    network_.JoinGame(port, address);
}

void GameSetupSession::SendJoinRequest(std::u16string_view password)
{
    network_.playerName = JoinPlayerName();
    // The password is cut to the same length as a player name; a shorter one is sent whole.
    network_.SendJoinWithPassword(password.substr(0, kJoinNameLength));
}

void GameSetupSession::OnConnectToGameHost(std::u16string_view gameName, bool useRelay, int32_t publicPort,
                                           uint32_t publicAddress, int32_t privatePort, uint32_t privateAddress)
{
    // Must be set before connecting: OnGameServerConnected looks for this mode to pass on the
    // friendship learned in OnJoinCustomGameResult.
    mode_ = GameSetupMode::OnlineJoin;
    network_.playerName = JoinPlayerName();
    if (useRelay && lobby_ != nullptr) {
        network_.JoinThroughRelay(*lobby_, gameName);
        return;
    }
    network_.JoinGame(publicPort, publicAddress);
    // The private address is tried too when it differs; the first to
    // answer wins.
    if (privatePort != publicPort || privateAddress != publicAddress)
        network_.Client().PrivateEndPoint().Connect(privatePort, privateAddress);
}

void GameSetupSession::StartGame(int32_t randomSeed)
{
    // The game is started before the service hears of it. LAN games and sessions without a lobby
    // stop after this step.
    network_.StartGame(galaxySetup_, randomSeed);
    if (lobby_ == nullptr || !IsOnline())
        return;
    lobby_->SendHostedGameSettings(HostedGameSettings(Players(), galaxySetup_.gameOptions, true));
}

void GameSetupSession::ChangeGameOptions(const GameOptions& options)
{
    // Stored first, since SendLobbySetup is given no options and this session's copy is the one
    // SetupGalaxy hands out.
    galaxySetup_.gameOptions = options;
    network_.SendLobbySetup();
}

QORCustomGameSettings GameSetupSession::HostedGameSettings(const PlayerSetup& players, const GameOptions& options,
                                                          bool inProgress)
{
    // The player setup does the counting; the rest only copies the snapshot into the lobby's
    // record. OnJoinResult passes false for a game still in its lobby, StartGame passes true.
    const PlayerSetupSnapshot snapshot = players.FillSetupSnapshot(options, true, inProgress);
    QORCustomGameSettings settings;
    settings.setUp = snapshot.flagA;
    settings.inProgress = snapshot.flagB;
    settings.humanSlots = snapshot.humanCount;
    settings.computerSlots = snapshot.aiCount;
    settings.openSlots = snapshot.availableCount;
    settings.friendSlots = snapshot.availableForFriendCount;
    settings.options = snapshot.options;
    return settings;
}

void GameSetupSession::OnGameStarted()
{
    if (lobby_ == nullptr)
        return;
    // Read before the join below, which asks for a different channel.
    rememberedChannel_ = lobby_->Channel();
    if (IsLobbyConnected())
        lobby_->JoinChatChannel(u"");
}

void GameSetupSession::LeaveGameLobby()
{
    // Disconnecting the client reports the loss, which leaves again.
    if (isLeaving_)
        return;
    // Held until the very end, so a disconnect reported during the steps below finds it set, and
    // the screen is opened and the service told just once.
    isLeaving_ = true;
    // Drops the unanswered create request, so its late answer no longer names a game to host.
    pendingHostKind = PendingHostKind::None;
    if (lobby_ != nullptr)
        lobby_->LeaveCustomGame();
    network_.LeaveGameLobby();
    // With no game ever hosted or joined there is no lobby screen to go back to, so the current
    // screen stays.
    if (mode_ != GameSetupMode::None)
        OpenScreen(IsOnline() ? FrontEndScreenId::OnlineLobby : FrontEndScreenId::MultiplayerJoin);
    RejoinRememberedChannel();
    isLeaving_ = false;
}

void GameSetupSession::EndOnlineGame()
{
    // Built first, while the game still holds its results and the network has not been shut down.
    const QORGameResultReport report = BuildGameResultReport(game_);
    network_.ResetMigration(false);
    // Each is sent only in its own lobby game state.
    if (lobby_ != nullptr) {
        lobby_->ReportMatchedGame(report);
        lobby_->LeaveCustomGame(report);
    }
    network_.Shutdown();
    RejoinRememberedChannel();
}

// The order matters: the report needs the game intact, and the profiler card must let go of the
// game's node before ReturnToFrontEnd resets the session.
void GameSetupSession::QuitGameToFrontEnd()
{
    EndOnlineGame();
    if (screens_)
        screens_->ResetProfilerCard();
    game_.isQuitting = true;
    // A game started from the command line did not come from the front end, so no screen is opened
    // and the session is not reset here.
    if (isStartedFromCommandLine)
        return;
    // Chosen by the login, not by mode_: a player who is logged in returns to the online lobby
    // even after a LAN game.
    const bool loggedIn = lobby_ != nullptr && lobby_->LoginState() == QORLoginState::LoggedIn;
    ReturnToFrontEnd(loggedIn ? FrontEndScreenId::OnlineLobby : FrontEndScreenId::Multiplayer);
}

void GameSetupSession::ReturnToFrontEnd(int32_t screen)
{
    // The views are left and the new screen opened before the session is reset, so the in-game
    // views are not showing a game that is being cleared.
    if (screens_)
        screens_->LeaveInGameViews();
    OpenScreen(screen);
    game_.ResetGameSession(true);
}

// Accepts the host's setup only if this machine has its files and the scenario's checksum equals
// the host's. A refusal shows a message, disconnects the client and returns false.
bool GameSetupSession::CheckReceivedGalaxySetup(const GalaxySetup& setup, int32_t scenarioChecksum)
{
    if (!HasFilesOf(setup)) {
        ShowMessage(kNetworkErrorTitle, u"IDS_GAMESERVERGALAXYSETUPNOTVALID");
        network_.Client().Disconnect();
        return false;
    }
    // Taken over after the file check but before the checksum: a setup whose scenario differs has
    // already been stored and shown when it is refused.
    galaxySetup_ = setup;
    if (screens_)
        screens_->ShowGalaxySetup(galaxySetup_);
    // Without a named scenario there is no file to compare, and the checksum is ignored.
    if (setup.scenarioFileName.IsEmpty())
        return true;
    GalaxyScenario scenario;
    // A file that vanished or will not read differs from the host's too.
    if (GalaxyScenario::LoadByFileName(setup.scenarioFileLocation, scenario, setup.scenarioFileName.View()) &&
        scenario.fileChecksum == scenarioChecksum)
        return true;
    ShowMessage(kNetworkErrorTitle, u"IDS_GAMESERVERGALAXYSCENARIODIFFERSFROMHOST");
    network_.Client().Disconnect();
    return false;
}

void GameSetupSession::OnGalaxyCreationInfo(const GalaxySetup& setup, int32_t scenarioChecksum)
{
    // Setup news is for the lobby; once the game runs it must not replace the setup in use.
    if (IsGameRunning())
        return;
    // The host's own choice is shown, not checked against itself.
    if (network_.IsServer()) {
        if (screens_)
            screens_->ShowGalaxySetup(galaxySetup_);
        return;
    }
    CheckReceivedGalaxySetup(setup, scenarioChecksum);
}

const GalaxySetup* GameSetupSession::SetupGalaxy() const
{
    // Null until a game is hosted or joined. The pointer leads to this session's own copy, so its
    // contents change with later setups.
    return mode_ == GameSetupMode::None ? nullptr : &galaxySetup_;
}

// --- The game client's outcomes ---

void GameSetupSession::OnGameServerConnected()
{
    // The service's word on the friendship is for this one join.
    if (mode_ == GameSetupMode::OnlineJoin) {
        // Used up here and reset, so that the next join does not inherit it.
        network_.joinAsFriend = isFriend_;
        isFriend_ = false;
    }
}

void GameSetupSession::OnGameServerDisconnected(int32_t code)
{
    // While a game runs, losing the server is not handled here: leaving the lobby would pull the
    // player out to a menu screen.
    if (IsGameRunning())
        return;
    // Leaving opens the lobby screen first, and the message box follows it. Code 0 leaves without
    // a message.
    LeaveGameLobby();
    if (code != 0)
        ShowMessage(kNetworkErrorTitle, u"IDS_DISCONNECTEDFROMGAMESERVER");
}

void GameSetupSession::OnGamePasswordRequested()
{
    if (screens_)
        screens_->OpenGamePasswordDialog();
}

void GameSetupSession::OnJoinResult(int32_t result)
{
    if (IsGameRunning())
        return;
    if (result != kJoinAccepted) {
        // The client is not disconnected on a refusal, and no screen changes.
        ShowMessage(kNetworkErrorTitle, TextOfCode(result, kJoinRefusals, u"IDS_CONNECTFAILED_UNKNOWN_FAILURE"));
        return;
    }
    if (!IsOnline()) {
        OpenScreen(FrontEndScreenId::MultiplayerLobby);
        return;
    }
    // An online join goes on only while the client is connected, so a late result opens no game
    // lobby.
    if (network_.Client().GetConnectionState() != ClientConnectionState::Connected)
        return;
    OpenScreen(FrontEndScreenId::OnlineGameLobby);
    if (lobby_ == nullptr)
        return;
    // The host's own seat is taken: the service hears what is left.
    if (mode_ != GameSetupMode::OnlineJoin)
        lobby_->SendHostedGameSettings(HostedGameSettings(Players(), galaxySetup_.gameOptions, false));
    // Must come before the game's channel is joined, so that the channel kept is the one the
    // player was in.
    rememberedChannel_ = lobby_->Channel();
    // The game's own channel, named after the game.
    lobby_->JoinChatChannel(network_.Client().gameName.View());
}

// --- The lobby service's events ---

void GameSetupSession::OnConnected()
{
    if (screens_)
        screens_->OnLobbyConnected();
}

void GameSetupSession::OnDisconnected()
{
    if (screens_)
        screens_->OnLobbyDisconnected();
    // A running game does not need the lobby service, so it goes on and the player just gets a
    // chat line. Outside a game the network is shut down as well, even when the disconnect was
    // expected.
    if (IsGameRunning()) {
        if (screens_)
            screens_->AddInGameSystemLine(u"IDS_DISCONNECTEDFROMQORSERVER");
    } else {
        network_.Shutdown();
        // Set by whoever ends the connection on purpose; it holds back the login screen and the
        // message box.
        if (!isLobbyDisconnectExpected) {
            OpenScreen(FrontEndScreenId::OnlineLogin);
            ShowMessage(kNetworkErrorTitle, u"IDS_DISCONNECTEDFROMQORSERVER");
        }
    }
    // Cleared on each disconnect, in a game or not, so the flag excuses one loss and the next is
    // reported.
    isLobbyDisconnectExpected = false;
}

void GameSetupSession::OnBadServerVersion()
{
    ShowMessage(kNetworkErrorTitle, u"IDS_INVALIDQORSERVERVERSIONNUMBER");
}

void GameSetupSession::OnLoginResult(int32_t code)
{
    if (code != 0)
        ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_QORLOGINERROR",
                    TextOfCode(code, kLoginFailures, u"IDS_QORLOGINSCREEN_FAILEDLOGIN_UNKNOWN"));
    // The screens hear of success and failure alike, after the message box for a failure.
    if (screens_)
        screens_->OnLoginResult(code);
}

void GameSetupSession::OnPlayerListChanged()
{
    if (screens_)
        screens_->OnPlayerListChanged();
}

void GameSetupSession::OnAddPlayerResult(int32_t code)
{
    if (code != 0)
        ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_QORADDACCOUNTRESPONSE",
                    TextOfCode(code, kAddPlayerFailures, u"IDS_QORLOGINSCREEN_ADDCHARARCTERRESPONSE_UNKNOWN"));
}

void GameSetupSession::OnFriendListChanged()
{
    if (screens_)
        screens_->OnFriendListChanged();
}

// The details are dropped: the screens are simply told that the friend list changed.
void GameSetupSession::OnFriendStatusChanged(const QORPlayerInfo&, const QORPlayerInfo&, int32_t)
{
    if (screens_)
        screens_->OnFriendListChanged();
}

void GameSetupSession::OnAddFriendResult(int32_t code)
{
    ShowMessage(u"IDSQORAddFriendResultDialogTitle",
                TextOfCode(code, kAddFriendResults, u"IDSQORAddFriendResultUnknown"));
}

void GameSetupSession::OnChannelJoined(std::u16string_view channel)
{
    if (screens_)
        screens_->OnChannelJoined(channel);
}

void GameSetupSession::OnChannelPlayersChanged(std::u16string_view name, bool added)
{
    if (screens_)
        screens_->OnChannelPlayersChanged(name, added);
}

void GameSetupSession::OnChatLine(std::u16string_view sender, std::u16string_view text, int32_t kind)
{
    if (screens_)
        screens_->OnChatLine(sender, text, kind);
}

void GameSetupSession::OnCustomGameListChanged()
{
    if (screens_)
        screens_->OnCustomGameListChanged();
}

void GameSetupSession::OnPlayerInfo(const QORPlayerInfo& info)
{
    if (screens_)
        screens_->OnPlayerInfo(info);
}

void GameSetupSession::OnRelayJoinRequest(bool& accept, int32_t relayId, std::u16string_view name, bool isFriend,
                                          int32_t theme, int32_t picture, int32_t colour)
{
    // The network system decides; its answer goes back to the caller through the accept reference.
    network_.OnRelayJoinRequest(accept, relayId, name, isFriend, theme, picture, colour);
}

void GameSetupSession::OnRelayJoinResult(int32_t networkId, std::u16string_view, int32_t result)
{
    network_.OnRelayJoinResult(networkId, result);
}

void GameSetupSession::OnCreateCustomGameResult(int32_t code, bool useRelay)
{
    // Read out and cleared before the code is looked at, so a failed request leaves nothing
    // pending and the handler may set a new one.
    const int32_t pending = pendingHostKind;
    pendingHostKind = PendingHostKind::None;
    if (code != 0) {
        ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_QORCREATECUSTOMGAMEERROR",
                    TextOfCode(code, kCreateFailures, u"IDS_QORCREATECUSTOMGAMEFAILED"));
        return;
    }
    if (screens_)
        screens_->HostPendingGame(pending, useRelay);
}

void GameSetupSession::OnJoinCustomGameResult(int32_t code, bool isFriend)
{
    if (code == 0) {
        // Success opens no screen. The friendship is kept until OnGameServerConnected; the
        // addresses to join arrive separately through OnConnectToGameHost.
        isFriend_ = isFriend;
        return;
    }
    ShowMessage(u"IDS_MESSAGEWINDOW_TITLETEXT_QORJOINCUSTOMGAMEERROR",
                TextOfCode(code, kJoinCustomFailures, u"IDS_QORJOINCUSTOMGAMEFAILED"));
}

} // namespace Tarv
