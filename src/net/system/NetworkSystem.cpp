/*
 * Joins the game to its network: one object owns a client, a server and a LAN broadcast, and
 * receives the events of the first two. Game payloads travel either through the socket server or
 * through the lobby service's relay, where the hosting machine plays the server itself and no
 * socket server is started. Pump runs once a frame, updates the parts and hands arrived payloads
 * to the receiver. Until a game runs, players sit in the lobby's slots; afterwards the galaxy's
 * own setup takes over, and most events branch on that.
 */
#include "net/system/NetworkSystem.h"

#include "foundation/InstalledCallback.h"
#include "foundation/text/Format.h"
#include "game/commands/SessionCommands.h"
#include "files/OpenedFile.h"
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "game/core/Game.h"
#include "net/game/RelayedGameData.h"
#include "net/lobby/QORClient.h"
#include "net/endpoints/Server.h"
#include "net/sockets/SocketSystem.h"
#include "net/system/LocalExeStats.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Tarv {

// This machine's network answers the lobby setup while its frame runs.
using SetupCallbackScope = ScopedPlayerSetupCallback;

NetworkSystem::NetworkSystem(Game& game, SocketSystem& sockets)
    : game_(game), sockets_(sockets), client_(sockets, *this), server_(sockets, *this), broadcast_(sockets),
      exeStats_(ComputeLocalExeStats())
{
    playerName = GetSettings().GetString(kSettingPlayerName);
    // The game is given a pointer to this object's lobby setup, which is why the destructor takes
    // it back.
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
    // Code that must reach the current seats goes through here, because the lobby's copy is no
    // longer the one in use once a game runs.
    return IsGameRunning() ? game_.GetGalaxy().Players().Setup() : lobby_;
}

bool NetworkSystem::IsClientConnected() const
{
    // A migration counts as connected, although the client may have no server at that moment.
    return client_.GetConnectionState() == ClientConnectionState::Connected || migration_.migrating;
}

void NetworkSystem::Pump(CommandReceiver& receiver)
{
    // The lobby's commands that arrive act as this machine.
    SetupCallbackScope scope(*this);
    // The receiver is set only for the length of this call; socket payloads that reach OnGameData
    // at another time are dropped.
    receiver_ = &receiver;
    Update();
    // The queue is emptied into a local first, so a payload that a receiver's answer adds waits
    // for the next pump and does not disturb this loop.
    std::deque<RelayedPayload> arrived = std::exchange(relayed_, {});
    for (const RelayedPayload& payload : arrived)
        receiver.ReceivePayload(payload.bytes, payload.origin);
    receiver_ = nullptr;
}

void NetworkSystem::SendToServer(std::span<const uint8_t> payload)
{
    // There are three routes. A relay host is its own server, so the payload is queued locally
    // under its own network id; a relay client sends it through the service; otherwise it goes
    // over the client's socket.
    if (isRelayHost_)
        relayed_.push_back({std::vector<uint8_t>(payload.begin(), payload.end()), {LocalNetworkId(), true}});
    else if (client_.Relay())
        Relay(true, payload);
    else
        client_.SendGameData(payload);
}

void NetworkSystem::SendToAllClients(std::span<const uint8_t> payload)
{
    if (!isRelayHost_) {
        server_.SendGameData(payload);
        return;
    }
    // The host's own client hears it here; the others through the relay.
    relayed_.push_back({std::vector<uint8_t>(payload.begin(), payload.end()), {0, false}});
    Relay(false, payload);
}

void NetworkSystem::Update()
{
    // Pump has installed this already, but Update can also be called without it, and the events
    // raised below need it too.
    SetupCallbackScope scope(*this);
    // The sockets are pumped before the client and server update, so both work with this frame's
    // accepted and completed connections.
    sockets_.Pump();
    client_.Update();
    server_.Update();
    broadcast_.Poll();
    // Joins accepted from the relay earlier are seated here, within the callback scope, and not at
    // the moment of the request.
    SeatRelayedJoins();
    UpdateMigration();
}

void NetworkSystem::Shutdown()
{
    client_.Disconnect();
    server_.Shutdown();
    ClearRelay();
}

// --- The game setup's share ---

bool NetworkSystem::HostGame(int32_t port, std::u16string_view gameName, std::u16string_view password,
                             const PlayerSetup& lobby, int32_t broadcastPort)
{
    SetupCallbackScope scope(*this);
    lobby_ = lobby;
    mode_ = GameSetupMode::LanHostNew;
    // Kept until OnConnected sends the host's own join, which then wipes it.
    hostPassword_ = password;
    if (!server_.Host(port, gameName, password))
        return false;
    // The host plays through a client of its own, connected to its own server. If the machine's
    // name yields no address, the loopback address is used, so hosting works without a network.
    uint32_t address = SocketSystem::GetLocalHostAddress();
    if (address == SocketSystem::kNoAddress)
        address = SocketSystem::ResolveHostAddress(u"127.0.0.1");
    // The port is asked of the server, which knows the one it really listens on.
    client_.PrivateEndPoint().Connect(server_.ListeningPort(), address);
    // A negative broadcast port hosts the game without announcing it on the LAN.
    if (broadcastPort >= 0)
        broadcast_.Start(gameName, server_.ListeningPort(), broadcastPort);
    return true;
}

void NetworkSystem::JoinGame(int32_t port, uint32_t address)
{
    mode_ = GameSetupMode::LanJoin;
    // The result stays at -1 until OnJoinResult stores the host's answer, so an older join's
    // result cannot be taken for this one's.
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
    // Seats still open are closed before the start command is built from the lobby, so the game
    // begins with no slot waiting for a player.
    for (PlayerSetupSlot& slot : lobby_.slots) {
        if (slot.status == PlayerSlotStatus::Available || slot.status == PlayerSlotStatus::AvailableForFriend)
            slot.status = PlayerSlotStatus::Closed;
    }
    StartGameCommand start(setup, lobby_, seed);
    game_.Send(start);
}

void NetworkSystem::SendLobbySetup()
{
    SetupCallbackScope scope(*this);
    lobby_.SendSetupCommands();
}

void NetworkSystem::LeaveGameLobby()
{
    server_.Shutdown();
    client_.Disconnect();
    ClearRelay();
}

bool NetworkSystem::IsPlayerConnectedToServer(uint32_t playerNetworkId) const
{
    // Asks both kinds of seat, since a player is known either to the socket server or to the relay
    // host's list.
    return server_.IsPlayerConnected(playerNetworkId) || IsRelayedPlayer(playerNetworkId);
}

// --- The lobby service's relay ---

void NetworkSystem::HostThroughRelay(QORClient& relay, std::u16string_view gameName, std::u16string_view password,
                                     const PlayerSetup& lobby)
{
    SetupCallbackScope scope(*this);
    // This must come before the host flag is set below, because it resets that flag along with
    // anything left from an earlier relay game.
    ClearRelay();
    lobby_ = lobby;
    mode_ = GameSetupMode::OnlineHostNew;
    hostPassword_ = password;
    isRelayHost_ = true;
    client_.UseRelay(relay, gameName);
    // No end point connects in relay mode, so the connected event is raised by hand. It reads the
    // mode and the stored password, so both have to be set by now.
    OnConnected();
}

void NetworkSystem::JoinThroughRelay(QORClient& relay, std::u16string_view gameName)
{
    ClearRelay();
    mode_ = GameSetupMode::OnlineJoin;
    lastJoinResult = -1;
    client_.UseRelay(relay, gameName);
    // With the mode at OnlineJoin this sends the join at once, with an empty password.
    OnConnected();
}

void NetworkSystem::OnRelayJoinRequest(bool& accept, int32_t relayId, std::u16string_view name, bool isFriend,
                                       int32_t joinTheme, int32_t joinPicture, int32_t joinColour)
{
    // Refusal is the default; the early return below relies on it.
    accept = false;
    const uint32_t id = static_cast<uint32_t>(relayId);
    const bool isKnown = IsRelayedPlayer(id) || std::any_of(relayedJoins_.begin(), relayedJoins_.end(),
                                                            [id](const RelayedJoin& join) { return join.id == id; });
    // One seat for each id the service gives.
    if (!isRelayHost_ || relayId <= 0 || isKnown || IsGameRunning() || !CanSeat(name, isFriend))
        return;
    accept = true;
    // The request is only queued. The player takes a seat at the next Update, when
    // SeatRelayedJoins runs.
    relayedJoins_.push_back({id, std::u16string(name.substr(0, kPacketTextChars - 1)),
                             isFriend, joinTheme, joinPicture, joinColour});
}

void NetworkSystem::SeatRelayedJoins()
{
    std::vector<RelayedJoin> joins = std::exchange(relayedJoins_, {});
    for (const RelayedJoin& join : joins) {
        // Seating a player may lead to the lobby being left, which clears the host flag; the joins
        // that remain are then dropped.
        if (!isRelayHost_)
            return;
        // The id is listed before the join is handled, so the player already counts as connected
        // while the slot is being assigned.
        relayedPlayers_.push_back(join.id);
        OnPlayerJoined(join.id, join.name, join.isFriend, join.theme, join.picture, join.colour);
    }
}

void NetworkSystem::OnRelayJoinResult(int32_t networkId, int32_t result)
{
    SetupCallbackScope scope(*this);
    client_.OnRelayJoinResult(static_cast<uint32_t>(networkId), result);
}

void NetworkSystem::OnRelayData(std::span<const uint8_t> data)
{
    if (!client_.Relay())
        return;
    const std::optional<RelayedBlock> block = UnpackRelayedBlock(data);
    // The host's server hears only the players it seated; a client only
    // what goes to the clients, which the host alone sends.
    if (!block || block->toServer != isRelayHost_ || (isRelayHost_ && !IsRelayedPlayer(block->sender)))
        return;
    // Only a payload bound for the server names its sender. A host that receives a block from
    // player 7 queues it with origin 7 and true; a client queues a host's block with 0 and false.
    // Both are delivered by the next Pump.
    const PayloadOrigin origin{block->toServer ? block->sender : 0u, block->toServer};
    relayed_.push_back({std::vector<uint8_t>(block->payload.begin(), block->payload.end()), origin});
}

void NetworkSystem::OnRelayPlayerLeft(int32_t networkId)
{
    const auto seated = std::find(relayedPlayers_.begin(), relayedPlayers_.end(), static_cast<uint32_t>(networkId));
    if (!isRelayHost_ || seated == relayedPlayers_.end())
        return;
    // Removed from the list before the leave is handled, so the player no longer counts as
    // connected while the slot is freed.
    relayedPlayers_.erase(seated);
    SetupCallbackScope scope(*this);
    OnPlayerLeft(static_cast<uint32_t>(networkId));
}

void NetworkSystem::Relay(bool toServer, std::span<const uint8_t> payload)
{
    // Without a relay the payload is dropped silently.
    if (QORClient* relay = client_.Relay())
        relay->RelayData(PackRelayedBlock(toServer, LocalNetworkId(), payload));
}

bool NetworkSystem::IsRelayedPlayer(uint32_t id) const
{
    return isRelayHost_ && std::find(relayedPlayers_.begin(), relayedPlayers_.end(), id) != relayedPlayers_.end();
}

void NetworkSystem::ClearRelay()
{
    isRelayHost_ = false;
    relayedJoins_.clear();
    relayedPlayers_.clear();
    // Payloads that arrived but were not yet delivered are discarded too, so none of them reaches
    // the next game.
    relayed_.clear();
}

int32_t NetworkSystem::OnlineLobbyState() const
{
    return lobbyClient_ ? static_cast<int32_t>(lobbyClient_->LoginState()) : 0;
}

// A joiner of a saved game needs its own copy of the host's save; an
// empty path (a name that is no plain file name) names none.
bool NetworkSystem::MultiplayerSavedGameExists(std::u16string_view name, bool autosave) const
{
    const PathString path =
        SavedFilePath(autosave ? Game::kMultiPlayerAutoSaveKind : Game::kMultiPlayerSaveKind, name);
    return !path.IsEmpty() && FileExists(path.View());
}

std::u16string NetworkSystem::GetQORPlayerName() const
{
    // The lobby service's player name takes precedence, but only while logged in with a player
    // selected; otherwise the locally stored name is used.
    if (lobbyClient_ && lobbyClient_->LoginState() == QORLoginState::LoggedIn && !lobbyClient_->SelectedPlayer().empty())
        return lobbyClient_->SelectedPlayer();
    return playerName;
}

void NetworkSystem::SetPlayerName(std::u16string_view name)
{
    playerName = name;
    GetSettings().SetString(kSettingPlayerName, name);
    GetSettings().Save();
}

void NetworkSystem::SetPlayerThemeIndex(int32_t index)
{
    StorePlayerIndex(kSettingPlayerThemeIndex, theme, index);
}

void NetworkSystem::SetPlayerPictureIndex(int32_t index)
{
    StorePlayerIndex(kSettingPlayerPictureIndex, picture, index);
}

void NetworkSystem::SetPlayerColorIndex(int32_t index)
{
    StorePlayerIndex(kSettingPlayerColorIndex, colour, index);
}

void NetworkSystem::StorePlayerIndex(int32_t setting, int32_t& joinValue, int32_t index)
{
    // The value is kept for the next join message and saved at once, so it survives a restart.
    joinValue = index;
    GetSettings().SetInt(setting, index);
    GetSettings().Save();
}

// --- The client's events ---

void NetworkSystem::OnConnected()
{
    migration_.hasNoServer = false;
    // After a migration the client is not a new player: it rejoins under the network id its slot
    // already holds, and nothing is sent when there is no local slot.
    if (migration_.migrating && IsGameRunning()) {
        const int32_t local = game_.LocalPlayerIndex();
        if (local >= 0 && local < PlayerSetup::kSlotCount)
            client_.SendRejoin(Slots().slots[local].networkPlayerID, gameHostPort);
    }
    if (IsGameRunning())
        return;
    if (setupListener)
        setupListener->OnGameServerConnected();
    // A LAN joiner does not know yet whether a password is needed, so its join waits for
    // OnGameInfoReceived.
    if (mode_ == GameSetupMode::LanJoin)
        return;
    if (mode_ == GameSetupMode::OnlineJoin) {
        SendJoinWithPassword(u"");
        return;
    }
    // Only hosts get this far. They join their own game as a friend, with the password they set.
    client_.SendJoin(hostPassword_, gameHostPort, GetQORPlayerName(), true, theme, picture, colour);
    // The characters are overwritten first, because clearing a string only resets its length and
    // would leave the password in memory.
    std::fill(hostPassword_.begin(), hostPassword_.end(), u'\0');
    hostPassword_.clear();
}

void NetworkSystem::OnDisconnected(int32_t code)
{
    OnServerLost();
    // In a running game the loss of the server does not tear down the session or reach the setup
    // listener; the rest is for the lobby only.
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
    // During a game this result answers a rejoin, so it ends the migration step, and the flag
    // tells whether the host refused.
    if (IsGameRunning()) {
        ResetMigration(result != kJoinAccepted);
        return;
    }
    // A refused client is disconnected before the listener hears of it, so the listener can start
    // another attempt from a closed connection.
    if (result != kJoinAccepted)
        client_.Disconnect();
    if (setupListener)
        setupListener->OnJoinResult(result);
}

void NetworkSystem::OnGameData(std::span<const uint8_t> data)
{
    // Data from the server carries 0 and false as its origin, the same form a relayed block for
    // clients gets, so the receiver need not know the route.
    if (receiver_)
        receiver_->ReceivePayload(data, {0, false});
}

// --- The server's events ---

bool NetworkSystem::CanSeat(std::u16string_view name, bool isFriend) const
{
    // A slot that matches the name is looked for first, then one on the team with the most room; a
    // negative index means none was found.
    return lobby_.FindOpenSlotByName(name, isFriend) >= 0 || lobby_.FindOpenSlotOnMostOpenTeam(isFriend) >= 0;
}

void NetworkSystem::CanJoin(Socket*, std::u16string_view name, bool isFriend, bool& accept)
{
    // A running game leaves the caller's answer as it was and takes no new players; returning ones
    // go through CanRejoin.
    if (IsGameRunning())
        return;
    accept = CanSeat(name, isFriend);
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
    // Sent in a running game as well, since a player who rejoins also changes who is connected.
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
    // This machine's own departure from its server does not mark its slot as disconnected.
    if (playerNetworkId == LocalNetworkId())
        return;
    PlayerSetup& slots = Slots();
    const int32_t slot = slots.FindSlotIndexByNetworkPlayerID(playerNetworkId);
    if (slot < 0)
        return;
    // The id is cleared before the command goes out, so a second notice for the same player finds
    // no slot and sends nothing.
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

void NetworkSystem::RequestSlotChange(int32_t slotIndex, const PlayerSetupSlot& slot)
{
    RequestChangePlayerSetupSlotCommand request;
    request.playerIndex = slotIndex;
    request.slot = slot;
    // The host decides on its own request at once, as this machine.
    SetupCallbackScope scope(*this);
    game_.Send(request);
}

void NetworkSystem::RemovePlayer(uint32_t playerNetworkId)
{
    // A socket server closes the connection itself. A relay host has none, so it asks the service
    // to kick the player, provided it is still connected; on other machines nothing happens.
    if (server_.IsStarted()) {
        server_.DisconnectPlayer(playerNetworkId);
    } else if (QORClient* relay = client_.Relay(); isRelayHost_ && relay && relay->IsConnected()) {
        relay->RelayKickPlayer(static_cast<int32_t>(playerNetworkId));
    }
}

void NetworkSystem::SendChangeSlotCommand(int32_t slotIndex, const PlayerSetupSlot& slot)
{
    ChangePlayerSetupSlotCommand change;
    change.playerIndex = slotIndex;
    change.slot = slot;
    game_.Send(change);
}

const GalaxySetup* NetworkSystem::SetupGalaxy() const
{
    // No listener and a listener without a chosen setup both give null, so callers need a single
    // test.
    return setupListener ? setupListener->SetupGalaxy() : nullptr;
}

void NetworkSystem::SendGalaxyCreationInfo(int32_t scenarioChecksum)
{
    const GalaxySetup* setup = SetupGalaxy();
    // Without a chosen setup there is nothing to describe, and no command is sent.
    if (setup == nullptr)
        return;
    SetGalaxyCreationInfoCommand info(*setup, scenarioChecksum);
    game_.Send(info);
}

GameOptions NetworkSystem::SetupGameOptions() const
{
    const GalaxySetup* setup = SetupGalaxy();
    // Default options stand in while no setup is chosen.
    return setup ? setup->gameOptions : GameOptions();
}

std::u16string_view NetworkSystem::SetupSavedGameFileName() const
{
    const GalaxySetup* setup = SetupGalaxy();
    // The view points at the setup's own text, so it is good only as long as the listener keeps
    // that setup unchanged.
    return setup ? setup->savedGameFileName.View() : std::u16string_view();
}

void NetworkSystem::SendClientSetupType(int32_t setupType, const GameOptions& options, const HostExeInfo& host)
{
    ChangeClientPlayerSetupTypeCommand change(setupType, options, host);
    game_.Send(change);
}

} // namespace Tarv
