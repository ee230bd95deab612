#include "net/system/NetworkSystem.h"

#include "foundation/InstalledCallback.h"
#include "foundation/text/Format.h"
#include "game/commands/SessionCommands.h"
#include "files/Settings.h"
#include "game/core/Game.h"
#include "net/lobby/QORClient.h"
#include "net/endpoints/Server.h"
#include "net/sockets/SocketSystem.h"
#include "net/system/LocalExeStats.h"

namespace Tarv {

namespace {

// This machine's network answers the lobby setup while its frame runs.
class SetupCallbackScope {
public:
    explicit SetupCallbackScope(PlayerSetupCallback& callback) : previous_(SetPlayerSetupCallback(&callback)) {}
    ~SetupCallbackScope() { SetPlayerSetupCallback(previous_); }
    SetupCallbackScope(const SetupCallbackScope&) = delete;
    SetupCallbackScope& operator=(const SetupCallbackScope&) = delete;

private:
    PlayerSetupCallback* previous_;
};

} // namespace

NetworkSystem::NetworkSystem(Game& game, SocketSystem& sockets)
    : game_(game), sockets_(sockets), client_(sockets, *this), server_(sockets, *this), broadcast_(sockets),
      exeStats_(ComputeLocalExeStats())
{
    playerName = GetSettings().GetString(kSettingPlayerName);
    game_.SetSessionPlayerSetup(&lobby_);
}

NetworkSystem::~NetworkSystem()
{
    game_.SetSessionPlayerSetup(nullptr);
}

bool NetworkSystem::IsGameRunning() const
{
    return game_.isGameRunning;
}

PlayerSetup& NetworkSystem::Slots()
{
    return IsGameRunning() ? game_.GetGalaxy().Players().Setup() : lobby_;
}

bool NetworkSystem::IsClientConnected() const
{
    return client_.GetConnectionState() == ClientConnectionState::Connected || migration_.migrating;
}

void NetworkSystem::Pump(CommandReceiver& receiver)
{
    receiver_ = &receiver;
    Update();
    receiver_ = nullptr;
}

void NetworkSystem::Update()
{
    SetupCallbackScope scope(*this);
    sockets_.Pump();
    client_.Update();
    server_.Update();
    broadcast_.Poll();
    UpdateMigration();
}

void NetworkSystem::Shutdown()
{
    client_.Disconnect();
    server_.Shutdown();
}

// --- The game setup's share ---

bool NetworkSystem::HostGame(int32_t port, std::u16string_view gameName, std::u16string_view password,
                             const PlayerSetup& lobby, int32_t broadcastPort)
{
    SetupCallbackScope scope(*this);
    lobby_ = lobby;
    mode_ = GameSetupMode::LanHostNew;
    hostPassword_ = password;
    if (!server_.Host(port, gameName, password))
        return false;
    uint32_t address = SocketSystem::GetLocalHostAddress();
    if (address == SocketSystem::kNoAddress)
        address = SocketSystem::ResolveHostAddress(u"127.0.0.1");
    client_.PrivateEndPoint().Connect(server_.ListeningPort(), address);
    if (broadcastPort >= 0)
        broadcast_.Start(gameName, server_.ListeningPort(), broadcastPort);
    return true;
}

void NetworkSystem::JoinGame(int32_t port, uint32_t address)
{
    mode_ = GameSetupMode::LanJoin;
    lastJoinResult = -1;
    isPasswordRequested = false;
    client_.PublicEndPoint().Connect(port, address);
}

void NetworkSystem::SendJoinWithPassword(std::u16string_view password)
{
    isPasswordRequested = false;
    client_.SendJoin(password, gameHostPort, GetQORPlayerName(), joinAsFriend, theme, picture, colour);
}

void NetworkSystem::StartGame(const GalaxySetup& setup, int32_t seed)
{
    for (PlayerSetupSlot& slot : lobby_.slots) {
        if (slot.status == PlayerSlotStatus::Available || slot.status == PlayerSlotStatus::AvailableForFriend)
            slot.status = PlayerSlotStatus::Closed;
    }
    StartGameCommand start(setup, lobby_, seed);
    game_.Send(start);
}

void NetworkSystem::LeaveGameLobby()
{
    server_.Shutdown();
    client_.Disconnect();
}

bool NetworkSystem::IsPlayerConnectedToServer(uint32_t playerNetworkId) const
{
    return server_.IsPlayerConnected(playerNetworkId);
}

std::u16string NetworkSystem::GetQORPlayerName() const
{
    if (lobbyClient_ && lobbyClient_->LoginState() == QORLoginState::LoggedIn && !lobbyClient_->SelectedPlayer().empty())
        return lobbyClient_->SelectedPlayer();
    return playerName;
}

// --- The client's events ---

void NetworkSystem::OnConnected()
{
    migration_.hasNoServer = false;
    if (migration_.migrating && IsGameRunning()) {
        const int32_t local = game_.LocalPlayerIndex();
        if (local >= 0 && local < PlayerSetup::kSlotCount)
            client_.SendRejoin(Slots().slots[local].networkPlayerID, gameHostPort);
    }
    if (IsGameRunning())
        return;
    if (setupListener)
        setupListener->OnGameServerConnected();
    if (mode_ == GameSetupMode::LanJoin)
        return;
    client_.SendJoin(hostPassword_, gameHostPort, GetQORPlayerName(), true, theme, picture, colour);
    std::fill(hostPassword_.begin(), hostPassword_.end(), u'\0');
    hostPassword_.clear();
}

void NetworkSystem::OnDisconnected(int32_t code)
{
    OnServerLost();
    if (IsGameRunning())
        return;
    LeaveGameLobby();
    if (setupListener)
        setupListener->OnGameServerDisconnected(code);
}

void NetworkSystem::OnGameInfoReceived()
{
    if (IsGameRunning() || mode_ != GameSetupMode::LanJoin)
        return;
    // A protected game asks for its password before anything is sent.
    if (client_.hasPassword) {
        isPasswordRequested = true;
        if (setupListener)
            setupListener->OnGamePasswordRequested();
        return;
    }
    SendJoinWithPassword(u"");
}

void NetworkSystem::OnJoinResult(int32_t result)
{
    lastJoinResult = result;
    if (IsGameRunning()) {
        ResetMigration(result != kJoinAccepted);
        return;
    }
    if (result != kJoinAccepted)
        client_.Disconnect();
    if (setupListener)
        setupListener->OnJoinResult(result);
}

void NetworkSystem::OnGameData(std::span<const uint8_t> data)
{
    if (receiver_)
        receiver_->ReceivePayload(data, {0, false});
}

// --- The server's events ---

void NetworkSystem::CanJoin(Socket*, std::u16string_view name, bool isFriend, bool& accept)
{
    if (IsGameRunning())
        return;
    accept = lobby_.FindOpenSlotByName(name, isFriend) >= 0 || lobby_.FindOpenSlotOnMostOpenTeam(isFriend) >= 0;
}

void NetworkSystem::CanRejoin(Socket*, uint32_t playerNetworkId, bool& accept)
{
    accept = CanRejoin(playerNetworkId);
}

void NetworkSystem::OnGameData(uint32_t playerNetworkId, std::span<const uint8_t> data)
{
    if (receiver_)
        receiver_->ReceivePayload(data, {playerNetworkId, true});
}

void NetworkSystem::OnPlayerJoined(uint32_t id, std::u16string_view name, bool isFriend, int32_t joinTheme,
                                   int32_t joinPicture, int32_t joinColour)
{
    SendMigrationUpdate();
    if (IsGameRunning())
        return;
    lobby_.AssignJoiningPlayer(id, name, joinTheme, joinPicture, joinColour, isFriend);
}

void NetworkSystem::OnPlayerLeft(uint32_t playerNetworkId)
{
    // A server that is shutting down names no new target: the peers would
    // split over a target chosen from a half-closed list.
    if (playerNetworkId == migration_.target.newServerPlayerNetworkId && !server_.IsStopping())
        SendMigrationUpdate();
    if (!IsGameRunning()) {
        lobby_.ReleaseLeavingPlayer(playerNetworkId);
        return;
    }
    if (playerNetworkId == LocalNetworkId())
        return;
    PlayerSetup& slots = Slots();
    const int32_t slot = slots.FindSlotIndexByNetworkPlayerID(playerNetworkId);
    if (slot < 0)
        return;
    slots.slots[slot].networkPlayerID = GameServerMigration::kNoNetworkId;
    SendPlayerDisconnected(slot);
}

void NetworkSystem::SendPlayerDisconnected(int32_t slot)
{
    InGamePlayerDisconnectedCommand disconnected;
    disconnected.playerIndex = slot;
    game_.Send(disconnected);
}

// --- PlayerSetupCallback ---

void NetworkSystem::SendChangeSlotCommand(int32_t slotIndex, const PlayerSetupSlot& slot)
{
    ChangePlayerSetupSlotCommand change;
    change.playerIndex = slotIndex;
    change.slot = slot;
    game_.Send(change);
}

void NetworkSystem::SendClientSetupType(int32_t setupType, const GameOptions& options, const HostExeInfo& host)
{
    ChangeClientPlayerSetupTypeCommand change(setupType, options, host);
    game_.Send(change);
}

} // namespace Tarv
