// The network system's server migration (see NetworkSystem.h).
#include "net/system/NetworkSystem.h"

#include "foundation/text/Format.h"
#include "game/commands/SessionCommands.h"
#include "game/core/Game.h"
#include "net/endpoints/Server.h"
#include "net/sockets/Socket.h"

namespace Tarv {

// Names the machine to take over if this one is lost. It runs only where a game server is started
// and the local id is known, and takes the first entry of the server's player list that carries a
// record, passing over the host's own client unless useOldServer is set. With players 1 (the
// host), 2 and 3 in that order, player 2 is chosen.
void NetworkSystem::ChooseNewServer()
{
    const uint32_t local = LocalNetworkId();
    if (!server_.IsStarted() || local == GameServerMigration::kNoNetworkId)
        return;
    migration_.target.oldServerPlayerNetworkId = local;
    for (Socket* socket : server_.Players()) {
        const GamePlayerRecord* record = GameServer::RecordOf(socket);
        if (!record || (record->playerNetworkId == local && !migrationSwitches.useOldServer))
            continue;
        migration_.target.newServerPlayerNetworkId = record->playerNetworkId;
        migration_.target.address = socket->peer.ipAddress;
        // The port is the one the player hosts games on, not the one its connection came from,
        // because OnServerLost listens on it and the peers connect to it.
        migration_.target.port = record->gameHostPort;
        return;
    }
}

void NetworkSystem::SendMigrationUpdate()
{
    ChooseNewServer();
    UpdateGameServerMigrationCommand update;
    update.migration = migration_.target;
    game_.Send(update);
}

void NetworkSystem::SetServerMigration(const GameServerMigration& target)
{
    // Only the game server this client has joined announces the target
    // (a client's session command is refused by the server).
    if (client_.joinState != GameJoinState::Joined || migration_.migrating)
        return;
    // A migration in progress keeps its target, since the pending reconnect reads the address and
    // port from here when its timer runs out.
    migration_.target = target;
}

bool NetworkSystem::CanRejoin(uint32_t playerNetworkId) const
{
    if (!migration_.migrating || !IsGameRunning() || playerNetworkId == GameServerMigration::kNoNetworkId ||
        migrationSwitches.blockNewClients)
        return false;
    // The id must still sit in a slot. OnServerLost clears the old host's id and DropMissingPlayer
    // that of a player given up on, so neither is let back in.
    return game_.GetGalaxy().Players().GetPlayerSetup().FindSlotIndexByNetworkPlayerID(playerNetworkId) >= 0;
}

void NetworkSystem::OnServerLost()
{
    if (!IsGameRunning())
        return;
    PlayerSetup& slots = Slots();
    // The target must be a player of this game: an address from anywhere
    // else is never connected to.
    const bool targetInGame =
        slots.FindSlotIndexByNetworkPlayerID(migration_.target.newServerPlayerNetworkId) >= 0;
    if (!isMigrationEnabled || migration_.hasNoServer || !targetInGame) {
        DropDisconnectedPlayers();
        return;
    }
    const float now = NetworkTime();
    // A further loss while migrating only sets the timer again, with the longer delay. The roles
    // stay as they are and the new server does not host twice.
    if (migration_.migrating) {
        migration_.isTimerArmed = true;
        migration_.reconnectTime = now + kSecondLossDelaySeconds;
        return;
    }
    const uint32_t local = LocalNetworkId();
    migration_.migrating = true;
    migration_.holdCommands = true;
    migration_.isNewServer = local == migration_.target.newServerPlayerNetworkId;
    migration_.isOldServer = local == migration_.target.oldServerPlayerNetworkId;
    // The old server leaves here with its commands held and no reconnect armed.
    if (migration_.isOldServer)
        return;
    // Without its id the old host is no longer waited for in CheckRejoinComplete. Its slot stays
    // Human, which is how that method later finds it and reports it disconnected.
    if (PlayerSetupSlot* old = slots.FindSlotByNetworkPlayerID(migration_.target.oldServerPlayerNetworkId))
        old->networkPlayerID = GameServerMigration::kNoNetworkId;
    if (migration_.isNewServer)
        server_.Host(migration_.target.port, kMigratedGameName, u"");
    // The new server arms the timer too, because its own client has to join like any other. A loss
    // at 10.0 seconds makes everyone connect once the time is past 10.5.
    migration_.isTimerArmed = true;
    migration_.reconnectTime = now + kReconnectDelaySeconds;
}

void NetworkSystem::UpdateMigration()
{
    if (migration_.isTimerArmed && migration_.reconnectTime < NetworkTime()) {
        // Disarmed before connecting, so each arming makes one attempt; another loss has to arm it
        // again.
        migration_.isTimerArmed = false;
        client_.PrivateEndPoint().Connect(migration_.target.port, migration_.target.address);
    }
    if (migration_.migrating && migration_.isNewServer)
        CheckRejoinComplete();
}

// Ends the migration on the new server once every slot that has an id is connected and its own
// client has joined. With players 1, 2 and 3 and host 1 lost, it waits for 2 and 3, then reports
// the slot of 1 as disconnected. If 3 is dropped meanwhile, it waits for 2 alone and reports both
// other slots.
void NetworkSystem::CheckRejoinComplete()
{
    PlayerSetup& slots = Slots();
    for (const PlayerSetupSlot& slot : slots.slots) {
        if (slot.networkPlayerID != GameServerMigration::kNoNetworkId && !IsPlayerConnectedToServer(slot.networkPlayerID))
            return;
    }
    if (client_.joinState != GameJoinState::Joined)
        return;
    migration_.migrating = false;
    // The commands held back flow again with the server's first grant.
    migration_.holdCommands = false;
    migration_.isNewServer = false;
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        if (slots.slots[slot].status == PlayerSlotStatus::Human &&
            slots.slots[slot].networkPlayerID == GameServerMigration::kNoNetworkId)
            SendPlayerDisconnected(slot);
    }
}

// Hands every human slot that has an id, other than the local player's, to the computer. No
// connection is tested, as the server that linked these players is gone.
void NetworkSystem::DropDisconnectedPlayers()
{
    PlayerSetup& slots = Slots();
    const int32_t local = game_.LocalPlayerIndex();
    for (int32_t slot = 0; slot < PlayerSetup::kSlotCount; ++slot) {
        PlayerSetupSlot& held = slots.slots[slot];
        if (slot == local || held.status != PlayerSlotStatus::Human ||
            held.networkPlayerID == GameServerMigration::kNoNetworkId)
            continue;
        HandDisconnectedPlayerToComputer(game_.GetGalaxy(), slot);
    }
}

// A refusal gives up on the shared game: the others go to the computer and the client disconnects.
// Otherwise the state is just cleared, except on the new server, which still needs it until
// CheckRejoinComplete is done.
void NetworkSystem::ResetMigration(bool refused)
{
    if (refused)
        DropDisconnectedPlayers();
    else if (migration_.isNewServer)
        return;
    // Clearing comes before the disconnect, so a loss reported afterwards finds no migration and
    // hasNoServer set, and arms no reconnect.
    migration_ = ServerMigrationState();
    if (refused)
        client_.Disconnect();
}

bool NetworkSystem::IsPlayerMissing(uint32_t playerNetworkId) const
{
    if (!migration_.migrating || !migration_.isNewServer || playerNetworkId == GameServerMigration::kNoNetworkId)
        return false;
    return game_.GetGalaxy().Players().GetPlayerSetup().FindSlotIndexByNetworkPlayerID(playerNetworkId) >= 0 &&
           !IsPlayerConnectedToServer(playerNetworkId);
}

void NetworkSystem::DropMissingPlayer(uint32_t playerNetworkId)
{
    if (!IsPlayerMissing(playerNetworkId))
        return;
    // Only the id goes. The next completion check stops waiting for this slot and reports it with
    // the others that have none.
    if (PlayerSetupSlot* slot = Slots().FindSlotByNetworkPlayerID(playerNetworkId))
        slot->networkPlayerID = GameServerMigration::kNoNetworkId;
}

std::u16string NetworkSystem::GetMigrationStatusText() const
{
    char16_t address[32];
    FormatIpAddressAndPort({migration_.target.port, migration_.target.address}, TextBuffer{address, 32});
    // Ids are shown as signed numbers, so 4294967295 reads as -1.
    std::u16string text = FormatString(u"OldServer - PlayerId:%d\nNewServer - PlayerId:%d  Address:%s\n",
                                       static_cast<int32_t>(migration_.target.oldServerPlayerNetworkId),
                                       static_cast<int32_t>(migration_.target.newServerPlayerNetworkId),
                                       View(address));
    if (migration_.migrating)
        text += FormatString(u"\nIsMigrating - IsNewServer:%s\n", migration_.isNewServer ? u"True" : u"False");
    return text;
}

} // namespace Tarv
