/*
 * Writes commands into one shared bit stream, hands the bytes to the transport or straight back to
 * this peer, and turns arriving bytes into commands again. DecodeAndAct rebuilds a command and Act
 * executes it, sends it on or puts it in pendingCommands. SendUpdateSimulation empties that list
 * into a single command, and ScheduleClump turns a list into a clump for one tick.
 * ExecuteTickCommands walks the clumps by nextClumpIndex without removing them, so the same list
 * serves as the history WriteClumps stores.
 */
#include "game/transport/CommandSystem.h"

#include "archive/Archive.h"
#include "archive/CountedArrayField.h"
#include "foundation/ErrorReport.h"
#include "galaxy/Galaxy.h"
#include "game/commands/Command.h"
#include "game/commands/CommandFactory.h"
#include "game/commands/SessionCommands.h"

#include <memory>
#include <utility>

namespace Tarv {

namespace {

constexpr int32_t kSyncErrorDetected = static_cast<int32_t>(CommandId::SyncErrorDetected);

// The action a client's command of the routing class arrives with.
int32_t ActionFromClient(int32_t routingClass)
{
    // These pairs mirror those SendCommand uses for classes 1 to 3; changed on one side only, the
    // server would drop its clients' commands. Other classes give -1, which is none of the three
    // actions.
    switch (routingClass) {
    case 1:
        return CommandHeader::kExecute;
    case 2:
        return CommandHeader::kPassOn;
    case 3:
        return CommandHeader::kCollect;
    default:
        return -1;
    }
}

} // namespace

void CommandHeader::Read(Archive& archive)
{
    commandId = -1;
    receiveAction = -1;
    archive.ReadInt(u"commandId", commandId);
    archive.ReadInt(u"senderPlayerIndex", senderPlayerIndex);
    archive.ReadInt(u"receiveAction", receiveAction);
}

void CommandHeader::Write(Archive& archive)
{
    archive.WriteInt(u"commandId", commandId);
    archive.WriteInt(u"senderPlayerIndex", senderPlayerIndex);
    archive.WriteInt(u"receiveAction", receiveAction);
}

void SimulationCommandClump::Read(Archive& archive)
{
    archive.ReadInt(u"executeTick", executeTick);
    archive.ReadObject(u"commands", commands);
}

void SimulationCommandClump::Write(Archive& archive)
{
    archive.WriteInt(u"executeTick", executeTick);
    archive.WriteObject(u"commands", commands);
}

CommandSystem::CommandSystem(CommandSystemHost& host) : host_(host) {}

CommandSystem::~CommandSystem() = default;

void CommandSystem::SendCommand(Command& command)
{
    const int32_t routingClass = GetRoutingClass(command.commandId);
    // Leaving before ApplyLocalReservation matters: ExecuteTickCommands undoes no reservation
    // during playback, so one made here would stay.
    if (routingClass == 3 && (host_.IsPlayingBack() || host_.IsMigrating()))
        return;
    if (galaxy) {
        command.senderPlayerIndex = host_.LocalPlayerIndex();
        command.ApplyLocalReservation(galaxy);
    }
    switch (routingClass) {
    case 0:
        WriteAndRoute(command, true, CommandHeader::kExecute);
        break;
    case 1:
        WriteAndRoute(command, false, CommandHeader::kExecute);
        break;
    case 2:
        WriteAndRoute(command, false, CommandHeader::kPassOn);
        break;
    case 3:
        WriteAndRoute(command, false, CommandHeader::kCollect);
        break;
    default:
        break;
    }
}

void CommandSystem::WriteAndRoute(Command& command, bool toAllClients, int32_t receiveAction)
{
    stream_.Rewind();
    CommandHeader header;
    header.commandId = command.commandId;
    header.senderPlayerIndex = command.senderPlayerIndex;
    header.receiveAction = receiveAction;
    // The header goes first because DecodeAndAct must know the id before it can create the command
    // that reads the rest.
    header.Write(stream_);
    command.Write(stream_);
    if (stream_.HasError()) {
        // The next message rewinds the stream, which clears the mark.
        ReportError(u"A %s command could not be written whole: it is not sent.\n", GetCommandName(command.commandId));
        return;
    }
    const int32_t length = stream_.SentLength();
    // Decoding here may write another command into the stream: hand on a
    // copy.
    const std::vector<uint8_t> payload(stream_.Buffer(), stream_.Buffer() + length);
    bytesSent += length;
    if (IsCommandIdValid(command.commandId))
        ++sentCount[command.commandId];
    Hand(payload, toAllClients);
}

void CommandSystem::Hand(std::span<const uint8_t> payload, bool toAllClients)
{
    // A connected relay takes precedence for either destination. A peer that is alone, or a server
    // without a client connection issuing a class 1 to 3 command, ends in the last branch, where a
    // class 3 command is collected at once. The null stamp there keeps the header's own sender.
    if (transport_ && transport_->IsRelayConnected()) {
        transport_->SendThroughRelay(payload);
    } else if (!toAllClients && IsClientConnected()) {
        transport_->SendToServer(payload);
    } else if (toAllClients && IsServer()) {
        transport_->SendToAllClients(payload);
    } else {
        BitStreamArchive stream(static_cast<int32_t>(payload.size()), payload.data());
        DecodeAndAct(stream, nullptr);
    }
}

void CommandSystem::Receive(int32_t length, const uint8_t* bytes)
{
    // A negative length becomes 0; cast to size_t it would make a span far beyond the buffer.
    ReceivePayload(std::span<const uint8_t>(bytes, static_cast<size_t>(length > 0 ? length : 0)), {});
}

void CommandSystem::ReceivePayload(std::span<const uint8_t> payload, const PayloadOrigin& origin)
{
    const auto length = static_cast<int32_t>(payload.size());
    BitStreamArchive stream(length, payload.data());
    int32_t commandId = -1;
    if (origin.toServer && IsServer()) {
        // The index is -1 for a peer without a slot, and the command then carries -1 whatever
        // sender it claimed.
        const Stamp stamp{origin.networkId, host_.PlayerIndexOfPeer(origin.networkId)};
        commandId = DecodeAndAct(stream, &stamp);
    } else {
        commandId = DecodeAndAct(stream, nullptr);
    }
    CountReceived(commandId, length);
}

void CommandSystem::CountReceived(int32_t commandId, int32_t length)
{
    if (!IsCommandIdValid(commandId))
        return;
    bytesReceived += length;
    ++receivedCount[commandId];
}

void CommandSystem::Pump()
{
    if (transport_)
        transport_->Pump(*this);
}

bool CommandSystem::IsAllowedFromClient(const CommandHeader& header, uint32_t networkId) const
{
    const int32_t routingClass = GetRoutingClass(header.commandId);
    if (header.receiveAction != ActionFromClient(routingClass)) {
        ReportError(u"Dropped a %s command from peer %u: a client does not send it with action %d.\n",
                    GetCommandName(header.commandId), networkId, header.receiveAction);
        return false;
    }
    // The server's own payloads can be checked here too; the network id tells them apart, so its
    // own sync-error report passes this test.
    const bool fromSelf = transport_ && networkId == transport_->LocalNetworkId();
    if (header.commandId == kSyncErrorDetected && !fromSelf) {
        ReportError(u"Dropped a sync-error report from peer %u: only the game server detects sync errors.\n",
                    networkId);
        return false;
    }
    return true;
}

int32_t CommandSystem::DecodeAndAct(BitStreamArchive& stream, const Stamp* stamp)
{
    CommandHeader header;
    header.Read(stream);
    // The id has to be checked before CreateCommand, whose result is used without a null test.
    if (stream.HasError() || !IsCommandIdValid(header.commandId)) {
        ReportError(u"Dropped a command payload whose header names no command (id %d).\n", header.commandId);
        return -1;
    }
    if (stamp) {
        if (!IsAllowedFromClient(header, stamp->networkId))
            return -1;
        // A client in slot 3 that writes sender 0 is recorded as 3. Payloads without a stamp keep
        // the sender in their header.
        header.senderPlayerIndex = stamp->playerIndex;
    }
    std::unique_ptr<Command> command = CreateCommand(header.commandId);
    command->senderPlayerIndex = header.senderPlayerIndex;
    if (!ReadCommandFields(*command, stream))
        return -1;
    Act(std::move(command), header.receiveAction);
    return header.commandId;
}

void CommandSystem::Act(std::unique_ptr<Command> command, int32_t receiveAction)
{
    switch (receiveAction) {
    case CommandHeader::kExecute:
        command->Execute(galaxy);
        break;
    case CommandHeader::kPassOn:
        // Rewriting with kExecute ends the chain: receivers run the command and do not pass it on
        // again. A stamped sender travels along, since the new header copies it from the command.
        WriteAndRoute(*command, true, CommandHeader::kExecute);
        break;
    case CommandHeader::kCollect:
        if (galaxy)
            pendingCommands.Append(std::move(command));
        break;
    default:
        break;
    }
}

void CommandSystem::SendUpdateSimulation()
{
    UpdateSimulationCommand update;
    pendingCommands.MoveAllTo(update.simulationCommands);
    SendCommand(update);
}

void CommandSystem::ScheduleClump(CommandVector& commands, int32_t executeTick)
{
    if (commands.IsEmpty())
        return;
    // Capacity grows at least as 0, 1, 3, 7, 15; without the 1, doubling an empty list would stay
    // at 0.
    if (clumps.size() == clumps.capacity())
        clumps.reserve(clumps.capacity() * 2 + 1);
    SimulationCommandClump& clump = clumps.emplace_back();
    clump.executeTick = executeTick;
    commands.MoveAllTo(clump.commands);
}

void CommandSystem::ExecuteTickCommands(int32_t tick)
{
    // Only the clump at nextClumpIndex is looked at, so clumps must be in rising tick order, one
    // per tick. With clumps for 100 and 103, ticks 101 and 102 run none and 103 runs the second.
    // If 103 were skipped, that clump would stay in front and hold back all later ones.
    if (nextClumpIndex < static_cast<int32_t>(clumps.size()) && clumps[nextClumpIndex].executeTick == tick) {
        const bool playingBack = host_.IsPlayingBack();
        const int32_t localPlayer = host_.LocalPlayerIndex();
        for (const std::unique_ptr<Command>& command : clumps[nextClumpIndex].commands) {
            // This peer reserved locally when it issued the command in SendCommand; that is taken
            // back just before the real execution.
            if (!playingBack && command->senderPlayerIndex == localPlayer)
                command->UndoLocalReservation(galaxy);
            command->Execute(galaxy);
        }
        ++nextClumpIndex;
    }
    if (galaxy) {
        // Reached on ticks without a clump too, and after the commands, so additions and removals
        // they queued are flushed in the same tick.
        galaxy->FlushPendingAdds();
        galaxy->FlushPendingRemovals();
    }
}

void CommandSystem::ReserveClumps(int32_t count)
{
    // The clumps keep their order, so nextClumpIndex still points to the same one. A count below
    // the present number loses none; the new list just grows again.
    std::vector<SimulationCommandClump> reserved;
    reserved.reserve(static_cast<size_t>(count > 0 ? count : 0));
    for (SimulationCommandClump& clump : clumps)
        reserved.push_back(std::move(clump));
    clumps = std::move(reserved);
}

void CommandSystem::WriteClumps(Archive& archive)
{
    // ReadClumps asks for exactly this key, so the spelling must stay the same on both sides.
    archive.WriteInt(u"simulatonCommandClumpCount", static_cast<int32_t>(clumps.size()));
    for (SimulationCommandClump& clump : clumps)
        archive.WriteObject(u"simulationCommandClump", clump);
}

void CommandSystem::ReadClumps(Archive& archive)
{
    clumps.clear();
    nextClumpIndex = 0;
    int32_t count = 0;
    archive.ReadInt(u"simulatonCommandClumpCount", count);
    const int32_t stored = CheckArchivedCount(archive, u"simulatonCommandClumpCount", count, kMaxReadClumps);
    // The list grows clump by clump as items are read; nothing is reserved here from the count the
    // archive claims.
    ReadListItems(archive, u"simulatonCommandClumpCount", stored, [&](int32_t) {
        SimulationCommandClump& clump = clumps.emplace_back();
        return TakeBackIfAbsent(archive, clumps, archive.ReadObject(u"simulationCommandClump", clump));
    });
}

void CommandSystem::ResetSession()
{
    // With a null galaxy, commands sent later make no reservation and those to be collected are
    // discarded. The transport and the traffic counters are kept.
    galaxy = nullptr;
    pendingCommands.Clear();
    clumps.clear();
    nextClumpIndex = 0;
}

} // namespace Tarv
