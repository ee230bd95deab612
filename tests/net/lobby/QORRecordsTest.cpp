// The lobby records' bytes at their offsets.

#include "net/lobby/QORRecords.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

// The six speeds take four bytes each from 8 to 31: buildSpeed 2 comes first, the four left at
// their default are 1, and fleetSupplyScalar 0 is last at 28. Quick start follows at 32 and fills
// four bytes.
TEST(QORRecordsTest, GameOptionsTakeTheirThirtySixBytesInMemoryOrder)
{
    GameOptions options;
    options.arePiratesActive = false;
    options.areTeamsLocked = true;
    options.buildSpeed = 2;
    options.fleetSupplyScalar = 0;
    options.useQuickStart = true;
    WireWriter out(kGameOptionsWireSize);
    WriteGameOptions(out, 0, options);
    // 4 bytes of nothing, the two flags, padding, six speeds, quick start.
    const std::vector<uint8_t> expected = {0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0,
                                           0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    EXPECT_EQ(out.Bytes(), expected);
    WireReader in(out.Bytes());
    const GameOptions back = ReadGameOptions(in, 0);
    EXPECT_FALSE(back.arePiratesActive);
    EXPECT_TRUE(back.areTeamsLocked);
    EXPECT_EQ(back.buildSpeed, 2);
    EXPECT_TRUE(back.useQuickStart);
}

TEST(QORRecordsTest, ACustomGameInfoReadsBackWhatItWrote)
{
    QORCustomGameInfo info;
    info.hostOnRelay = false;
    info.hostPort = 7777;
    info.gameName = u"Duel";
    info.password = u"pw";
    info.isNewGame = false;
    info.scenarioName = u"Saved";
    info.savedGameType = 2;
    info.settings.inProgress = true;
    info.settings.openSlots = 4;
    info.settings.options.incomeSpeed = 0;
    WireWriter out(QORCustomGameInfo::kSize);
    info.Write(out, 0);
    // The name's first letter at 8, the settings' open slots at 140 + 12.
    EXPECT_EQ(out.Bytes()[8], 'D');
    EXPECT_EQ(out.Bytes()[152], 4);
    WireReader in(out.Bytes());
    const QORCustomGameInfo back = QORCustomGameInfo::Read(in, 0);
    // A read past the end would mark the reader as failed, so this shows that the whole record
    // fits in kSize.
    EXPECT_FALSE(in.Failed());
    EXPECT_FALSE(back.hostOnRelay);
    EXPECT_EQ(back.hostPort, 7777);
    EXPECT_EQ(back.gameName, u"Duel");
    EXPECT_EQ(back.password, u"pw");
    EXPECT_FALSE(back.isNewGame);
    EXPECT_EQ(back.scenarioName, u"Saved");
    EXPECT_EQ(back.savedGameType, 2);
    EXPECT_TRUE(back.settings.inProgress);
    EXPECT_EQ(back.settings.openSlots, 4);
    EXPECT_EQ(back.settings.options.incomeSpeed, 0);
}

TEST(QORRecordsTest, AFilterByDefaultTakesAnyOptionsAndTenPlayers)
{
    WireWriter out(QORCustomGameFilter::kSize);
    // The record is written at 0 with no message header, so the offsets below are the record's
    // own.
    QORCustomGameFilter{}.Write(out, 0);
    WireReader in(out.Bytes());
    EXPECT_EQ(in.Int(0), 1);
    EXPECT_EQ(in.Int(8), 10);
    // The options' first speed at 16 + 8.
    EXPECT_EQ(in.Int(24), -1);
}

// The fields are set one after another on the same record and none is taken back, so each later
// one outranks those before it.
TEST(QORRecordsTest, APlayersStatusFollowsLoginGameAndStart)
{
    QORPlayerInfo info;
    EXPECT_EQ(info.Status(), QORPlayerStatus::NotLoggedIn);
    info.loggedIn = true;
    EXPECT_EQ(info.Status(), QORPlayerStatus::InChatLobby);
    info.gameName = u"Duel";
    EXPECT_EQ(info.Status(), QORPlayerStatus::InGameLobby);
    info.gameStarted = true;
    EXPECT_EQ(info.Status(), QORPlayerStatus::InStartedGame);
}

TEST(QORRecordsTest, AReportsListCountsFromOutsideAreBoundedByTheirLists)
{
    WireWriter out(QORGameResultReport::kSize);
    out.PutInt(572, 1000);
    out.PutInt(636, -5);
    WireReader in(out.Bytes());
    const QORGameResultReport report = QORGameResultReport::Read(in, 0);
    // 1000 is cut to the list's 15 places and -5 is raised to 0, so a loop up to either count
    // stays inside its list.
    EXPECT_EQ(report.firstCount, 15);
    EXPECT_EQ(report.secondCount, 0);
}

TEST(QORRecordsTest, ReportStatisticsSkipTheIdsTheServiceDoesNotTake)
{
    // 1..15 map to themselves; 16 is left out, so index 15 is id 17; 18 is
    // left out too, so index 16 is id 19. The last of 114 is 145.
    EXPECT_EQ(ReportStatisticId(0), 1);
    EXPECT_EQ(ReportStatisticId(14), 15);
    EXPECT_EQ(ReportStatisticId(15), 17);
    EXPECT_EQ(ReportStatisticId(16), 19);
    // Ids 1 to 145 less the 31 left out give 114 statistics, so 113 is the last index and 114
    // yields -1.
    EXPECT_EQ(ReportStatisticId(113), 145);
    EXPECT_EQ(ReportStatisticId(114), -1);
}

TEST(QORRecordsTest, MatchedGameModesGiveTheirTeamsAndAValidGameFillsThemExactly)
{
    EXPECT_EQ(MatchedGameMode(7).teams, 8);
    EXPECT_EQ(MatchedGameMode(12).playersPerTeam, 5);
    EXPECT_EQ(MatchedGameMode(13).teams, -1);
    // Mode 2 needs exactly eight players, so seven are refused. A mode outside the table is
    // refused whatever the count, even 0.
    EXPECT_TRUE(IsMatchedGameValid(2, 8));
    EXPECT_FALSE(IsMatchedGameValid(2, 7));
    EXPECT_FALSE(IsMatchedGameValid(-1, 0));
}

TEST(QORRecordsTest, ATextFieldEndsAtItsZeroOrItsCapacity)
{
    WireWriter out(8);
    // Each letter takes two bytes and the odd ones stay zero, so the eight bytes hold four
    // characters with no terminator.
    for (int32_t i = 0; i < 8; i += 2)
        out.PutByte(i, 'a');
    WireReader in(out.Bytes());
    // Four characters of room: three are read, with no zero in sight.
    EXPECT_EQ(in.Text(0, 4), u"aaa");
    EXPECT_FALSE(in.Failed());
    // Four characters from offset 2 would end at 10, past the eight bytes, so the read gives an
    // empty text and marks the reader as failed.
    EXPECT_EQ(in.Text(2, 4), u"");
    EXPECT_TRUE(in.Failed());
}

} // namespace
} // namespace Tarv
