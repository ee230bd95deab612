// The sync check of a game: the checksum cached at each due tick, and the
// snapshots and log written to the per-user "Checksum" folder.
#include "game/sync/SyncState.h"

#include "entity/model/PresentationState.h"
#include "files/FolderTable.h"
#include "foundation/Core.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ScopedSetting;

// Joins with "/" and adds ".txt", giving the exact text WriteSnapshot returns as its path, so one
// test can compare the two as strings.
std::string ChecksumFile(const std::string& name)
{
    return TestKit::Narrow(GetFolderPath(kFolderChecksum).View()) + "/" + name + ".txt";
}

class SyncCheck : public testing::Test {
protected:
    // A star and one asteroid give the checksums and snapshots entities to cover. The folder is
    // emptied last, so a file left by an earlier test can't satisfy or break a PathExists check.
    void SetUp() override
    {
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {5.0f, 6.0f, 7.0f}));
        scenario.PlaceAt(u"ResourceAsteroidMetal", *star, {100.0f, 0.0f, 0.0f});
        scenario.Flush();
        std::filesystem::remove_all(TestKit::Narrow(GetFolderPath(kFolderChecksum).View()));
    }

    GalaxyScenario scenario;
    // Bound from scenario, so it must stay declared after it: members are initialised in
    // declaration order.
    Galaxy& galaxy = scenario.World();
    SyncState sync;
};

TEST_F(SyncCheck, CachesTheChecksumTheDetailAsksForAtDueTicks)
{
    // Read once for all cases, so the expected sums hold only while nothing draws from the
    // synchronised stream during the test.
    const int32_t stream = GetCore().SynchronisedRandom().State();
    // Adds as unsigned so that a sum past the int32_t range wraps; signed overflow would be
    // undefined.
    const auto plus = [](int32_t a, int32_t b) {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    };
    struct Case {
        int32_t detail;
        bool forced;
        int32_t expected;
    };
    const Case cases[] = {
        {SyncState::kNone, false, 0},
        {SyncState::kRandomStream, false, stream},
        // Any other value acts as the random stream alone.
        {7, false, stream},
        {SyncState::kGalaxyEntities, false, plus(stream, galaxy.ComputeChecksum(false))},
        {SyncState::kGalaxyEntities, true, plus(stream, galaxy.ComputeChecksum(true))},
        {SyncState::kFullGalaxy, false, plus(stream, galaxy.ComputeChecksum(true))},
    };
    ScopedSetting frequency(kSettingCalculateCheckSumTickFrequency, 100);
    for (const Case& c : cases) {
        ScopedSetting detail(kSettingCalculateCheckSumDetail, c.detail);
        // A marker no case expects. Without it the kNone case could pass on a leftover 0 although
        // nothing was written.
        sync.cachedCheckSum = 12345;
        // 300 is a multiple of the frequency 100 and so due; 301 leaves 1 and is not. The second
        // call passes false because a forced update would run at 301 too.
        scenario.Clock().tick = 300;
        EXPECT_TRUE(sync.UpdateCachedCheckSum(galaxy, c.forced));
        EXPECT_EQ(sync.cachedCheckSum, c.expected) << c.detail;
        // Not due: the value stays.
        scenario.Clock().tick = 301;
        EXPECT_EQ(sync.UpdateCachedCheckSum(galaxy, false), false);
        EXPECT_EQ(sync.cachedCheckSum, c.expected);
    }
    // A frequency below 1 is never due unless forced.
    ScopedSetting never(kSettingCalculateCheckSumTickFrequency, 0);
    // Tick 0 would be a multiple of any positive frequency, so only the frequency of 0 can hold
    // the update back here.
    scenario.Clock().tick = 0;
    EXPECT_FALSE(sync.UpdateCachedCheckSum(galaxy, false));
    EXPECT_TRUE(sync.UpdateCachedCheckSum(galaxy, true));
}

TEST_F(SyncCheck, SnapshotHoldsTheStateThenTheChecksumLines)
{
    // The clock's 250 and the error's 200 differ so that each tick line shows its source. The 77
    // is set by hand: the CheckSum line must print the cached value, not a fresh sum.
    scenario.Clock().tick = 250;
    sync.cachedCheckSum = 77;
    SyncErrorInfo info;
    info.isDetected = true;
    info.playerIndexA = 1;
    info.playerIndexB = 2;
    info.tick = 200;
    const PathString path = sync.WriteSnapshot(&info, u"Dump", galaxy);
    EXPECT_EQ(TestKit::Narrow(path.View()), ChecksumFile("Dump"));
    // The snapshot leaves view-only state out; that must not carry over to whatever is written
    // after it.
    EXPECT_TRUE(IsPresentationStateIncluded());
    const std::string text = TestKit::ReadFileBytes(ChecksumFile("Dump"));
    const std::string header = "\xEF\xBB\xBFTXT\r\nSyncErrorInfo\r\n\tisDetected TRUE\r\n\tplayerIndexA 1\r\n"
                               "\tplayerIndexB 2\r\n\ttick 200\r\ngalaxy\r\n";
    EXPECT_EQ(text.substr(0, header.size()), header);
    // The stream state is read after the write, so this matches only if taking a snapshot draws
    // nothing from the stream.
    const std::string lines = "Tick:250\r\nCheckSum:77\r\nDRandomStream:" +
                              std::to_string(GetCore().SynchronisedRandom().State()) + "\r\nGalaxy:" +
                              std::to_string(galaxy.ComputeChecksum(true)) + "\r\nGalaxy:";
    EXPECT_NE(text.find(lines), std::string::npos);
    EXPECT_NE(text.find("CombinedEntities:"), std::string::npos);
    // The asteroid's view-only flag is left out; its owner is not.
    EXPECT_NE(text.find("playerIndex -1"), std::string::npos);
}

TEST_F(SyncCheck, SnapshotsWhenDueAndWhenNamed)
{
    {
        // The block ends this setting before the named snapshots below. With 50, tick 100 is due
        // and tick 120 leaves 20.
        ScopedSetting every(kSettingSaveCheckSumSnapShotsInGameTickFrequency, 50);
        scenario.Clock().tick = 100;
        sync.SaveSnapshotIfDue(galaxy);
        scenario.Clock().tick = 120;
        sync.SaveSnapshotIfDue(galaxy);
    }
    // A named snapshot is SnapShot-First-Save; a due one has its tick in the middle and nothing
    // after the last dash.
    EXPECT_TRUE(TestKit::PathExists(ChecksumFile("SnapShot-100-")));
    EXPECT_FALSE(TestKit::PathExists(ChecksumFile("SnapShot-120-")));

    sync.SaveNamedSnapshot(u"Save", galaxy, u"First");
    EXPECT_FALSE(TestKit::PathExists(ChecksumFile("SnapShot-First-Save")));
    ScopedSetting onSave(kSettingSaveCheckSumSnapShotsOnSave, true);
    sync.SaveNamedSnapshot(u"Save", galaxy, u"First");
    EXPECT_TRUE(TestKit::PathExists(ChecksumFile("SnapShot-First-Save")));
}

// However often a host asks for them, a game writes at most the snapshots
// its limit allows (saying so once), a snapshot larger than the byte limit
// is not kept, and a new game counts afresh.
TEST_F(SyncCheck, SnapshotsAreCappedInCountAndSize)
{
    sync.snapshotLimits.count = 2;
    ScopedSetting every(kSettingSaveCheckSumSnapShotsInGameTickFrequency, 100);
    TestKit::ReportCapture capture;
    // Every tick here is due, so only the count limit can stop 300 and 400. Both are refused, yet
    // the captured text must hold a single message.
    for (const int32_t tick : {100, 200, 300, 400}) {
        scenario.Clock().tick = tick;
        sync.SaveSnapshotIfDue(galaxy);
    }
    EXPECT_TRUE(TestKit::PathExists(ChecksumFile("SnapShot-100-")));
    EXPECT_TRUE(TestKit::PathExists(ChecksumFile("SnapShot-200-")));
    EXPECT_FALSE(TestKit::PathExists(ChecksumFile("SnapShot-300-")));
    EXPECT_FALSE(TestKit::PathExists(ChecksumFile("SnapShot-400-")));
    EXPECT_EQ(capture.Text(), "Checksum snapshots: this game has written the most it may (2); no more are written.\n");

    // Clears the count of written snapshots; without it tick 500 would be refused like 300 and
    // 400.
    sync.Reset();
    scenario.Clock().tick = 500;
    sync.SaveSnapshotIfDue(galaxy);
    EXPECT_TRUE(TestKit::PathExists(ChecksumFile("SnapShot-500-")));

    sync.snapshotLimits.bytes = 1000;
    capture.Clear();
    scenario.Clock().tick = 600;
    sync.SaveSnapshotIfDue(galaxy);
    EXPECT_FALSE(TestKit::PathExists(ChecksumFile("SnapShot-600-")));
    EXPECT_TRUE(capture.Contains("Checksum snapshot 'SnapShot-600-' could not be written whole (one takes at most "
                                 "1000 bytes); it is not kept.\n"));
    // The byte limit still applies, and a direct caller learns of the failure from the empty path.
    // The error info may be null.
    EXPECT_TRUE(sync.WriteSnapshot(nullptr, u"Dump", galaxy).View().empty());
}

// A snapshot's name reaches the file system as one file name in the
// "Checksum" folder or not at all.
TEST_F(SyncCheck, ASnapshotIsNamedByAPlainFileNameOnly)
{
    // With this setting off, SaveNamedSnapshot writes nothing, and the name checks below would
    // prove nothing.
    ScopedSetting onSave(kSettingSaveCheckSumSnapShotsOnSave, true);
    // The parent of the checksum folder, where the bad names would land: in
    // SnapShot-x/../../Named-Save the first ".." undoes "SnapShot-x" and the second leaves the
    // folder.
    const std::string outside = TestKit::Narrow(GetFolderPath(kFolderChecksum).View()) + "/../";
    TestKit::ReportCapture capture;
    EXPECT_TRUE(sync.WriteSnapshot(nullptr, u"../Dump", galaxy).View().empty());
    EXPECT_FALSE(TestKit::PathExists(outside + "Dump.txt"));
    sync.SaveNamedSnapshot(u"Save", galaxy, u"x/../../Named");
    sync.SaveNamedSnapshot(u"Save", galaxy, u"x\\y");
    sync.SaveNamedSnapshot(u"Save", galaxy, std::u16string(300, u'n'));
    // One message from the direct call and one from each of the three named calls. The 300-letter
    // name has no separator and fails on length alone.
    EXPECT_EQ(capture.Messages().size(), 4u);
    EXPECT_TRUE(capture.Contains("Refused snapshot name '../Dump': a snapshot is named by a plain file name.\n"));
    EXPECT_TRUE(capture.Contains("Refused snapshot name 'SnapShot-x/../../Named-Save'"));
    EXPECT_TRUE(capture.Contains("the path is too long.\n"));
    EXPECT_FALSE(TestKit::PathExists(outside + "Named-Save.txt"));
    // Earlier refusals must not block a later good name.
    sync.SaveNamedSnapshot(u"Save", galaxy, u"First");
    EXPECT_TRUE(TestKit::PathExists(ChecksumFile("SnapShot-First-Save")));
}

TEST_F(SyncCheck, LogHoldsTheCachedChecksumsAndThePartialSums)
{
    sync.OpenLog(3, false);
    EXPECT_FALSE(sync.IsLogOpen());
    ScopedSetting logging(kSettingIsCheckSumLoggingOn, true);
    // No detail makes the cached checksum 0, so the log's first line is fixed text.
    ScopedSetting detail(kSettingCalculateCheckSumDetail, static_cast<int32_t>(SyncState::kNone));
    sync.OpenLog(3, true);
    ASSERT_TRUE(sync.IsLogOpen());
    scenario.Clock().tick = 42;
    sync.UpdateCachedCheckSum(galaxy, true);
    sync.WriteLogLine(galaxy);
    // Closes the log, which must happen before the file is read back below.
    sync.Reset();
    EXPECT_FALSE(sync.IsLogOpen());
    int32_t entities = 0;
    int32_t spatials = 0;
    int32_t damage = 0;
    int32_t orders = 0;
    galaxy.ComputeChecksumParts(entities, spatials, damage, orders);
    // Each %11d fits the longest int32_t, -2147483648, so the line is 75 characters for any sums.
    char line[128];
    std::snprintf(line, sizeof line, "%5d - Tl=%11d , Sp=%11d , Da=%11d , Od=%11d\r\n", 42, entities, spatials, 0, 0);
    // The forced update wrote the first line and WriteLogLine the second. The literal is split
    // after \xBF because the C of CheckSumCached is a hex digit and would be taken into the
    // escape.
    EXPECT_EQ(TestKit::ReadFileBytes(ChecksumFile("SyncLog-Player3-Playback")),
              "\xEF\xBB\xBF" "CheckSumCached: 0. (WasForced=1)\r\n" + std::string(line));
}

} // namespace
} // namespace Tarv
