/*
 * Checks a ring of fixed capacity that drops its oldest item when full, and the way it is saved
 * and loaded. Logical index 0 is the oldest item, while BeginIndex is the physical slot where that
 * item lies. Write stores beginIndex, currentSize and maxSize in that order, then the items oldest
 * first, and Read expects the same order. Stored numbers may be wrong, so the later tests load
 * altered archives and check that the ring stays within bounds and the archive stays in step.
 */
#include "foundation/FixedLoopVector.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::RecordingArchive;
using TestKit::ReportCapture;

// Walks the logical indices, so the result is oldest first wherever the items lie in the slots.
template <class T, int32_t N>
std::vector<T> Items(const FixedLoopVector<T, N>& ring)
{
    std::vector<T> items;
    for (int32_t k = 0; k < ring.Count(); ++k)
        items.push_back(ring.At(k));
    return items;
}

// A record stored as a nested block.
struct Sample final : Archivable {
    int32_t id = 0;
    float weight = 0.0f;

    void Read(Archive& archive) override
    {
        archive.ReadInt(u"id", id);
        archive.ReadFloat(u"weight", weight);
    }
    void Write(Archive& archive) override
    {
        archive.WriteInt(u"id", id);
        archive.WriteFloat(u"weight", weight);
    }
};

TEST(FixedLoopVector, FullRingDropsItsOldest)
{
    FixedLoopVector<int32_t, 3> ring;
    std::vector<bool> dropped;
    // The first three values fill the ring; the fourth pushes out 1, and PushBack reports that
    // loss by returning true.
    for (int32_t value : {1, 2, 3, 4})
        dropped.push_back(ring.PushBack(value));
    EXPECT_EQ(dropped, (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(Items(ring), (std::vector<int32_t>{2, 3, 4}));
    EXPECT_EQ(ring.Back(), 4);
    // Valid logical indices are 0 to 2, so 3 and -1 both give the zero value instead of reaching a
    // slot.
    EXPECT_EQ(ring.AtOrZero(3), 0);
    EXPECT_EQ(ring.AtOrZero(-1), 0);
    EXPECT_EQ(ring.AtOrZero(0), 2);
}

TEST(FixedLoopVector, WritesOldestFirstAndReadsBackIntoTheSameSlots)
{
    FixedLoopVector<int32_t, 3> ring;
    for (int32_t value : {1, 2, 3, 4, 5})
        ring.PushBack(value);
    // Five pushes into a capacity of three drop two items, and each drop moves the begin on by
    // one, from 0 to 2.
    ASSERT_EQ(ring.BeginIndex(), 2);

    RecordingArchive archive;
    ring.Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"beginIndex 2", "currentSize 3", "maxSize 3", "value 3",
                                                         "value 4", "value 5"}));

    FixedLoopVector<int32_t, 3> read;
    // The ring is not empty before loading, which shows that Read replaces the contents and does
    // not append to them.
    read.PushBack(99);
    read.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(read.BeginIndex(), 2);
    EXPECT_EQ(Items(read), (std::vector<int32_t>{3, 4, 5}));
}

TEST(FixedLoopVector, EmptyRingWritesNoValues)
{
    FixedLoopVector<float, 100> ring;
    RecordingArchive archive;
    ring.Write(archive);
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"beginIndex 0", "currentSize 0", "maxSize 100"}));
}

TEST(FixedLoopVector, RecordsAreNestedBlocks)
{
    FixedLoopVector<Sample, 2> ring;
    Sample sample;
    sample.id = 7;
    sample.weight = 0.5f;
    ring.PushBack(sample);
    RecordingArchive archive;
    ring.Write(archive);
    // A record opens a block under the same label that plain values use, so its own fields stay
    // inside the braces.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{"beginIndex 0", "currentSize 1", "maxSize 2", "value {",
                                                         "id 7", "weight 0.5", "}"}));
    FixedLoopVector<Sample, 2> read;
    read.Read(archive);
    ASSERT_EQ(read.Count(), 1);
    EXPECT_EQ(read.At(0).id, 7);
    EXPECT_EQ(read.At(0).weight, 0.5f);
}

// A ring as another build or a damaged file might have stored it, followed
// by one more field that must still be read in step.
RecordingArchive StoredRing(int32_t beginIndex, int32_t currentSize, int32_t maxSize, std::vector<int32_t> values)
{
    RecordingArchive archive;
    archive.WriteInt(u"beginIndex", beginIndex);
    archive.WriteInt(u"currentSize", currentSize);
    archive.WriteInt(u"maxSize", maxSize);
    for (int32_t value : values)
        archive.WriteInt(u"value", value);
    // If Read takes too many or too few values, this field is no longer the next one and the
    // caller's check fails.
    archive.WriteInt(u"after", 77);
    return archive;
}

TEST(FixedLoopVector, StoredSizesAreCheckedBeforeUse)
{
    // Each case gives the three stored numbers, the values that follow them, the items the ring
    // must end up with, and the report expected, or null when loading must stay silent.
    struct Case {
        const char* name;
        int32_t beginIndex, currentSize, maxSize;
        std::vector<int32_t> stored;
        std::vector<int32_t> expected;
        const char* report;
    };
    // A different stored maxSize is accepted quietly, since the ring keeps its own capacity. In
    // the last case all five values are consumed but only the newest three, 30, 40 and 50, fit.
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
        ReportCapture capture;
        FixedLoopVector<int32_t, 3> ring;
        ring.Read(archive);
        EXPECT_EQ(Items(ring), c.expected);
        EXPECT_GE(ring.BeginIndex(), 0);
        // Index 3 is accepted although the capacity is 3, in line with the range that the report
        // text names.
        EXPECT_LE(ring.BeginIndex(), 3);
        if (c.report)
            EXPECT_TRUE(capture.Contains(c.report)) << capture.Text();
        else
            EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
        int32_t after = 0;
        EXPECT_TRUE(archive.ReadInt(u"after", after));
        EXPECT_EQ(after, 77);
    }
}

TEST(FixedLoopVector, HugeStoredSizeReadsOnlyWhatIsThere)
{
    ReportCapture capture;
    {
        // Two values are stored for a claimed two billion. Reading has to end at the first missing
        // value; otherwise the loop would run on for the whole claimed size.
        RecordingArchive archive = StoredRing(0, 2000000000, 3, {1, 2});
        FixedLoopVector<int32_t, 3> ring;
        ring.Read(archive);
        EXPECT_EQ(ring.Count(), 3); // the third slot was taken, its value missing
        int32_t after = 0;
        EXPECT_TRUE(archive.ReadInt(u"after", after));
        EXPECT_FALSE(archive.HasError());
    }
    {
        // This archive ends before maxSize, so here the missing data does show up as an archive
        // error.
        RecordingArchive archive;
        archive.WriteInt(u"beginIndex", 0);
        archive.WriteInt(u"currentSize", 2000000000);
        FixedLoopVector<int32_t, 3> ring;
        ring.Read(archive);
        EXPECT_TRUE(archive.HasError());
    }
}

} // namespace
} // namespace Tarv
