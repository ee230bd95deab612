/*
 * Checks records that list their fields once, in ArchiveFields, and get their reading, writing,
 * check sum and dump from that list. SummedSample mixes plain fields with marks that change how a
 * field is summed or shown. The tests pass the same filled sample through ComputeCheckSum, through
 * Write and Read on a RecordingArchive, and through DumpCheckSums, so a mark that leaks from one
 * use into another shows up.
 */
#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "foundation/CheckSum.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {

// The order matters to the sums: Small adds 0 and Large adds 1.
#define TARV_SUMMED_KIND_NAMES(X) X(Small) X(Large)
TARV_NAMED_ENUM(SummedKind, TARV_SUMMED_KIND_NAMES)

namespace {

class SummedInner : public ArchivedRecord<SummedInner> {
public:
    int32_t count = 0;
    float weight = 0.0f;

private:
    // ArchiveFields is private, so the base class needs this friendship to call it.
    friend ArchivedRecord<SummedInner>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Gives this record a line of its own in the dump, made of the title and the record's sum.
        fields.DumpTitle(u"Inner:");
        fields(u"count", count);
        fields(u"weight", weight);
    }
};

// One field of each kind, and one of each mark.
class SummedSample : public ArchivedRecord<SummedSample> {
public:
    int32_t number = 0;
    bool flag = false;
    float speed = 0.0f;
    SummedKind kind = SummedKind::Small;
    Vector3 velocity;
    Vector3 offset;
    FixedString<16> name;
    FixedVector<int32_t, 4> list;
    SummedInner inner;
    int32_t unsummed = 0;
    float start = 0.0f;
    int32_t derived = 0;

private:
    friend ArchivedRecord<SummedSample>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        // Asks for a dump line that lists the terms of this record as label and value pairs.
        fields.DumpTerms();
        fields(u"number", number);
        // Changes the label in the dump alone: the archive still stores "flag", while the dump
        // shows F:1.
        fields.DumpedAs(u"F", u"flag", flag);
        fields(u"speed", speed);
        fields(u"kind", kind);
        fields(u"velocity", velocity);
        // Sums the three floats one by one. Without the mark the vector would be summed as one
        // block of three words, as velocity is, which gives another term.
        fields.SummedAs(u"offset", offset, SumEachFloat{});
        fields(u"name", name);
        // The first label is for the count and the second for each item. The items are summed but
        // the count is not.
        fields(u"listCount", u"item", list);
        fields(u"inner", inner);
        fields.NotSummed(u"unsummed", unsummed);
        // The stored value and the summed one differ: the sample saves 9 but adds 10, twice its
        // number.
        fields.SummedAs(u"start", start, [&] { return number * 2; });
        // Adds a term to the sum and the dump without storing anything, so a read leaves derived
        // untouched.
        fields.SumTerm(u"derived", [&] { return derived; });
    }
};

// The values differ from the defaults, so a field that is lost on the way changes a result.
SummedSample MakeSummedSample()
{
    SummedSample sample;
    sample.number = 5;
    sample.flag = true;
    sample.speed = 2.5f;
    sample.kind = SummedKind::Large;
    sample.velocity = {1.0f, 2.0f, 3.0f};
    sample.offset = {4.0f, 5.0f, 6.0f};
    sample.name = FixedString<16>(u"AB");
    sample.list.PushBack(10);
    sample.list.PushBack(20);
    sample.inner.count = 3;
    sample.inner.weight = 0.5f;
    sample.unsummed = 1000;
    sample.start = 9.0f;
    sample.derived = 40;
    return sample;
}

TEST(CheckSumFields, EachFieldAddsTheTermOfItsKindAndTheMarksTheirOwn)
{
    const SummedSample sample = MakeSummedSample();
    const uint32_t inner = 3u + static_cast<uint32_t>(FloatCheckSum(0.5f));
    // The terms are added as unsigned values, so the total wraps on overflow instead of being
    // undefined.
    const uint32_t expected =
        5u + 1u + static_cast<uint32_t>(FloatCheckSum(2.5f)) + 1u // the number, the flag, the speed, Large
        + static_cast<uint32_t>(CheckSumTotal().AddWords(sample.velocity).Value()) // one block of three words
        + static_cast<uint32_t>(FloatCheckSum(4.0f)) + static_cast<uint32_t>(FloatCheckSum(5.0f)) +
        static_cast<uint32_t>(FloatCheckSum(6.0f)) // each float of the offset
        + (u'A' + u'B')                            // the name's code units
        + 10u + 20u                                // the items, not their count
        + inner                                    // the inner record's own sum
        + 10u                                      // the start's term, twice the number
        + 40u;                                     // the derived term; the unsummed adds nothing
    EXPECT_EQ(static_cast<uint32_t>(sample.ComputeCheckSum()), expected);
    EXPECT_EQ(static_cast<uint32_t>(sample.inner.ComputeCheckSum()), inner);
}

TEST(CheckSumFields, MarkedFieldsAreReadAndWrittenAsAnyOther)
{
    SummedSample sample = MakeSummedSample();
    TestKit::RecordingArchive archive;
    sample.Write(archive);
    const std::vector<std::string> lines = archive.Lines();
    // The derived term is no saved value: the start is the last.
    ASSERT_EQ(lines.size(), 16u);
    // The 16 lines are seven single fields, the list's count and two items, four for the inner
    // record (open, count, weight, close), then unsummed and start.
    EXPECT_EQ(lines[1], "flag 1");
    EXPECT_EQ(lines[5], "offset 4 5 6");
    EXPECT_EQ(lines[14], "unsummed 1000");
    EXPECT_EQ(lines[15], "start 9");

    SummedSample read;
    // The read has to start from the first entry again, behind which the write left the archive.
    archive.Rewind();
    read.Read(archive);
    EXPECT_TRUE(archive.ReadCleanly());
    EXPECT_EQ(read.unsummed, 1000);
    EXPECT_EQ(read.start, 9.0f);
    // The sample held 40, but the new record keeps its default because the term was never stored.
    EXPECT_EQ(read.derived, 0);
}

// The record that lists its terms comes first, then the titled record
// inside it.
TEST(CheckSumFields, TheDumpShowsTheRecordsThatAskForALine)
{
    const SummedSample sample = MakeSummedSample();
    SumDump dump;
    sample.DumpCheckSums(dump);
    const auto text = [](int32_t value) { return TestKit::Wide(std::to_string(value)); };
    // The name shows 131, which is 65 + 66, and the list shows 30, which is 10 + 20, under the
    // label of its count. The unsummed field has no term here.
    const std::u16string terms =
        u"number:5 F:1 speed:" + text(FloatCheckSum(2.5f)) + u" kind:1 velocity:" +
        text(CheckSumTotal().AddWords(sample.velocity).Value()) + u" offset:" + text(SumEachFloat{}(sample.offset)) +
        u" name:131 listCount:30 inner:" + text(sample.inner.ComputeCheckSum()) + u" start:10 derived:40";
    EXPECT_EQ(dump.Text(), terms + u"\nInner:" + text(sample.inner.ComputeCheckSum()) + u"\n");
}

} // namespace
} // namespace Tarv
