#include "archive/ArchiveFields.h"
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
    EXPECT_EQ(archive.MissedFieldCount(), 4);
    EXPECT_FALSE(archive.ReadInFull());
    EXPECT_FALSE(archive.HasError());

    TestKit::RecordingArchive written;
    FieldWriter writer(written);
    record.ArchiveFields(writer);
    EXPECT_EQ(written.Lines(), (std::vector<std::string>{"plain 7", "orInvalid -1", "named Ring", "typed Invalid"}));
}

// A text file whose first value is unreadable: one reader goes on to the
// next value, the other asks nothing more of the failed archive.
TEST(ArchiveFields, OnlyTheStoppingReaderLeavesAFailedArchiveAlone)
{
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("f"), "TXT\r\nfirst x\r\nsecond 2\r\n");
    for (const bool stopping : {false, true}) {
        SCOPED_TRACE(stopping);
        FileArchive* archive = GetFileArchiveSystem().OpenForRead(folder.WideFile("f"), false);
        ASSERT_NE(archive, nullptr);
        int32_t first = 0;
        int32_t second = 0;
        TestKit::ReportCapture capture;
        if (stopping) {
            const StoppingFieldReader fields(*archive);
            EXPECT_FALSE(fields(u"first", first));
            EXPECT_FALSE(fields(u"second", second));
        } else {
            const FieldReader fields(*archive);
            EXPECT_FALSE(fields(u"first", first));
            EXPECT_TRUE(fields(u"second", second));
        }
        EXPECT_EQ(second, stopping ? 0 : 2);
        EXPECT_EQ(capture.Messages().size(), 1u);
        EXPECT_FALSE(GetFileArchiveSystem().CloseRead(archive).withoutError);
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
    EXPECT_TRUE(archive.ReadInFull());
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
    EXPECT_EQ(archive.MissedFieldCount(), 1);
    EXPECT_TRUE(archive.AtEnd());
}

} // namespace
} // namespace Tarv
