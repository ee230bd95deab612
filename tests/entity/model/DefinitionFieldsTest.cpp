/*
 * Checks that one list of fields, given once in a record's ArchiveFields, serves both for writing
 * and for reading. EveryForm holds one field of each form; it is filled, written to a file in two
 * encodings, read back into a fresh record and compared. The other tests put lines into a
 * RecordingArchive in memory and read them with a FieldReader, or write a record there and compare
 * the lines. They cover counts that are smaller or larger than the container, zero, or far beyond
 * the data. Fields carry no position of their own, so reading must follow the order of writing,
 * and several tests check that the next field or the end is reached.
 */
#include "archive/ArchiveFields.h"
#include "archive/ArchiveTesting.h"
#include "entity/model/DefinitionEnums.h"
#include "entity/model/EntityDefName.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Encoding;
using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// The item type of the pooled list; as a labelled item its two fields are written between braces.
struct Segment final : ArchivedRecord<Segment> {
    int32_t target = 0;
    float speed = 0.0f;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"target", target);
        fields(u"speed", speed);
    }
};

// Declared only, with no definition: it is used just as a template argument that tells this list
// type from others.
struct SegmentTag;
using SegmentList = PooledList<Segment, 8, SegmentTag>;

// A record within a record, passed without a label, so its field stands directly among those of
// the outer record.
struct Part final : ArchivedRecord<Part> {
    bool renderShield = false;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"renderShield", renderShield);
    }
};

// One record with every field form, read and written through one list.
struct EveryForm final : ArchivedRecord<EveryForm> {
    Part part;
    CohesionRangeType cohesion = CohesionRangeType::Near;
    EntityDefName buff;
    FixedVector<FixedString<256>, 2> meshNames;
    // It has no used length: three elements are written whatever was set.
    FixedArray<float, 3> times;
    DynamicVector<WeaponClassType> weaponClasses;
    FixedVector<FrigateRoleType, 4> roles;
    SegmentList segments;
    EntityDefNameDynamicVector upgrades;
    // Comes last, so that a form above it that reads too much or too little shows up as a wrong
    // value here.
    int32_t after = 0;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Without a label there are no braces either: the output begins with "renderShield 1".
        fields(part);
        fields(u"defaultCohesionRange", cohesion);
        fields(u"buffToApply", buff);
        // With two labels, the first is for the count and the second is repeated before each item.
        fields(u"meshNameCount", u"meshName", meshNames);
        fields(u"lastGameEventTimeCount", u"lastGameEventTime", times);
        fields(u"numWeaponClasses", u"weaponClassForWeaponPassive", weaponClasses);
        fields(u"typeCount", u"frigateRoleType", roles);
        fields(u"moveSegmentCount", u"moveSegment", segments);
        // With one label the list becomes a block that holds its own "count" and "entityDefName"
        // lines.
        fields(u"upgrades", upgrades);
        fields(u"after", after);
    }

    // The values differ from those of a new record, so a field that is skipped in reading cannot
    // pass as equal.
    static EveryForm Filled()
    {
        EveryForm record;
        record.part.renderShield = true;
        record.cohesion = CohesionRangeType::Far;
        record.buff = EntityDefName(u"BuffShield");
        record.meshNames.PushBack(FixedString<256>(u"HullA"));
        // Only the middle element is set, which shows that the zeros around it are stored and keep
        // their places.
        record.times[1] = 2.5f;
        record.weaponClasses.PushBack(WeaponClassType::WAVE);
        record.weaponClasses.PushBack(WeaponClassType::AUTOCANNON);
        record.roles.PushBack(FrigateRoleType::Siege);
        record.segments.PushBack(Segment{});
        record.segments.Back().target = 12;
        record.segments.Back().speed = 0.5f;
        record.upgrades.PushBack(EntityDefName(u"UpgradeA"));
        record.after = 77;
        return record;
    }
};

// Lists are compared with the literal values from Filled, so those two must be changed together.
// The ASSERTs guard the indexing after them; a failure leaves this function only, not the calling
// test.
void ExpectEqual(EveryForm& read, EveryForm& written)
{
    EXPECT_EQ(read.part.renderShield, written.part.renderShield);
    EXPECT_EQ(read.cohesion, written.cohesion);
    EXPECT_EQ(read.buff.View(), written.buff.View());
    ASSERT_EQ(read.meshNames.Count(), 1);
    EXPECT_EQ(read.meshNames[0], u"HullA");
    EXPECT_EQ(std::vector<float>(read.times.begin(), read.times.end()), (std::vector<float>{0.0f, 2.5f, 0.0f}));
    EXPECT_EQ(std::vector<WeaponClassType>(read.weaponClasses.begin(), read.weaponClasses.end()),
              (std::vector<WeaponClassType>{WeaponClassType::WAVE, WeaponClassType::AUTOCANNON}));
    ASSERT_EQ(read.roles.Count(), 1);
    EXPECT_EQ(read.roles[0], FrigateRoleType::Siege);
    ASSERT_EQ(read.segments.Count(), 1);
    EXPECT_EQ(read.segments.Front().target, 12);
    EXPECT_EQ(read.segments.Front().speed, 0.5f);
    ASSERT_EQ(read.upgrades.Count(), 1);
    EXPECT_EQ(read.upgrades[0].View(), u"UpgradeA");
    EXPECT_EQ(read.after, written.after);
}

class EveryFieldForm : public testing::TestWithParam<Encoding> {};

TEST_P(EveryFieldForm, RoundTripsAndReadsToTheEnd)
{
    TestKit::ScratchFolder folder;
    EveryForm written = EveryForm::Filled();
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("record"), written, GetParam()));
    EveryForm read;
    // Starts after the writing, so the check for no messages is about the reading alone.
    ReportCapture capture;
    const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(folder.WideFile("record"), read);
    EXPECT_TRUE(outcome.found);
    // Equal values are not enough: bytes left over would mean that reading and writing disagree
    // about the layout.
    EXPECT_TRUE(outcome.atEnd);
    EXPECT_TRUE(outcome.closed);
    EXPECT_TRUE(capture.Messages().empty());
    ExpectEqual(read, written);
}

// The two encodings differ in the first flag only.
INSTANTIATE_TEST_SUITE_P(Archives, EveryFieldForm, testing::Values(Encoding{false, false}, Encoding{true, false}),
                         [](const testing::TestParamInfo<Encoding>& info) { return TestKit::EncodingName(info.param); });

TEST(DefinitionFields, WriteCountsFirstAndFixedTablesAtFullSize)
{
    EveryForm record = EveryForm::Filled();
    RecordingArchive archive;
    record.Write(archive);
    const std::vector<std::string> expected = {
        "renderShield 1",
        "defaultCohesionRange Far",
        "buffToApply BuffShield",
        "meshNameCount 1",
        "meshName HullA",
        "lastGameEventTimeCount 3", // the capacity, whatever is used
        "lastGameEventTime 0",
        "lastGameEventTime 2.5",
        "lastGameEventTime 0",
        "numWeaponClasses 2",
        "weaponClassForWeaponPassive WAVE",
        "weaponClassForWeaponPassive AUTOCANNON",
        "typeCount 1",
        "frigateRoleType Siege",
        "moveSegmentCount 1",
        "moveSegment {",
        "target 12",
        "speed 0.5",
        "}",
        "upgrades {",
        "count 1",
        "entityDefName UpgradeA",
        "}",
        "after 77",
    };
    // Compares the whole sequence, so a change of order, label or count in any field form fails.
    EXPECT_EQ(archive.Lines(), expected);
}

TEST(DefinitionFields, ShortFixedTablesFillTheirFirstElementsOnly)
{
    RecordingArchive archive;
    // The count is 2 for a table of 4, so only two values follow.
    archive.WriteInt(u"bankCount", 2);
    archive.WriteFloat(u"bank", 1.0f);
    archive.WriteFloat(u"bank", 2.0f);
    FixedArray<float, 4> banks;
    // The 9.0 marks elements that the reader must leave as they were: 1, 2, 9, 9 is expected, not
    // 1, 2, 0, 0.
    banks.items[2] = 9.0f;
    banks.items[3] = 9.0f;
    const FieldReader fields(archive);
    fields(u"bankCount", u"bank", banks);
    EXPECT_EQ(std::vector<float>(banks.begin(), banks.end()), (std::vector<float>{1.0f, 2.0f, 9.0f, 9.0f}));
    EXPECT_TRUE(archive.AtEnd());
}

// Both containers hold 2 and are offered 3 items. If the third stayed unread, the read of `after`
// would meet a "bank" or "frigateRoleType" line.
TEST(DefinitionFields, SurplusItemsAreReadAndDroppedSoTheNextFieldIsInStep)
{
    RecordingArchive archive;
    archive.WriteInt(u"bankCount", 3);
    for (float value : {1.0f, 2.0f, 3.0f})
        archive.WriteFloat(u"bank", value);
    archive.WriteInt(u"typeCount", 3);
    for (const char16_t* role : {u"Scout", u"Light", u"Heavy"})
        archive.WriteString(u"frigateRoleType", role, kEnumNameCapacity);
    archive.WriteInt(u"after", 5);

    FixedArray<float, 2> banks;
    FixedVector<FrigateRoleType, 2> roles;
    int32_t after = 0;
    ReportCapture capture;
    const FieldReader fields(archive);
    fields(u"bankCount", u"bank", banks);
    fields(u"typeCount", u"frigateRoleType", roles);
    // Read directly from the archive, which stands where the FieldReader left it.
    EXPECT_TRUE(archive.ReadInt(u"after", after));
    EXPECT_EQ(after, 5);
    EXPECT_EQ(banks[1], 2.0f);
    EXPECT_EQ(roles.Count(), 2);
    EXPECT_EQ(roles[1], FrigateRoleType::Light);
    EXPECT_TRUE(capture.Contains("bankCount exceeds the maximum allowed. 3 requested but only 2 allowed."));
    EXPECT_TRUE(capture.Contains("typeCount exceeds the maximum allowed. 3 requested but only 2 allowed."));
}

TEST(DefinitionFields, GrowableArraysAndPooledListsEndWithExactlyTheStoredItems)
{
    RecordingArchive archive;
    archive.WriteInt(u"numWeaponClasses", 0);
    archive.WriteInt(u"moveSegmentCount", 0);
    DynamicVector<WeaponClassType> classes;
    // Each container starts with one item, so a count of 0 must clear it and not merely add
    // nothing.
    classes.PushBack(WeaponClassType::ION);
    SegmentList segments;
    segments.PushBack(Segment{});
    const FieldReader fields(archive);
    fields(u"numWeaponClasses", u"weaponClassForWeaponPassive", classes);
    fields(u"moveSegmentCount", u"moveSegment", segments);
    EXPECT_TRUE(classes.IsEmpty());
    EXPECT_TRUE(segments.IsEmpty());
}

TEST(DefinitionFields, AHugeCountCostsOnlyTheItemsThatAreThere)
{
    RecordingArchive archive;
    // The count promises two billion items and a single one follows, so the reader cannot reserve
    // room by the count.
    archive.WriteInt(u"numWeaponClasses", 2000000000);
    archive.WriteString(u"weaponClassForWeaponPassive", u"BEAM", kEnumNameCapacity);
    DynamicVector<WeaponClassType> classes;
    ReportCapture capture;
    const FieldReader fields(archive);
    fields(u"numWeaponClasses", u"weaponClassForWeaponPassive", classes);
    EXPECT_TRUE(archive.HasError());
    // One item is stored; the limit of 2 also allows for an element added for the read that
    // failed.
    EXPECT_LE(classes.Count(), 2);
    EXPECT_EQ(classes[0], WeaponClassType::BEAM);
}

} // namespace
} // namespace Tarv
