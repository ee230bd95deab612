// How a command travels by its routing class from a peer alone, a client,
// the server (its own client connected or not) and a peer on the online
// relay: where the payload goes with which action, or whether it runs or
// waits here. And what the game server takes from a client: only the
// action a client's command of its class arrives with, stamped with the
// player of the peer it came from.
#include "archive/BitStreamArchive.h"
#include "game/commands/CommandFactory.h"
#include "game/commands/CommandGameCallback.h"
#include "game/commands/SessionCommands.h"
#include "game/transport/CommandSystem.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;

enum class Role { Alone, Client, Server, ServerWithoutClient, Relay };
enum class Where { Nowhere, ToServer, ToAllClients, ThroughRelay };

struct Sent {
    Where where = Where::Nowhere;
    CommandHeader header;
};

class RecordingTransport final : public CommandTransport {
public:
    explicit RecordingTransport(Role role) : role_(role) {}

    uint32_t LocalNetworkId() const override { return 7; }
    bool IsServer() const override { return role_ == Role::Server || role_ == Role::ServerWithoutClient; }
    bool IsClientConnected() const override { return role_ == Role::Client || role_ == Role::Server; }
    bool IsRelayConnected() const override { return role_ == Role::Relay; }
    void SendToServer(std::span<const uint8_t> payload) override { Record(Where::ToServer, payload); }
    void SendToAllClients(std::span<const uint8_t> payload) override { Record(Where::ToAllClients, payload); }
    void SendThroughRelay(std::span<const uint8_t> payload) override { Record(Where::ThroughRelay, payload); }
    void Pump(CommandReceiver&) override {}

    std::vector<Sent> sent;

private:
    void Record(Where where, std::span<const uint8_t> payload)
    {
        BitStreamArchive stream(static_cast<int32_t>(payload.size()), payload.data());
        Sent record{where, {}};
        record.header.Read(stream);
        sent.push_back(record);
    }

    Role role_;
};

// Peer 7 holds slot 2, peer 9 slot 4, any other none.
class FakeHost final : public CommandSystemHost {
public:
    int32_t LocalPlayerIndex() const override { return 2; }
    int32_t PlayerIndexOfPeer(uint32_t networkId) const override
    {
        return networkId == 7 ? 2 : networkId == 9 ? 4 : -1;
    }
};

// The session commands' effects here, by command id.
class SessionEffects final : public CommandGameCallback {
public:
    SessionEffects() : previous_(SetCommandGameCallback(this)) {}
    ~SessionEffects() override { SetCommandGameCallback(previous_); }

    void SetMultiPlayerPaused(bool) override { executed.push_back(7); }
    void ToggleMultiPlayerPaused(int32_t) override { executed.push_back(10); }
    void AddLobbyChatLine(std::u16string_view) override { executed.push_back(11); }

    std::vector<int32_t> executed;

private:
    CommandGameCallback* previous_;
};

// One command of each routing class: 0 to 3.
std::unique_ptr<Command> OfClass(int32_t routingClass)
{
    switch (routingClass) {
    case 0:
        return std::make_unique<TogglePausedMessageCommand>();
    case 1:
        return std::make_unique<TogglePausedCommand>();
    case 2:
        return std::make_unique<LobbyChatMessageCommand>();
    default:
        return std::make_unique<InGameChatMessageCommand>();
    }
}

struct RoutingCase {
    Role role;
    int32_t routingClass;
    Where where;
    // The action the payload carries; -1 when none is sent.
    int32_t action;
    bool executedHere;
    bool collectedHere;
};

class CommandRouting : public testing::Test {
protected:
    ReportCapture reports;
    TestKit::GalaxyScenario scenario;
    FakeHost host;
    SessionEffects game;
};

TEST_F(CommandRouting, EachClassGoesWhereItsRoleSendsIt)
{
    constexpr int32_t kExecute = CommandHeader::kExecute;
    constexpr int32_t kPassOn = CommandHeader::kPassOn;
    constexpr int32_t kCollect = CommandHeader::kCollect;
    const RoutingCase cases[] = {
        // Alone: sessions run here, a relayed message comes back to run
        // here, a simulation command waits for the next local schedule.
        {Role::Alone, 0, Where::Nowhere, -1, true, false},
        {Role::Alone, 1, Where::Nowhere, -1, true, false},
        {Role::Alone, 2, Where::Nowhere, -1, true, false},
        {Role::Alone, 3, Where::Nowhere, -1, false, true},
        // A client: a session broadcast is the server's to give, so it runs
        // here only; the rest go to the server with their class's action.
        {Role::Client, 0, Where::Nowhere, -1, true, false},
        {Role::Client, 1, Where::ToServer, kExecute, false, false},
        {Role::Client, 2, Where::ToServer, kPassOn, false, false},
        {Role::Client, 3, Where::ToServer, kCollect, false, false},
        // The server, its own client connected: a broadcast to every client
        // (itself among them), the rest through its client like any peer's.
        {Role::Server, 0, Where::ToAllClients, kExecute, false, false},
        {Role::Server, 1, Where::ToServer, kExecute, false, false},
        {Role::Server, 2, Where::ToServer, kPassOn, false, false},
        {Role::Server, 3, Where::ToServer, kCollect, false, false},
        // The server without a client of its own: a relayed message is
        // decoded here and sent on to every client as a broadcast.
        {Role::ServerWithoutClient, 0, Where::ToAllClients, kExecute, false, false},
        {Role::ServerWithoutClient, 1, Where::Nowhere, -1, true, false},
        {Role::ServerWithoutClient, 2, Where::ToAllClients, kExecute, false, false},
        {Role::ServerWithoutClient, 3, Where::Nowhere, -1, false, true},
        // On the relay everything goes through it.
        {Role::Relay, 0, Where::ThroughRelay, kExecute, false, false},
        {Role::Relay, 1, Where::ThroughRelay, kExecute, false, false},
        {Role::Relay, 2, Where::ThroughRelay, kPassOn, false, false},
        {Role::Relay, 3, Where::ThroughRelay, kCollect, false, false},
    };
    for (const RoutingCase& routing : cases) {
        SCOPED_TRACE("role " + std::to_string(static_cast<int>(routing.role)) + ", class " +
                     std::to_string(routing.routingClass));
        RecordingTransport transport(routing.role);
        CommandSystem commands(host);
        commands.SetTransport(&transport);
        commands.galaxy = &scenario.World();
        game.executed.clear();
        std::unique_ptr<Command> command = OfClass(routing.routingClass);
        commands.SendCommand(*command);

        ASSERT_EQ(transport.sent.size(), routing.where == Where::Nowhere ? 0u : 1u);
        if (routing.where != Where::Nowhere) {
            EXPECT_EQ(transport.sent[0].where, routing.where);
            EXPECT_EQ(transport.sent[0].header.commandId, command->commandId);
            EXPECT_EQ(transport.sent[0].header.receiveAction, routing.action);
            // A game runs: the sender is this peer's player.
            EXPECT_EQ(transport.sent[0].header.senderPlayerIndex, 2);
        }
        EXPECT_EQ(game.executed.size(), routing.executedHere ? 1u : 0u);
        EXPECT_EQ(commands.pendingCommands.Count(), routing.collectedHere ? 1 : 0);
        // Every send counts, also one decoded here again.
        EXPECT_GE(commands.sentCount[command->commandId], 1);
    }
}

// A payload as a client writes it: the header, then the command.
std::vector<uint8_t> Payload(Command& command, int32_t sender, int32_t action)
{
    BitStreamArchive stream;
    CommandHeader header;
    header.commandId = command.commandId;
    header.senderPlayerIndex = sender;
    header.receiveAction = action;
    header.Write(stream);
    command.Write(stream);
    return {stream.Buffer(), stream.Buffer() + stream.SentLength()};
}

struct FromClientCase {
    const char* what;
    int32_t commandId;
    int32_t action;
    uint32_t fromPeer;
    // What the server does: -1 drops it, else the action it takes.
    int32_t taken;
};

TEST_F(CommandRouting, TheServerTakesFromAClientOnlyWhatAClientSendsAndStampsItsSender)
{
    const FromClientCase cases[] = {
        {"an order to collect", 14, CommandHeader::kCollect, 9, CommandHeader::kCollect},
        {"an order to run at once", 14, CommandHeader::kExecute, 9, -1},
        {"an order to pass on", 14, CommandHeader::kPassOn, 9, -1},
        {"a report to the server", 10, CommandHeader::kExecute, 9, CommandHeader::kExecute},
        {"a report to collect", 10, CommandHeader::kCollect, 9, -1},
        {"a lobby message to pass on", 11, CommandHeader::kPassOn, 9, CommandHeader::kPassOn},
        {"a grant of ticks", 1, CommandHeader::kExecute, 9, -1},
        {"a start of the game", 0, CommandHeader::kExecute, 9, -1},
        {"a sync error from a client", 47, CommandHeader::kCollect, 9, -1},
        {"the server's own sync error", 47, CommandHeader::kCollect, 7, CommandHeader::kCollect},
    };
    for (const FromClientCase& from : cases) {
        SCOPED_TRACE(from.what);
        RecordingTransport transport(Role::Server);
        CommandSystem commands(host);
        commands.SetTransport(&transport);
        commands.galaxy = &scenario.World();
        game.executed.clear();
        std::unique_ptr<Command> command = CreateCommand(from.commandId);
        // The client claims to be player 0.
        const std::vector<uint8_t> payload = Payload(*command, 0, from.action);
        commands.ReceivePayload(payload, {from.fromPeer, true});

        const bool dropped = from.taken == -1;
        EXPECT_EQ(commands.receivedCount[from.commandId], dropped ? 0 : 1);
        EXPECT_EQ(commands.pendingCommands.Count(), from.taken == CommandHeader::kCollect ? 1 : 0);
        EXPECT_EQ(game.executed.size(), from.taken == CommandHeader::kExecute ? 1u : 0u);
        EXPECT_EQ(transport.sent.size(), from.taken == CommandHeader::kPassOn ? 1u : 0u);
        if (from.taken == CommandHeader::kCollect) {
            EXPECT_EQ(commands.pendingCommands[0].senderPlayerIndex, from.fromPeer == 9 ? 4 : 2);
        }
        if (from.taken == CommandHeader::kPassOn) {
            EXPECT_EQ(transport.sent[0].where, Where::ToAllClients);
            EXPECT_EQ(transport.sent[0].header.receiveAction, CommandHeader::kExecute);
            EXPECT_EQ(transport.sent[0].header.senderPlayerIndex, 4);
        }
    }
}

// What a client hears from the server is the server's word: its sender
// stands and it is not stamped.
TEST_F(CommandRouting, AClientTakesTheServersSenderAsItStands)
{
    RecordingTransport transport(Role::Client);
    CommandSystem commands(host);
    commands.SetTransport(&transport);
    commands.galaxy = &scenario.World();
    InGameChatMessageCommand chat;
    const std::vector<uint8_t> payload = Payload(chat, 5, CommandHeader::kCollect);
    commands.ReceivePayload(payload, {101, false});
    ASSERT_EQ(commands.pendingCommands.Count(), 1);
    EXPECT_EQ(commands.pendingCommands[0].senderPlayerIndex, 5);
}

// A header naming no command, or a payload cut short, is dropped whole:
// nothing runs, nothing is counted.
TEST_F(CommandRouting, APayloadThatCannotBeReadWholeIsDropped)
{
    CommandSystem commands(host);
    commands.galaxy = &scenario.World();
    InGameChatMessageCommand chat;
    std::vector<uint8_t> unknown = Payload(chat, 0, CommandHeader::kCollect);
    unknown[0] = 52;
    std::vector<uint8_t> cut = Payload(chat, 0, CommandHeader::kCollect);
    cut.resize(cut.size() - 2);
    for (const std::vector<uint8_t>& payload : {unknown, cut}) {
        commands.Receive(static_cast<int32_t>(payload.size()), payload.data());
        EXPECT_EQ(commands.pendingCommands.Count(), 0);
    }
    EXPECT_EQ(commands.bytesReceived, 0);
    EXPECT_EQ(commands.receivedCount[14], 0);
    EXPECT_TRUE(reports.Contains("Dropped a command payload whose header names no command (id 52)."));
}

// Three 32-bit ints of header, then the command: the length counts a byte
// begun as whole.
TEST_F(CommandRouting, APayloadIsItsHeaderAndItsFieldsInWholeBytes)
{
    RecordingTransport transport(Role::Client);
    CommandSystem commands(host);
    commands.SetTransport(&transport);
    TogglePausedCommand pause;
    commands.SendCommand(pause);
    // 12 bytes of header and one int.
    EXPECT_EQ(commands.bytesSent, 16);
    SimulationUpdatedCommand report;
    commands.SendCommand(report);
    // Then a 4-bit player index, three 32-bit values and a float: 132 bits,
    // so 17 bytes after the header.
    EXPECT_EQ(commands.bytesSent, 16 + 12 + 17);
}

} // namespace
} // namespace Tarv
