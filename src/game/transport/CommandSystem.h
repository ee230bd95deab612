#pragma once
// Moves commands between peers and decides on which tick each simulation
// command executes. A command is written with a small header into the bit
// stream and, by its routing class, handed to the relay, the game server or
// every client, or decoded again at once on this peer. A payload that
// arrives is decoded and, by the action in its header, executed, passed on
// to every peer, or collected for the server's next UPDATESIMULATION, whose
// execution schedules the collected commands as one clump for a later tick.
//
// Payloads from other peers are outside data. The game server stamps every
// command it receives with the player of the peer it came from (a client
// cannot speak for another player), and takes from a client only what a
// client may send: a command of routing class 1, 2 or 3 with the action
// its class gives. The sync-error report is the server's own; from a
// client it is dropped, so no peer can make every peer write dumps. A
// header, id or field that cannot be read whole drops the payload, counted
// nowhere and executed nowhere.

#include "archive/Archivable.h"
#include "archive/BitStreamArchive.h"
#include "foundation/containers/FixedArray.h"
#include "game/commands/CommandIds.h"
#include "game/commands/CommandVector.h"
#include "game/transport/CommandTransport.h"

#include <cstdint>
#include <vector>

namespace Tarv {

class Command;
class Galaxy;

// What the command system asks of the game around it.
class CommandSystemHost {
public:
    virtual int32_t LocalPlayerIndex() const = 0;
    // The player whose slot the peer holds; -1 for a peer that holds none.
    virtual int32_t PlayerIndexOfPeer(uint32_t networkId) const = 0;
    virtual bool IsPlayingBack() const { return false; }
    virtual bool IsMigrating() const { return false; }

protected:
    ~CommandSystemHost() = default;
};

class CommandHeader final : public Archivable {
public:
    enum ReceiveAction : int32_t { kExecute = 0, kPassOn = 1, kCollect = 2 };

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t commandId = -1;
    int32_t senderPlayerIndex = -1;
    int32_t receiveAction = -1;
};

// The commands of one tick.
class SimulationCommandClump final : public Archivable {
public:
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    int32_t executeTick = 0;
    CommandVector commands;
};

class CommandSystem final : public CommandReceiver {
public:
    // The most clumps a recording may claim.
    static constexpr int32_t kMaxReadClumps = 1 << 20;

    explicit CommandSystem(CommandSystemHost& host);
    CommandSystem(const CommandSystem&) = delete;
    CommandSystem& operator=(const CommandSystem&) = delete;
    ~CommandSystem();

    // Null: this peer is alone.
    void SetTransport(CommandTransport* transport) { transport_ = transport; }
    CommandTransport* Transport() const { return transport_; }
    bool IsServer() const { return transport_ && transport_->IsServer(); }
    bool IsClientConnected() const { return transport_ && transport_->IsClientConnected(); }

    // Issues a command from this peer; the caller keeps it.
    void SendCommand(Command& command);
    void WriteAndRoute(Command& command, bool toAllClients, int32_t receiveAction);
    // A payload that arrived, as the network hands it over.
    void Receive(int32_t length, const uint8_t* bytes);
    void ReceivePayload(std::span<const uint8_t> payload, const PayloadOrigin& origin) override;
    // Everything that arrived since the last pump.
    void Pump();

    // The server's grant: every collected command inside one
    // UPDATESIMULATION to every client.
    void SendUpdateSimulation();
    // The commands as one clump for the tick; the clump takes them over.
    // Nothing for an empty list.
    void ScheduleClump(CommandVector& commands, int32_t executeTick);
    // Without a server: what was collected runs as one clump on the tick.
    void SchedulePending(int32_t executeTick) { ScheduleClump(pendingCommands, executeTick); }
    // The clump of the tick, then the galaxy's pending additions and
    // removals.
    void ExecuteTickCommands(int32_t tick);

    // The command history, as recordings hold it.
    void ReadClumps(Archive& archive);
    void WriteClumps(Archive& archive);
    void ReserveClumps(int32_t count);

    // A game session ends: no galaxy, nothing pending, no history.
    void ResetSession();

    Galaxy* galaxy = nullptr;
    CommandVector pendingCommands;
    std::vector<SimulationCommandClump> clumps;
    int32_t nextClumpIndex = 0;

    FixedArray<int32_t, kCommandIdCount> sentCount{};
    FixedArray<int32_t, kCommandIdCount> receivedCount{};
    int64_t bytesSent = 0;
    int64_t bytesReceived = 0;

private:
    // Who the server stamps a payload from a client with.
    struct Stamp {
        uint32_t networkId = 0;
        int32_t playerIndex = -1;
    };
    // The command's id; -1 when the payload was dropped.
    int32_t DecodeAndAct(BitStreamArchive& stream, const Stamp* stamp);
    bool IsAllowedFromClient(const CommandHeader& header, uint32_t networkId) const;
    void Act(std::unique_ptr<Command> command, int32_t receiveAction);
    void Hand(std::span<const uint8_t> payload, bool toAllClients);
    void CountReceived(int32_t commandId, int32_t length);

    CommandSystemHost& host_;
    CommandTransport* transport_ = nullptr;
    BitStreamArchive stream_;
};

} // namespace Tarv
