/*
 * Checks a ring of fixed capacity that overwrites its oldest element when full, and how it is
 * stored and read back. Items walks the ring from oldest to newest, so the contents can be
 * compared wherever they begin in the slots. Stored data passes through an in-memory recording
 * archive, where StoredRing can also build inconsistent headers, and through real text and binary
 * files. Several tests put one more field behind the ring: if the reader takes too few or too many
 * values, that field is no longer found.
 */
#include "foundation/containers/FixedLoopVector.h"
#include "support/ArchiveSamples.h"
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

// At(0) is the oldest element whatever slot it lies in, so the result does not depend on the
// ring's begin index.
template <class T, int32_t N>
std::vector<T> Items(const FixedLoopVector<T, N>& ring)
{
    std::vector<T> items;
    for (int32_t k = 0; k < ring.Count(); ++k)
        items.push_back(ring.At(k));
    return items;
}

// A record stored as a nested block.
using Sample = TestKit::SampleChild;

TEST(FixedLoopVector, FullRingDropsItsOldest)
{
    FixedLoopVector<int32_t, 3> ring;
    std::vector<bool> dropped;
    // PushBack tells whether an old element had to go. Three values fill the ring, so the fourth
    // push is the first to return true, and it drops the 1.
    for (int32_t value : {1, 2, 3, 4})
        dropped.push_back(ring.PushBack(value));
    EXPECT_EQ(dropped, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Items(ring), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(ring.Back(), 4);
    // Valid positions are 0 to 2 here. AtOrZero answers 0 for the position just past the end and
    // for a negative one.
    EXPECT_EQ(ring.AtOrZero(3), 0);
    EXPECT_EQ(ring.AtOrZero(-1), 0);
    EXPECT_EQ(ring.AtOrZero(0), 2);
}

TEST(FixedLoopVector, WritesOldestFirstAndReadsBackIntoTheSameSlots)
{
    FixedLoopVector<int32_t, 3> ring;
    for (int32_t value : {1, 2, 3, 4, 5})
        ring.PushBack(value);
    // 1, 2 and 3 fill slots 0 to 2, then 4 and 5 overwrite slots 0 and 1. The oldest value left is
    // the 3 in slot 2.
    ASSERT_EQ(ring.BeginIndex(), 2);

    RecordingArchive archive;
    ring.Write(archive);
    // The three header numbers come first, since a reader needs the count before the values. The
    // values follow from oldest to newest, not in slot order, which would give 4, 5, 3.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"beginIndex 2", "currentSize 3", "maxSize 3", "value 3",
                                                         "value 4", "value 5"}));

    FixedLoopVector<int32_t, 3> read;
    // The ring already holds a value, which Read must replace and not append to.
    read.PushBack(99);
    read.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    // The begin index is restored along with the order, so the values land in the slots they came
    // from.
    EXPECT_EQ(read.BeginIndex(), 2);
    EXPECT_EQ(Items(read), (std::vector<int32_t>{3, 4, 5}));
}

TEST(FixedLoopVector, EmptyRingWritesNoValues)
{
    FixedLoopVector<float, 100> ring;
    RecordingArchive archive;
    ring.Write(archive);
    // An empty ring still writes its full header, with the capacity as maxSize, so the field
    // layout stays the same.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"beginIndex 0", "currentSize 0", "maxSize 100"}));
}

TEST(FixedLoopVector, RecordsAreNestedBlocks)
{
    FixedLoopVector<Sample, 2> ring;
    Sample sample;
    sample.value = 7;
    sample.weight = 0.5f;
    ring.PushBack(sample);
    RecordingArchive archive;
    ring.Write(archive);
    // The header counts one record although the ring has two slots; unused slots are not written.
    // The record's own value field sits inside the block that is also named value.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"beginIndex 0", "currentSize 1", "maxSize 2", "value {",
                                                         "value 7", "weight 0.5", "}"}));
    FixedLoopVector<Sample, 2> read;
    read.Read(archive);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.At(0).value, 7);
    EXPECT_EQ(read.At(0).weight, 0.5f);
}

// A ring as another build or a damaged file might have stored it, followed
// by one more field that must still be read in step.
RecordingArchive StoredRing(int32_t beginIndex, int32_t currentSize, int32_t maxSize, std::vector<int32_t> values)
{
    // The fields are written in the order that the ring's own Write uses, but with header numbers
    // chosen freely, so they may contradict the values that follow.
    RecordingArchive archive;
    archive.WriteInt(u"beginIndex", beginIndex);
    archive.WriteInt(u"currentSize", currentSize);
    archive.WriteInt(u"maxSize", maxSize);
    for (int32_t value : values)
        archive.WriteInt(u"value", value);
    archive.WriteInt(u"after", 77);
    return archive;
}

TEST(FixedLoopVector, StoredSizesAreCheckedBeforeUse)
{
    // One stored header with its values, the contents expected after reading, and a part of the
    // expected report. A null report means that reading must stay silent.
    struct Case {
        const char* name;
        int32_t beginIndex, currentSize, maxSize;
        std::vector<int32_t> stored;
        std::vector<int32_t> expected;
        const char* report;
    };
    // A different maxSize alone is accepted silently. A begin index outside 0 to 3 is reported,
    // but the values are still read. A negative size yields an empty ring. For a size of 5 in a
    // ring of 3, all five values are consumed and the newest three, 30, 40 and 50, remain.
    const Case cases[] = {
        {"other maxSize", 1, 2, 50, {10, 20}, {10, 20}, nullptr},
        {"begin past the slots", 9, 2, 3, {10, 20}, {10, 20}, "beginIndex 9 lies outside the slots 0 to 3"},
        {"negative begin", -1, 1, 3, {10}, {10}, "beginIndex -1 lies outside the slots 0 to 3"},
        {"negative size", 0, -4, 3, {}, {}, "currentSize is negative. -4 requested; nothing is read.\n"},
        {"size above the capacity", 3, 5, 5, {10, 20, 30, 40, 50}, {30, 40, 50},
         "currentSize exceeds the maximum allowed. 5 requested but only 3 allowed. If a larger number is needed bug a "
         "programmer!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingArchive archive = StoredRing(c.beginIndex, c.currentSize, c.maxSize, c.stored);
        // The capture has to exist before Read runs, so that the reports made there are collected
        // for this case alone.
        ReportCapture capture;
        FixedLoopVector<int32_t, 3> ring;
        ring.Read(archive);
        EXPECT_EQ(Items(ring), c.expected);
        // Whatever was stored, the begin index must end up between 0 and the capacity of 3, both
        // included.
        EXPECT_GE(ring.BeginIndex(), 0);
        EXPECT_LE(ring.BeginIndex(), 3);
        if (c.report)
            EXPECT_TRUE(capture.Contains(c.report)) << capture.Text();
        else
            EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
        // Finding this field with its value shows that reading the ring consumed the stored values
        // and nothing beyond them, also when some of them were dropped.
        int32_t after = 0;
        EXPECT_TRUE(archive.ReadInt(u"after", after));
        EXPECT_EQ(after, 77);
    }
}

TEST(FixedLoopVector, HugeStoredSizeReadsOnlyWhatIsThere)
{
    ReportCapture capture;
    {
        // The header promises two billion values, but the third one looked for meets the field
        // named after. That ends the list without an error and leaves the field unread for the
        // caller.
        RecordingArchive archive = StoredRing(0, 2000000000, 3, {1, 2});
        FixedLoopVector<int32_t, 3> ring;
        ring.Read(archive);
        EXPECT_EQ(ring.Count(), 2); // the list ends at its first missing value
        int32_t after = 0;
        EXPECT_TRUE(archive.ReadInt(u"after", after));
        EXPECT_FALSE(archive.HasError());
    }
    {
        // Here the data stops right after currentSize, with neither maxSize nor values. Running
        // out of data is an archive error, unlike a list that merely ends early.
        RecordingArchive archive;
        archive.WriteInt(u"beginIndex", 0);
        archive.WriteInt(u"currentSize", 2000000000);
        FixedLoopVector<int32_t, 3> ring;
        ring.Read(archive);
        EXPECT_TRUE(archive.HasError());
    }
}

// Through the file archives: exact lines and bytes, and the reader in step
// after a ring that holds more than the capacity.

TEST(FixedLoopVector, FileArchivesInBothEncodings)
{
    // Both cases store the same ring. The text form names each field and indents it below the
    // object, while the binary form holds bare 32-bit integers, lowest byte first. The explicit
    // length of 4 is needed because a std::string built from the literal alone would stop at the
    // first zero byte.
    const TestKit::GoldenCase cases[] = {
        {{false, false}, TestKit::TextArchiveBytes("Ring\r\n"
                                                   "\tbeginIndex 2\r\n"
                                                   "\tcurrentSize 3\r\n"
                                                   "\tmaxSize 3\r\n"
                                                   "\tvalue 3\r\n" // oldest first
                                                   "\tvalue 4\r\n"
                                                   "\tvalue 5\r\n")},
        {{true, false}, TestKit::BinaryArchiveBytes(std::string("\x02\x00\x00\x00", 4) + // beginIndex
                                                    std::string("\x03\x00\x00\x00", 4) + // currentSize
                                                    std::string("\x03\x00\x00\x00", 4) + // maxSize
                                                    std::string("\x03\x00\x00\x00", 4) + // values, oldest first
                                                    std::string("\x04\x00\x00\x00", 4) +
                                                    std::string("\x05\x00\x00\x00", 4))},
    };
    for (const TestKit::GoldenCase& c : cases) {
        SCOPED_TRACE(TestKit::EncodingName(c.encoding));
        // The folder is created anew for each encoding, so the file read below cannot be left over
        // from the previous round.
        TestKit::ScratchFolder folder;
        FixedLoopVector<int32_t, 3> ring;
        for (int32_t value : {1, 2, 3, 4, 5})
            ring.PushBack(value);
        TestKit::ExpectWrittenBytes(folder, ring, c.encoding, u"Ring", c.bytes);

        FixedLoopVector<int32_t, 3> read;
        // Reading uses the folder that the preceding step filled, so the write has to come first.
        TestKit::ExpectReadToEnd(folder, read, u"Ring");
        EXPECT_EQ(read.BeginIndex(), 2);
        EXPECT_EQ(Items(read), (std::vector<int32_t>{3, 4, 5}));
    }
}

// A ring of records followed by one more field.
template <int32_t N>
struct RingAndField final : Archivable {
    // The capacity is a template parameter, so an object with one capacity can be written and the
    // same fields read back into an object with another.
    FixedLoopVector<Sample, N> ring;
    int32_t after = 0;

    // The fields are read in the order in which Write stores them. The binary form carries no
    // names to find them by, so a change here needs the same change there.
    void Read(Archive& archive) override
    {
        archive.ReadObject(u"ring", ring);
        archive.ReadInt(u"after", after);
    }
    void Write(Archive& archive) override
    {
        archive.WriteObject(u"ring", ring);
        archive.WriteInt(u"after", after);
    }
};

TEST(FixedLoopVector, LargerStoredRingKeepsTheNewestAndStaysInStep)
{
    // Both encodings matter: binary data has no field names to find the way back by, so the
    // surplus records must be read in full for the next field to be right.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        TestKit::ScratchFolder folder;
        // Four records go into five slots, so nothing is dropped while storing; the reduction
        // happens entirely while reading into a ring of two.
        RingAndField<5> stored; // as a build with a larger capacity stored it
        for (int32_t id = 1; id <= 4; ++id) {
            Sample sample;
            sample.value = id;
            sample.weight = 0.25f * static_cast<float>(id);
            stored.ring.PushBack(sample);
        }
        stored.after = 99;
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("ring"), stored, {binary, false}));

        TestKit::ReportCapture capture;
        RingAndField<2> read;
        const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(folder.WideFile("ring"), read);
        // Comparing the whole captured text, not a part of it, also shows that the excess is
        // reported once and not per dropped record.
        EXPECT_EQ(capture.Text(), "currentSize exceeds the maximum allowed. 4 requested but only 2 allowed. If a "
                                  "larger number is needed bug a programmer!\n");
        EXPECT_TRUE(outcome.atEnd);
        EXPECT_EQ(read.after, 99);
        ASSERT_EQ(read.ring.Count(), 2);
        // Of the ids 1 to 4 the newest two remain, 3 before 4. The weight of the last one is 0.25
        // * 4 = 1.
        EXPECT_EQ(read.ring.At(0).value, 3);
        EXPECT_EQ(read.ring.At(1).value, 4);
        EXPECT_EQ(read.ring.At(1).weight, 1.0f);
    }
}

} // namespace
} // namespace Tarv
