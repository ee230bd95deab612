// The session commands against a recording game: what each asks of the
// game, and what a peer's values out of range or a sender without the
// right make of it.
#include "archive/Archive.h"
#include "archive/BitStreamArchive.h"
#include "game/commands/CommandGameCallback.h"
#include "game/commands/SessionCommands.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include "game/commands/CommandTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// The game as the commands see it, installed while it lives.
class SessionTestGame final : public CommandGameCallback {
public:
    // Installs itself as the commands' game and remembers the callback it replaces, which the
    // destructor puts back. Nested instances must therefore end in reverse order, or an ended one
    // could be installed again.
    SessionTestGame() : previous_(SetCommandGameCallback(this)) {}
    ~SessionTestGame() override { SetCommandGameCallback(previous_); }
    // A copy would restore the previous callback when it ended, while the original still expects
    // to be installed.
    SessionTestGame(const SessionTestGame&) = delete;
    SessionTestGame& operator=(const SessionTestGame&) = delete;

    // This and the next three answers come from plain fields, so a test can pose as a server, a
    // client or a playback without a running game.
    int32_t CurrentTick() const override { return tick; }
    bool IsGameServer() const override { return isServer; }
    bool IsClientConnected() const override { return isClient; }
    bool IsPlayingBack() const override { return isPlayingBack; }
    // Only counts the commands; none of them is executed here.
    void ScheduleClump(CommandVector& commands) override { scheduled += commands.Count(); }
    void GrantTicks(int32_t count) override { granted += count; }
    void ReportCheckSum(int32_t reportTick, int32_t playerIndex, int32_t checkSum) override
    {
        // The order is tick, player, checksum, and the expected rows of the report test follow it.
        reports.push_back({reportTick, playerIndex, checkSum});
    }
    void SaveGame(std::u16string_view fileName, bool isMultiplayer) override
    {
        saves.emplace_back(fileName);
        multiplayerSave = isMultiplayer;
    }
    void AddChatMessage(int32_t fromPlayer, int32_t, std::u16string_view text) override
    {
        chat.push_back(std::to_string(fromPlayer) + ": " + TestKit::Narrow(text));
    }

    int32_t tick = 0;
    bool isServer = false;
    bool isClient = false;
    bool isPlayingBack = false;
    int32_t scheduled = 0;
    int32_t granted = 0;
    std::vector<std::vector<int32_t>> reports;
    std::vector<std::u16string> saves;
    bool multiplayerSave = false;
    std::vector<std::string> chat;

private:
    CommandGameCallback* previous_;
};

class SessionCommands : public testing::Test {
protected:
    SessionCommands() { scenario.PlaceRivals(Price()); }

    Galaxy* World() { return &scenario.World(); }

    GalaxyScenario scenario;
    // Declared after the scenario and so destroyed before it: the previous callback is back in
    // place by the time the galaxy goes.
    SessionTestGame game;
};

TEST_F(SessionCommands, AnEmptyTickGrantStillGrantsFiveTicks)
{
    // The update carries no commands, so nothing is scheduled, yet the ticks are still granted.
    UpdateSimulationCommand update;
    update.Execute(World());
    EXPECT_EQ(game.granted, 5);
    EXPECT_EQ(game.scheduled, 0);
}

// The server at tick 500: a report of tick 400 is 100 behind, one of tick
// 600 ahead is 0 behind, never below. The local player's own report sets
// no user-action count.
TEST_F(SessionCommands, AReportStoresTheTicksBehindAndPassesTheChecksumOn)
{
    game.tick = 500;
    const struct {
        int32_t player;
        int32_t tick;
        int32_t ticksBehind;
        float userActions;
    } cases[] = {{1, 400, 100, 7.0f}, {1, 600, 0, 7.0f}, {0, 450, 50, 0.0f}};
    // The checks stand inside the loop because both reports of player 1 write to the same record.
    // The third case gives 500 - 450 = 50: the local player's lag is stored like any other.
    for (const auto& c : cases) {
        SimulationUpdatedCommand report;
        report.senderPlayerIndex = c.player;
        report.playerIndex = c.player;
        report.gameTimeTick = c.tick;
        report.checkSum = 1234;
        report.simulationUpdateTime = 0.02f;
        report.userActionCount = 7.0f;
        report.Execute(World());
        const PlayerSimulation& record = scenario.PlayerAt(c.player).simulation;
        EXPECT_EQ(record.lastReportedTick, c.tick);
        EXPECT_EQ(record.ticksBehind, c.ticksBehind);
        EXPECT_EQ(record.averageTickTime, 0.02f);
        EXPECT_EQ(record.userActionCount, c.userActions);
    }
    // Every report is passed on in order of execution, the local player's and the one from a tick
    // ahead included.
    EXPECT_EQ(game.reports, (std::vector<std::vector<int32_t>>{{400, 1, 1234}, {600, 1, 1234}, {450, 0, 1234}}));
}

TEST_F(SessionCommands, ChatReachesTheLocalPlayerOnlyWhenSentToIt)
{
    ASSERT_EQ(scenario.World().Players().localPlayerIndex, 0);
    InGameChatMessageCommand::SendToPlayersArray toOther;
    toOther[1] = true;
    // Starts as a copy, so player 1 stays addressed and player 0 is added.
    InGameChatMessageCommand::SendToPlayersArray toLocal = toOther;
    toLocal[0] = true;
    // The first message does not address local player 0, and the second does but comes from player
    // -1; only the third meets both conditions.
    InGameChatMessageCommand(u"to one", 1, toOther, 0).Execute(World());
    InGameChatMessageCommand(u"from none", -1, toLocal, 0).Execute(World());
    InGameChatMessageCommand(u"to all", 1, toLocal, 0).Execute(World());
    EXPECT_EQ(game.chat, (std::vector<std::string>{"1: to all"}));
}

TEST_F(SessionCommands, SaveGameSavesUnderThePlainNameOutsidePlayback)
{
    SaveGameCommand save;
    save.fileName = u"Before the raid";
    save.Execute(World());
    game.isPlayingBack = true;
    save.Execute(World());
    // Playback is still on, and the call passes a null galaxy as well; the list of saves must not
    // grow.
    save.Execute(nullptr);
    EXPECT_EQ(game.saves, (std::vector<std::u16string>{u"Before the raid"}));
    EXPECT_FALSE(game.multiplayerSave);
}

// A name from a peer is a name, never a path: with a folder part, "..",
// or empty it is refused as it is read, and saves nothing should it run.
TEST_F(SessionCommands, SaveGameRefusesAPathForAName)
{
    // Both kinds of slash count as a folder part, wherever they stand in the name.
    for (const char16_t* name : {u"../escape", u"saves/other", u"back\\slash", u"..", u"", u"/etc/passwd"}) {
        SCOPED_TRACE(TestKit::Narrow(name));
        SaveGameCommand save;
        save.fileName = name;
        const TestKit::ReportCapture reports;
        // The name is refused at two points. Here reading it back from the bit stream yields no
        // command; the direct execution below must then refuse the same name by itself.
        EXPECT_EQ(TestKit::ThroughBitStream(save), nullptr);
        save.Execute(World());
    }
    EXPECT_TRUE(game.saves.empty());
}

// Longer than its field of 260 characters: the file archives refuse it.
TEST_F(SessionCommands, SaveGameRefusesANameBeyondItsField)
{
    // Writes 300 characters under the command's field name straight into the archive, so the
    // refusal has to come from the reading side.
    struct LongName final : Archivable {
        void Read(Archive&) override {}
        void Write(Archive& archive) override { archive.WriteString(u"FileName", name.c_str(), 0); }
        std::u16string name = std::u16string(300, u'a');
    } writer;
    // The limit has to hold in the text form and in the binary form alike.
    for (const bool binary : {false, true}) {
        const TestKit::ReportCapture reports;
        EXPECT_EQ(TestKit::ReadThroughFile(writer, static_cast<int32_t>(CommandId::SaveGame), binary), nullptr);
    }
}

TEST_F(SessionCommands, OnlyAPlayerItselfSurrenders)
{
    InGamePlayerDisconnectedCommand surrender;
    surrender.playerIndex = 1;
    surrender.isForSurrender = true;
    // Player 0 tries to surrender for player 1, whose status stays 0; sent by player 1 itself, the
    // same command sets it to 2.
    surrender.senderPlayerIndex = 0;
    surrender.Execute(World());
    EXPECT_EQ(scenario.PlayerAt(1).victoryStatus, 0);
    surrender.senderPlayerIndex = 1;
    surrender.Execute(World());
    EXPECT_EQ(scenario.PlayerAt(1).victoryStatus, 2);
}

} // namespace
} // namespace Tarv
