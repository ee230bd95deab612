#include "archive/ArchiveFields.h"
#include "archive/ArchivedName.h"
#include "archive/FileArchiveSystem.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {

#define TARV_SAMPLE_RANGE_NAMES(X) X(Close) X(Far)
TARV_NAMED_ENUM(SampleRange, TARV_SAMPLE_RANGE_NAMES)

namespace {

constexpr std::u16string_view kShapeNames[] = {u"Point", u"Ring"};

// Every single-value form, read from an archive that holds none of them.
struct Defaults {
    int32_t plain = 7;
    int32_t orInvalid = 7;
    int32_t named = 1;
    SampleRange typed = SampleRange::Far;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"plain", plain);
        fields.IntOrInvalid(u"orInvalid", orInvalid);
        fields.EnumName(u"named", kShapeNames, named);
        fields(u"typed", typed);
    }
};

TEST(ArchiveFields, EachFormSaysWhatAMissingLabelLeaves)
{
    TestKit::RecordingArchive archive;
    archive.WriteInt(u"other", 1);
    Defaults record;
    TestKit::ReportCapture capture;
    FieldReader fields(archive);
    record.ArchiveFields(fields);
    EXPECT_EQ(record.plain, 7);
    EXPECT_EQ(record.orInvalid, -1);
    EXPECT_EQ(record.named, 1);
    EXPECT_EQ(record.typed, SampleRange::Invalid);
    EXPECT_EQ(archive.Damage().Count(ReadDamage::MissingLabel), 4);
    EXPECT_FALSE(archive.ReadCleanly());
    EXPECT_FALSE(archive.HasError());

    TestKit::RecordingArchive written;
    FieldWriter writer(written);
    record.ArchiveFields(writer);
    EXPECT_EQ(written.Lines(), (std::vector<std::string>{"plain 7", "orInvalid -1", "named Ring", "typed Invalid"}));
}

// A label is its text, however it is held: a literal, a constant array
// that its text fills, one that holds a shorter text, and a buffer.
TEST(ArchiveFields, ALabelIsItsTextHoweverItIsHeld)
{
    static constexpr char16_t kFilled[] = u"filled";
    static constexpr char16_t kRoomy[16] = u"roomy";
    char16_t buffer[16] = u"buffer";
    const char16_t(&roomyBuffer)[16] = buffer;
    int32_t value = 3;
    TestKit::RecordingArchive written;
    FieldWriter writer(written);
    writer(u"literal", value);
    writer(kFilled, value);
    writer(kRoomy, value);
    writer(buffer, value);
    buffer[2] = u'\0';
    writer(roomyBuffer, value);
    EXPECT_EQ(written.Lines(),
              (std::vector<std::string>{"literal 3", "filled 3", "roomy 3", "buffer 3", "bu 3"}));

    TestKit::RecordingArchive source;
    source.WriteInt(u"roomy", 3);
    FieldReader reader(source);
    int32_t read = 0;
    reader(kRoomy, read);
    EXPECT_EQ(read, 3);
    EXPECT_TRUE(source.ReadCleanly());
}

// A reader goes on past a value that is there but unreadable (kept, and
// counted as damage), and asks nothing more of an archive whose stream has
// failed: a binary file cut inside its first value.
TEST(ArchiveFields, TheReaderGoesOnPastDamageAndStopsAtAFailedStream)
{
    struct Case {
        const char* name;
        std::string bytes;
        bool secondFound;
        int32_t second;
        ReadDamage::Kind damage;
    };
    const Case cases[] = {
        {"unreadable text value", "TXT\r\nfirst x\r\nsecond 2\r\n", true, 2, ReadDamage::UnreadableValue},
        {"cut binary file", std::string("BIN\n\x01\x00", 6), false, 0, ReadDamage::CutShort},
    };
    TestKit::ScratchFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestKit::WriteFileBytes(folder.File("f"), c.bytes);
        FileArchive* archive = GetFileArchiveSystem().OpenForRead(folder.WideFile("f"), false);
        ASSERT_NE(archive, nullptr);
        int32_t first = 7;
        int32_t second = 0;
        TestKit::ReportCapture capture;
        const FieldReader fields(*archive);
        EXPECT_EQ(fields(u"first", first), c.secondFound);
        EXPECT_EQ(fields(u"second", second), c.secondFound);
        EXPECT_EQ(first, 7);
        EXPECT_EQ(second, c.second);
        EXPECT_EQ(capture.Messages().size(), 1u) << capture.Text();
        const FileReadOutcome read = GetFileArchiveSystem().CloseRead(archive);
        EXPECT_EQ(read.damage.Count(c.damage), 1);
        EXPECT_FALSE(read.ReadCleanly());
        EXPECT_EQ(read.failed, !c.secondFound);
    }
}

// Elements archived in another form: each is written as the item made from
// it, and an item read is kept as the element made from it.
TEST(ArchiveFields, ItemsTravelInTheirArchivedForm)
{
    FixedVector<FixedString<4>, 2> names;
    names.PushBack(FixedString<4>(u"abc"));
    TestKit::RecordingArchive archive;
    const FieldWriter writer(archive);
    writer(u"count", u"name", names, ItemsAs<FixedString<16>>{});
    archive.Entries()[1].text = u"abcdefgh";
    names.Clear();
    const FieldReader reader(archive);
    reader(u"count", u"name", names, ItemsAs<FixedString<16>>{});
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0], u"abc");
    EXPECT_TRUE(archive.ReadCleanly());
}

// A growable array ends with the items that were there; the count they fall
// short of is reported and the archive counts the missing item.
TEST(ArchiveFields, AGrowableArrayKeepsOnlyTheItemsRead)
{
    TestKit::RecordingArchive archive;
    archive.WriteInt(u"count", 3);
    archive.WriteInt(u"item", 4);
    archive.WriteInt(u"item", 5);
    archive.WriteInt(u"after", 6);
    DynamicVector<int32_t> items;
    items.PushBack(9);
    int32_t after = 0;
    TestKit::ReportCapture capture;
    const FieldReader fields(archive);
    fields(u"count", u"item", items);
    fields(u"after", after);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[1], 5);
    EXPECT_EQ(after, 6);
    EXPECT_EQ(capture.Text(), "count is 3 but only 2 could be read.\n");
    EXPECT_EQ(archive.Damage().Count(ReadDamage::MissingLabel), 1);
    EXPECT_TRUE(archive.AtEnd());
}

// Items of one line each (names) end their growable array where the next
// is missing, as plain items do: a damaged count costs only what is there.
TEST(ArchiveFields, AGrowableArrayOfNamesEndsAtTheFirstMissingName)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("f"), "TXT\r\ncount 100000\r\nname \"A\"\r\nafter 6\r\n");
    FileArchive* archive = GetFileArchiveSystem().OpenForRead(folder.WideFile("f"), false);
    ASSERT_NE(archive, nullptr);
    DynamicVector<ArchivedName<16>> names;
    int32_t after = 0;
    TestKit::ReportCapture capture;
    const FieldReader fields(*archive);
    fields(u"count", u"name", names);
    fields(u"after", after);
    const FileReadOutcome read = GetFileArchiveSystem().CloseRead(archive);
    ASSERT_EQ(names.Count(), 1);
    EXPECT_EQ(names[0].name, u"A");
    EXPECT_EQ(after, 6);
    EXPECT_TRUE(capture.Contains("count is 100000 but only 1 could be read.\n"));
    EXPECT_EQ(read.damage.Count(ReadDamage::MissingLabel), 1);
    EXPECT_TRUE(read.atEnd);
}

// A growable array whose count claims far more than it holds keeps room
// for the items read only: otherwise every list of a damaged file would
// keep the room its count took on the first item.
TEST(ArchiveFields, AGrowableArrayKeepsNoRoomForItemsNotThere)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("f"), "TXT\r\ncount 2000000000\r\nitem 4\r\nitem 5\r\nafter 6\r\n");
    FileArchive* archive = GetFileArchiveSystem().OpenForRead(folder.WideFile("f"), false);
    ASSERT_NE(archive, nullptr);
    DynamicVector<int32_t> items;
    int32_t after = 0;
    TestKit::ReportCapture capture;
    const FieldReader fields(*archive);
    fields(u"count", u"item", items);
    fields(u"after", after);
    GetFileArchiveSystem().Close(archive);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[1], 5);
    EXPECT_EQ(items.Capacity(), 2);
    EXPECT_EQ(after, 6);
}

// An item that is there but unreadable does not end its array, in any of
// the array forms: the items after it are read, and so is the field after
// the array.
TEST(ArchiveFields, AnUnreadableItemDoesNotEndItsArray)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("f"), "TXT\r\ncount 3\r\nitem 1\r\nitem x\r\nitem 3\r\nafter 6\r\n");
    const auto readInto = [&folder](auto& items) {
        FileArchive* archive = GetFileArchiveSystem().OpenForRead(folder.WideFile("f"), false);
        if (!archive)
            return -1;
        int32_t after = 0;
        TestKit::ReportCapture capture;
        const FieldReader fields(*archive);
        fields(u"count", u"item", items);
        fields(u"after", after);
        const FileReadOutcome read = GetFileArchiveSystem().CloseRead(archive);
        EXPECT_EQ(read.damage.Count(ReadDamage::UnreadableValue), 1);
        EXPECT_TRUE(read.atEnd);
        return after;
    };
    DynamicVector<int32_t> growable;
    EXPECT_EQ(readInto(growable), 6);
    ASSERT_EQ(growable.Count(), 3);
    EXPECT_EQ(growable[2], 3);
    FixedVector<int32_t, 4> counted;
    EXPECT_EQ(readInto(counted), 6);
    ASSERT_EQ(counted.Count(), 3);
    EXPECT_EQ(counted[2], 3);
    FixedArray<int32_t, 3> table{};
    EXPECT_EQ(readInto(table), 6);
    EXPECT_EQ(table[2], 3);
}

} // namespace
} // namespace Tarv
