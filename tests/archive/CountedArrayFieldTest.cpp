/*
 * Checks lists that are stored as a count followed by their items, in recordings and in text and
 * binary files. The count may disagree with the items that are there or with the capacity of the
 * vector, and the reader still has to stop at the right place. Many of the tests therefore store a
 * field named "after" behind the list and read it last: it comes back right only if the reader
 * took the whole list and nothing more. The reports are checked along with the contents.
 */
#include "archive/CountedArrayField.h"
#include "archive/FileArchiveSystem.h"
#include "foundation/containers/Variant.h"
#include "support/GoldenArchive.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// An item that fills a block of its own with two fields, unlike the single-line names and values
// used further down.
struct MeshInfo final : Archivable {
    FixedString<256> meshName;
    float radius = 0.0f;

    void Read(Archive& archive) override
    {
        archive.ReadString(u"meshName", meshName.text, 256);
        archive.ReadFloat(u"radius", radius);
    }
    void Write(Archive& archive) override
    {
        archive.WriteString(u"meshName", meshName.c_str(), 256);
        archive.WriteFloat(u"radius", radius);
    }
};

// Takes the stored count and the real number of items apart, so a test can make the count claim
// too much or too little. Item 0 is MeshA with radius 0, item 4 is MeshE with radius 4, and the
// field "after" marks the end of the list.
RecordingArchive StoredMeshInfos(int32_t count, int32_t items)
{
    RecordingArchive archive;
    archive.WriteInt(u"meshInfoCount", count);
    for (int32_t i = 0; i < items; ++i) {
        MeshInfo info;
        info.meshName = FixedString<256>(u"Mesh" + std::u16string(1, char16_t(u'A' + i)));
        info.radius = static_cast<float>(i);
        archive.WriteObject(u"meshInfo", info);
    }
    archive.WriteInt(u"after", 5);
    return archive;
}

// Shows that the list was consumed exactly: the field behind it is the next one, and nothing is
// left after that.
void ExpectNextField(RecordingArchive& archive)
{
    int32_t after = 0;
    EXPECT_TRUE(archive.ReadInt(u"after", after));
    EXPECT_EQ(after, 5);
    EXPECT_TRUE(archive.AtEnd());
}

// A count equal to the capacity is still within it, so five items in five slots give no report.
TEST(CountedArrayField, ReadsUpToTheCapacitySilently)
{
    RecordingArchive archive = StoredMeshInfos(5, 5);
    ReportCapture capture;
    FixedVector<MeshInfo, 5> infos;
    ReadCountedArrayField(archive, u"meshInfoCount", u"meshInfo", infos);
    EXPECT_TRUE(capture.Messages().empty());
    ASSERT_EQ(infos.Count(), 5);
    EXPECT_EQ(infos[4].meshName, u"MeshE");
    EXPECT_EQ(infos[4].radius, 4.0f);
    ExpectNextField(archive);
}

// MeshF and MeshG have no slot but are read all the same. Left unread, they would stand between
// the reader and the next field.
TEST(CountedArrayField, SurplusItemsAreReportedReadAndDropped)
{
    RecordingArchive archive = StoredMeshInfos(7, 7);
    ReportCapture capture;
    FixedVector<MeshInfo, 5> infos;
    ReadCountedArrayField(archive, u"meshInfoCount", u"meshInfo", infos);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(capture.Messages()[0], u"meshInfoCount exceeds the maximum allowed. 7 requested but only 5 allowed. If a "
                                     u"larger number is needed bug a programmer!\n");
    ASSERT_EQ(infos.Count(), 5);
    EXPECT_EQ(infos[0].meshName, u"MeshA");
    EXPECT_EQ(infos[4].meshName, u"MeshE");
    ExpectNextField(archive);
}

TEST(CountedArrayField, ZeroOrNegativeCountReadsNothing)
{
    for (int32_t count : {0, -3}) {
        SCOPED_TRACE(count);
        RecordingArchive archive = StoredMeshInfos(count, 0);
        ReportCapture capture;
        FixedVector<MeshInfo, 5> infos;
        // An old item is put in first to show that the read clears the vector even when there is
        // nothing to read.
        infos.PushBack(MeshInfo());
        ReadCountedArrayField(archive, u"meshInfoCount", u"meshInfo", infos);
        EXPECT_TRUE(infos.IsEmpty());
        // Both counts read nothing, but only the negative one is reported.
        if (count < 0)
            EXPECT_EQ(capture.Text(), "meshInfoCount is negative. -3 requested; nothing is read.\n");
        else
            EXPECT_TRUE(capture.Messages().empty());
        ExpectNextField(archive);
    }
}

// A missing count is treated as zero: the old name goes and the field that is there can still be
// read.
TEST(CountedArrayField, MissingCountReadsAsEmpty)
{
    RecordingArchive archive;
    archive.WriteInt(u"after", 5);
    FixedVector<FixedString<256>, 2> names;
    names.PushBack(FixedString<256>(u"old"));
    ReadCountedArrayField(archive, u"meshNameCount", u"meshName", names);
    EXPECT_TRUE(names.IsEmpty());
    ExpectNextField(archive);
}

TEST(CountedArrayField, HugeCountReadsOnlyWhatIsThere)
{
    ReportCapture capture;
    {
        // Five of the seven items are kept and two are dropped. The first missing item ends the
        // reading, so the loop does not run two billion times.
        RecordingArchive archive = StoredMeshInfos(2000000000, 7);
        FixedVector<MeshInfo, 5> infos;
        ReadCountedArrayField(archive, u"meshInfoCount", u"meshInfo", infos);
        EXPECT_EQ(infos.Count(), 5);
        ExpectNextField(archive);
    }
    {
        RecordingArchive archive;
        archive.WriteInt(u"numResearchFields", 2000000000);
        archive.WriteString(u"field", u"Combat", 256);
        FixedVector<FixedString<256>, 5> fields;
        ReadCountedArrayField(archive, u"numResearchFields", u"field", fields);
        // Nothing follows the one string, so asking for a second runs out of data and leaves the
        // archive in error, while the first item is kept.
        EXPECT_TRUE(archive.HasError());
        EXPECT_EQ(fields[0], u"Combat");
    }
    EXPECT_TRUE(capture.Contains("numResearchFields exceeds the maximum allowed. 2000000000 requested but only 5"));
}

// The stored count is the number of items held, 2 here, and not the capacity of 10.
TEST(CountedArrayField, WritesTheCountThenEachItem)
{
    FixedVector<FixedString<256>, 10> names;
    names.PushBack(FixedString<256>(u"SkyA"));
    names.PushBack(FixedString<256>(u"SkyB"));
    RecordingArchive archive;
    WriteCountedArrayField(archive, u"coloredSkyboxMeshNameCount", u"meshName", names);
    EXPECT_EQ(archive.Lines(),
              (std::vector<std::string>{"coloredSkyboxMeshNameCount 2", "meshName SkyA", "meshName SkyB"}));

    FixedVector<FixedString<256>, 10> read;
    ReadCountedArrayField(archive, u"coloredSkyboxMeshNameCount", u"meshName", read);
    ASSERT_EQ(read.Count(), 2);
    EXPECT_EQ(read[1], u"SkyB");
}

TEST(CountedArrayField, SingleLineItemsAndCustomHandlers)
{
    // AppendSlot adds an item and returns it, to be filled in place.
    FixedVector<Variant<256>, 3> values;
    values.AppendSlot()->SetInt(4);
    values.AppendSlot()->SetInt(8);
    RecordingArchive archive;
    WriteCountedArrayField(archive, u"valueCount", u"value", values);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"valueCount 2", "value 4", "value 8"}));

    // Enumerations are stored by name through a handler of the caller's.
    const char16_t* const names[] = {u"Light", u"Heavy"};
    FixedVector<int32_t, 4> kinds;
    kinds.PushBack(1);
    kinds.PushBack(0);
    RecordingArchive named;
    // The handler replaces the usual way of storing an item. It gets the item's label and has to
    // write under it, or the reader will not find the item.
    WriteCountedArrayField(named, u"numKinds", u"kind", kinds,
                           [&](Archive& a, std::u16string_view label, int32_t& kind) {
                               a.WriteString(label, names[kind], 256);
                           });
    EXPECT_EQ(named.Lines(), (std::vector<std::string>{"numKinds 2", "kind Heavy", "kind Light"}));
    FixedVector<int32_t, 4> read;
    ReadCountedArrayField(named, u"numKinds", u"kind", read, [&](Archive& a, std::u16string_view label, int32_t& kind) {
        FixedString<256> name;
        a.ReadString(label, name.text, 256);
        // Turns the name back into its index. Any name other than Light becomes 1, which is enough
        // for the two names used here.
        kind = name == names[0] ? 0 : 1;
    });
    EXPECT_EQ(std::vector<int32_t>(read.begin(), read.end()), (std::vector<int32_t>{1, 0}));
}

// A record with a counted array of names and a field after it, as the
// definitions that hold them store them.
template <int32_t N>
struct NamedMeshes final : Archivable {
    // The capacity is a parameter so that a file written from a large record can be read into
    // smaller ones.
    FixedVector<FixedString<256>, N> names;
    float after = 0.0f;

    void Read(Archive& archive) override
    {
        ReadCountedArrayField(archive, u"meshNameCount", u"meshName", names);
        archive.ReadFloat(u"after", after);
    }
    void Write(Archive& archive) override
    {
        WriteCountedArrayField(archive, u"meshNameCount", u"meshName", names);
        archive.WriteFloat(u"after", after);
    }
};

// The text form of the record: a line for the count, a quoted line for each name, and the float
// with six decimals.
const std::string kMeshNamesText = "Asteroid\r\n"
                                   "\tmeshNameCount 3\r\n"
                                   "\tmeshName \"RockA\"\r\n"
                                   "\tmeshName \"RockB\"\r\n"
                                   "\tmeshName \"RockC\"\r\n"
                                   "\tafter 2.500000\r\n";

TEST(CountedArrayField, FileArchivesKeepTheReaderInStep)
{
    // The binary form has no labels. A string is its length and its code units without a
    // terminator, so RockA takes 4 + 10 = 14 bytes, and 2.5f is stored as 00 00 20 40. With no
    // labels to search for, a surplus item that was not read would have its bytes taken for the
    // next field.
    const TestKit::GoldenCase cases[] = {
        {{false, false}, TestKit::TextArchiveBytes(kMeshNamesText)},
        {{true, false}, TestKit::BinaryArchiveBytes(std::string("\x03\x00\x00\x00", 4) + // meshNameCount
                                                    std::string("\x05\x00\x00\x00" "R\0o\0c\0k\0A\0", 14) +
                                                    std::string("\x05\x00\x00\x00" "R\0o\0c\0k\0B\0", 14) +
                                                    std::string("\x05\x00\x00\x00" "R\0o\0c\0k\0C\0", 14) +
                                                    std::string("\x00\x00\x20\x40", 4))}, // after 2.5f
    };
    for (const TestKit::GoldenCase& c : cases) {
        SCOPED_TRACE(TestKit::EncodingName(c.encoding));
        TestKit::ScratchFolder folder;
        // One file is written from ten slots and then read twice, into three slots and into two.
        NamedMeshes<10> written;
        for (const char16_t* name : {u"RockA", u"RockB", u"RockC"})
            written.names.PushBack(FixedString<256>(name));
        written.after = 2.5f;
        TestKit::ExpectWrittenBytes(folder, written, c.encoding, u"Asteroid", c.bytes);

        // Within the capacity: silent.
        ReportCapture capture;
        NamedMeshes<3> exact;
        TestKit::ExpectReadToEnd(folder, exact, u"Asteroid");
        EXPECT_EQ(exact.names.Count(), 3);
        EXPECT_EQ(exact.after, 2.5f);
        // The same capture goes on to serve the smaller read, so it has to be empty here for the
        // comparison of the whole text below to hold.
        EXPECT_EQ(capture.Text(), "");

        // Above it: reported, the surplus read and dropped, the next field in step.
        NamedMeshes<2> small;
        TestKit::ExpectReadToEnd(folder, small, u"Asteroid");
        EXPECT_EQ(capture.Text(), "meshNameCount exceeds the maximum allowed. 3 requested but only 2 allowed. If a "
                                  "larger number is needed bug a programmer!\n");
        ASSERT_EQ(small.names.Count(), 2);
        EXPECT_EQ(small.names[0], u"RockA");
        EXPECT_EQ(small.names[1], u"RockB");
        EXPECT_EQ(small.after, 2.5f);
    }
}

// A damaged text file whose count promises far more than it holds: the
// items that are there are read and the rest costs nothing.
TEST(CountedArrayField, DamagedTextCountReadsOnlyWhatIsThere)
{
    TestKit::ScratchFolder folder;
    std::string damaged = kMeshNamesText;
    // Replaces the seven characters of "Count 3", which occur in the count's line, and leaves the
    // three names as they are.
    damaged.replace(damaged.find("Count 3"), 7, "Count 2000000000");
    TestKit::WriteFileBytes(folder.File("meshes"), TestKit::TextArchiveBytes(damaged));
    ReportCapture capture;
    NamedMeshes<2> read;
    const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(folder.WideFile("meshes"), read, false, u"Asteroid");
    EXPECT_TRUE(outcome.atEnd);
    EXPECT_EQ(read.names.Count(), 2);
    // RockC was read and dropped before the missing fourth item ended the list, so the field
    // behind it is still found.
    EXPECT_EQ(read.after, 2.5f);
    EXPECT_TRUE(capture.Contains("meshNameCount exceeds the maximum allowed. 2000000000 requested but only 2"));
    // The bound shows that the items the count promises are not reported one by one.
    EXPECT_LE(capture.Messages().size(), 3u); // the report and the one missing item
}

// A missing item ends a counted array within its capacity too: it holds
// the items read, and the items after the missing one are not looked for.
TEST(CountedArrayField, AMissingItemEndsTheArrayWithinItsCapacity)
{
    // The count claims four items, two are stored and five would fit, so the capacity is not what
    // ends the list.
    RecordingArchive archive = StoredMeshInfos(4, 2);
    ReportCapture capture;
    FixedVector<MeshInfo, 5> infos;
    ReadCountedArrayField(archive, u"meshInfoCount", u"meshInfo", infos);
    ASSERT_EQ(infos.Count(), 2);
    EXPECT_EQ(infos[1].meshName, u"MeshB");
    // The third item is asked for and missed once. A search for the fourth would raise this to 2.
    EXPECT_EQ(archive.Damage().Count(ReadDamage::MissingLabel), 1);
    EXPECT_EQ(capture.Text(), "meshInfoCount is 4 but only 2 could be read.\n");
    ExpectNextField(archive);
}

// Every stored list is read through ReadListItems: in either encoding it
// asks for each item that is there and for one more, the first that is not
// (a missing label in text, the end of the data in binary), whatever the
// count claims, and reports what the list fell short of.
TEST(ListItems, AListEndsWhereItsItemsEndWhateverItsCountClaims)
{
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        TestKit::ScratchFolder folder;
        FileArchiveSystem& system = GetFileArchiveSystem();
        FileArchive* writer = system.OpenForWrite(folder.WideFile("list"), false, binary);
        ASSERT_NE(writer, nullptr);
        writer->WriteInt(u"count", 2000000000);
        writer->WriteInt(u"item", 4);
        writer->WriteInt(u"item", 5);
        // A field after the list is written in text alone. Binary has no labels to tell an item
        // from another int, so the list would take this value as a third item.
        if (!binary)
            writer->WriteInt(u"after", 6);
        ASSERT_TRUE(system.Close(writer));

        FileArchive* archive = system.OpenForRead(folder.WideFile("list"), false);
        ASSERT_NE(archive, nullptr);
        ReportCapture capture;
        int32_t count = 0;
        archive->ReadInt(u"count", count);
        std::vector<int32_t> items;
        int32_t asked = 0;
        // The callback reads one item and returns false when there is none, which ends the list.
        // The result counts the items that were read, not the calls.
        const int32_t read = ReadListItems(*archive, u"count", count, [&](int32_t index) {
            // Checks that the indices rise from 0 without a gap, and counts the calls.
            EXPECT_EQ(index, asked++);
            int32_t item = 0;
            if (!archive->ReadInt(u"item", item))
                return false;
            items.push_back(item);
            return true;
        });
        EXPECT_EQ(read, 2);
        // Two calls found an item and the third found none.
        EXPECT_EQ(asked, 3);
        EXPECT_EQ(items, (std::vector<int32_t>{4, 5}));
        EXPECT_TRUE(capture.Contains("count is 2000000000 but only 2 could be read.\n"));
        int32_t after = 0;
        // In text the failed search for a third item leaves the next field readable. In binary the
        // data has run out, so this read fails and the value stays 0.
        EXPECT_EQ(archive->ReadInt(u"after", after), !binary);
        EXPECT_EQ(after, binary ? 0 : 6);
        // The archive is closed while the scratch folder still exists, since the folder goes at
        // the end of each round.
        system.Close(archive);
    }
}

} // namespace
} // namespace Tarv
