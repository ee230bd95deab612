/*
 * Probes the edges of the command id table and the two list types that carry ids and commands
 * through a bit stream. The table tests ask for the routing class, name and command of ids on both
 * sides of each limit, from -1 to 52. The list tests write with one archive, then open a second
 * one on its buffer and sent length, and compare what comes back. Input that must be refused is
 * written field by field, and the list has to stay empty while the reader stops reporting a clean
 * read.
 */
#include "archive/BitStreamArchive.h"
#include "game/commands/CommandFactory.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/CommandIds.h"
#include "game/commands/CommandVector.h"
#include "game/commands/SessionCommands.h"
#include "support/TestSupport.h"

#include "game/commands/CommandTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

TEST(CommandRegistry, RoutingClassesFollowTheIdRanges)
{
    // The ids sit where the class changes: 7 and 8, 10 and 11, 11 and 12. 52 and -1 lie just
    // outside the table and give -1.
    const struct {
        int32_t id;
        int32_t routingClass;
    } cases[] = {{0, 0}, {7, 0}, {8, 1}, {10, 1}, {11, 2}, {12, 3}, {47, 3}, {51, 3}, {52, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(GetRoutingClass(c.id), c.routingClass) << c.id;
}

TEST(CommandRegistry, NamesOnlyTheTableIds)
{
    // The view makes this a comparison of text instead of addresses. A view must not be built from
    // null, so the ids without a name are compared as bare pointers.
    EXPECT_EQ(std::u16string_view(GetCommandName(0)), u"STARTGAME");
    EXPECT_EQ(std::u16string_view(GetCommandName(11)), u"LOBBYCHATMESSAGE");
    EXPECT_EQ(std::u16string_view(GetCommandName(51)), u"ChangeStarBaseUpgradeQueue");
    EXPECT_EQ(GetCommandName(52), nullptr);
    EXPECT_EQ(GetCommandName(-1), nullptr);
}

TEST(CommandRegistry, TheFactoryRefusesIdsOutOfRange)
{
    EXPECT_EQ(CreateCommand(52), nullptr);
    EXPECT_EQ(CreateCommand(-1), nullptr);
    // Starts after the two CreateCommand calls, so the message found below comes from ReadCommand.
    const TestKit::ReportCapture reports;
    BitStreamArchive empty;
    EXPECT_EQ(ReadCommand(1000, empty), nullptr);
    EXPECT_TRUE(reports.Contains("unknown id 1000"));
}

TEST(CommandRegistry, ACommandStartsWithItsIdAndNoSender)
{
    for (int32_t id = 0; id < kCommandIdCount; ++id) {
        const std::unique_ptr<Command> command = CreateCommand(id);
        // Skipping hides no gap, as the round-trip test asserts that each id builds a command.
        if (!command)
            continue;
        EXPECT_EQ(command->commandId, id);
        EXPECT_EQ(command->senderPlayerIndex, -1);
    }
}

std::vector<int32_t> Ids(const CommandIdList& list)
{
    return std::vector<int32_t>(list.begin(), list.end());
}

TEST(CommandIdList, ReadsBackWhatWasWritten)
{
    // The empty list and a list with a repeat: {5, 7, 5} has to keep its order and both fives.
    for (const std::vector<int32_t>& ids : {std::vector<int32_t>{}, std::vector<int32_t>{5, 7, 5}}) {
        CommandIdList list;
        for (const int32_t id : ids)
            list.PushBack(id);
        BitStreamArchive writer;
        WriteIdList(writer, u"ShipIDCount", u"ShipID", list);
        BitStreamArchive reader(writer.SentLength(), writer.Buffer());
        CommandIdList read;
        // An entry left from before: the read has to replace the contents, or the empty case would
        // come back as {99}.
        read.PushBack(99);
        ReadIdList(reader, u"ShipIDCount", u"ShipID", read);
        EXPECT_EQ(Ids(read), ids);
        EXPECT_TRUE(reader.ReadCleanly());
    }
}

TEST(CommandIdList, ACountBeyondTheCapacityIsRefused)
{
    BitStreamArchive writer;
    writer.WriteInt(u"ShipIDCount", 10000);
    for (int32_t i = 0; i < 3; ++i)
        writer.WriteInt(u"ShipID", i);
    BitStreamArchive reader(writer.SentLength(), writer.Buffer());
    const TestKit::ReportCapture reports;
    CommandIdList read;
    ReadIdList(reader, u"ShipIDCount", u"ShipID", read);
    // None of the three ids that are there is kept.
    EXPECT_EQ(read.Count(), 0);
    EXPECT_FALSE(reader.ReadCleanly());
}

TEST(CommandVector, ReadsBackClassesSendersAndFieldsInOrder)
{
    CommandVector written;
    // Not in ascending order, so entries sorted on the way would show.
    const int32_t ids[] = {13, 47, 12};
    for (int32_t i = 0; i < 3; ++i) {
        std::unique_ptr<Command> command = CreateCommand(ids[i]);
        command->senderPlayerIndex = i + 1;
        written.Append(std::move(command));
    }
    // These casts are unchecked and rely on the order of the ids above: 13 is the save, 47 the
    // sync error, 12 the disconnect. Change both together.
    static_cast<SaveGameCommand&>(written[0]).fileName = u"Evening";
    static_cast<SyncErrorDetectedCommand&>(written[1]).info.tick = 1234;
    static_cast<InGamePlayerDisconnectedCommand&>(written[2]).playerIndex = 3;

    BitStreamArchive writer;
    written.Write(writer);
    BitStreamArchive reader(writer.SentLength(), writer.Buffer());
    CommandVector read;
    read.Read(reader);
    EXPECT_TRUE(reader.ReadCleanly());
    // Stops here on a wrong count, since the loop indexes three entries.
    ASSERT_EQ(read.Count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(read[i].commandId, ids[i]);
        EXPECT_EQ(read[i].senderPlayerIndex, i + 1);
        EXPECT_EQ(TestKit::FieldBytes(read[i]), TestKit::FieldBytes(written[i]));
    }
}

TEST(CommandVector, RefusesAnEntryThatIsNoSimulationCommand)
{
    // An UPDATESIMULATION inside a list could nest lists without end.
    for (const int32_t id : {1, 52, -1}) {
        BitStreamArchive writer;
        writer.WriteInt(u"commandCount", 1);
        writer.WriteInt(u"commandId", id);
        writer.WriteInt(u"senderPlayerIndex", 0);
        // Stands where an entry of id 1 would have its own list, here an empty one, so the refusal
        // is not owed to missing bytes.
        writer.WriteInt(u"commandCount", 0);
        BitStreamArchive reader(writer.SentLength(), writer.Buffer());
        const TestKit::ReportCapture reports;
        CommandVector read;
        read.Read(reader);
        EXPECT_EQ(read.Count(), 0) << id;
        EXPECT_FALSE(reader.ReadCleanly()) << id;
    }
}

} // namespace
} // namespace Tarv
