/*
 * Holds two ways of moving a fixed-layout record through a file archive against each other: a
 * single ReadRecord or WriteRecord call that works from the record's layout, and ReadObject or
 * WriteObject, which take the fields one by one. The second is the reference. ReadRecords and
 * WriteRecords run either way over the same file, and the tests demand equal values, reports,
 * damage, checksums and bytes. The last test looks at the layout itself, which comes from the same
 * field list that Sample is archived by.
 */
#include "archive/RecordLayout.h"
#include "archive/ArchiveTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// A record of every kind a fixed layout holds, and a step after reading.
class Sample final : public FixedLayoutRecord<Sample> {
public:
    // Starting values other than 0 let Bits() show whether a failed read left a field alone or
    // cleared it.
    int32_t count = -3;
    uint32_t flags = 7;
    float weight = 0.25f;
    bool on = true;
    Vector3 at{1.0f, 2.0f, 3.0f};
    Vector4 spin{4.0f, 5.0f, 6.0f, 7.0f};
    Color tint{0.0f, 0.5f, 1.0f, 1.0f};
    // Counts the runs of the step after reading. It is not in the field list, so it never reaches
    // the file.
    int32_t finished = 0;

    // The stored state as bits, NaNs and all.
    std::vector<uint32_t> Bits() const
    {
        // As floats, a NaN would differ from itself and -0 would equal 0; as bits both compare
        // exactly. `finished` is included so that a step left out or run twice shows up as a
        // difference.
        std::vector<uint32_t> bits = {std::bit_cast<uint32_t>(count), flags, std::bit_cast<uint32_t>(weight),
                                      on ? 1u : 0u, static_cast<uint32_t>(finished)};
        for (const float value : {at.x, at.y, at.z, spin.x, spin.y, spin.z, spin.w, tint.red, tint.green, tint.blue,
                                  tint.alpha})
            bits.push_back(std::bit_cast<uint32_t>(value));
        return bits;
    }

private:
    friend ArchivedRecord<Sample>;
    // The order here is the order in the file and in the layout, so moving or adding a field
    // shifts the line numbers, byte offsets and field indices the tests below rely on.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"count", count);
        fields(u"flags", flags);
        fields(u"weight", weight);
        fields(u"on", on);
        fields(u"at", at);
        fields(u"spin", spin);
        fields(u"tint", tint);
        // Decided at compile time, so the step exists only for the kinds of Fields that read.
        if constexpr (Fields::kReading)
            ++finished;
    }
};

// What reading a file of records and an int after them saw.
struct Reading {
    std::vector<std::vector<uint32_t>> records;
    std::vector<bool> found;
    int32_t after = 0;
    int32_t checksum = 0;
    std::string reports;
    // One count for each damage kind, with the kind as the index.
    std::vector<int32_t> damage;
    bool failed = false;
    bool atEnd = false;

    // Compares every member, so one added later takes part in the tests without further work.
    bool operator==(const Reading&) const = default;
};

// Reads `count` records, in one call each or field by field (as an archive
// without a way of its own reads them), then "after".
Reading ReadRecords(const std::u16string& path, int32_t count, bool oneCall, bool exactFloats = false)
{
    Reading reading;
    TestKit::ReportCapture capture;
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForRead(path, exactFloats);
    if (!archive)
        return reading;
    for (int32_t i = 0; i < count; ++i) {
        Sample sample;
        reading.found.push_back(oneCall ? archive->ReadRecord(u"Sample", Sample::Layout(), sample)
                                        : archive->ReadObject(u"Sample", sample));
        reading.records.push_back(sample.Bits());
    }
    archive->ReadInt(u"after", reading.after);
    // Taken while the archive is still open and after the last value, so it covers everything that
    // was read.
    reading.checksum = archive->Checksum();
    const FileReadOutcome read = system.CloseRead(archive);
    for (int32_t kind = 0; kind < ReadDamage::kKindCount; ++kind)
        reading.damage.push_back(read.damage.Count(static_cast<ReadDamage::Kind>(kind)));
    reading.failed = read.failed;
    reading.atEnd = read.atEnd;
    // Taken after CloseRead, so that whatever closing reports is included.
    reading.reports = capture.Text();
    return reading;
}

// Writes the samples inside `depth` nested blocks, followed by "after", and returns the bytes of
// the file. When opening or closing fails it returns a short text instead, so a failure on one
// side only shows up as a difference.
std::string WriteRecords(const std::u16string& path, std::vector<Sample>& samples, TestKit::Encoding encoding,
                         bool oneCall, int32_t depth = 0)
{
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForWrite(path, encoding.exactFloats, encoding.binary);
    if (!archive)
        return "not opened";
    // Nested blocks put the records deeper.
    struct Nest final : public Archivable {
        Nest(std::vector<Sample>* samples, int32_t depth, bool oneCall)
            : samples(samples), depth(depth), oneCall(oneCall)
        {
        }
        std::vector<Sample>* samples;
        int32_t depth;
        bool oneCall;
        void Read(Archive&) override {}
        void Write(Archive& archive) override
        {
            // Each level writes one "Nest" block around the rest: depth 3 gives three blocks, with
            // the records in the innermost.
            if (depth > 0) {
                Nest inner(samples, depth - 1, oneCall);
                archive.WriteObject(u"Nest", inner);
                return;
            }
            for (Sample& sample : *samples) {
                if (oneCall)
                    archive.WriteRecord(u"Sample", Sample::Layout(), sample);
                else
                    archive.WriteObject(u"Sample", sample);
            }
        }
    };
    Nest nest(&samples, depth, oneCall);
    // Called directly and not through WriteObject, so that depth 0 puts the records at the top
    // level with no block around them.
    nest.Write(*archive);
    archive->WriteInt(u"after", 6);
    const bool closed = system.Close(archive);
    // Read only after a successful close, since a failed writer leaves the earlier contents of the
    // path in place.
    return closed ? TestKit::ReadFileBytes(TestKit::Narrow(path)) : "not closed";
}

const std::vector<std::string> kCleanLines = {
    "Sample",
    "\tcount 5",
    "\tflags -1",
    "\tweight 1.500000",
    "\ton TRUE",
    "\tat [ 1.000000 -2.500000 3.000000 ]",
    "\tspin [ 0.100000 0.200000 0.300000 0.400000 ]",
    "\ttint ff8040",
};

std::string TextOf(std::vector<std::string> lines)
{
    // The value after the record shows where a read stopped: a read that took too many or too few
    // lines would miss it.
    lines.push_back("after 6");
    return TestKit::TextArchiveFile(lines);
}

std::vector<std::string> WithLine(std::vector<std::string> lines, size_t index, const std::string& line)
{
    lines[index] = line;
    return lines;
}

// One call reads a record exactly as its fields read one by one do: the
// same values, the same step after reading, checksum, reports, damage and
// what follows, clean or damaged, whatever the lines hold.
TEST(RecordLayout, OneCallReadsTextAsTheFieldsOneByOne)
{
    std::vector<std::string> missing = kCleanLines;
    missing.erase(missing.begin() + 3);
    // The NUL case passes its length, 14, because a std::string made from the bare literal would
    // end at the NUL and lose the " 9" behind it.
    const std::vector<std::pair<const char*, std::string>> files = {
        {"clean", TextOf(kCleanLines)},
        {"a missing label", TextOf(missing)},
        {"an unreadable value", TextOf(WithLine(kCleanLines, 3, "\tweight x"))},
        {"a longer label", TextOf(WithLine(kCleanLines, 3, "\tweightier 1.5"))},
        {"a label without its value's space", TextOf(WithLine(kCleanLines, 1, "\tcount5"))},
        {"spaces, no tabs, and more of them", TextOf(WithLine(kCleanLines, 2, "   flags    12   "))},
        {"other number forms", TextOf(WithLine(kCleanLines, 5, "\tat [ 1e3 +2 -0.0000001 ] extra"))},
        {"an unreadable row", TextOf(WithLine(kCleanLines, 6, "\tspin [ 1.0 2.0 ]"))},
        {"not a bool", TextOf(WithLine(kCleanLines, 4, "\ton MAYBE"))},
        {"not a colour", TextOf(WithLine(kCleanLines, 7, "\ttint zz"))},
        {"a character beyond ASCII", TextOf(WithLine(kCleanLines, 3, "\tweight 2.5\xC2\xA0"))},
        {"bytes that are not UTF-8", TextOf(WithLine(kCleanLines, 3, "\tweight 2.5\xFF"))},
        {"a NUL", TextOf(WithLine(kCleanLines, 3, std::string("\tweight 2.5\0 9", 14)))},
        {"a line too long", TextOf(WithLine(kCleanLines, 3, "\tweight " + std::string(1100, '7')))},
        {"a blank line", TextOf(WithLine(kCleanLines, 3, "\t\t"))},
        {"line feeds alone", "\xEF\xBB\xBFTXT\nSample\n\tcount 5\n\tflags 1\n\tweight 2.000000\n\ton FALSE\n"
                             "\tat [ 1.0 2.0 3.0 ]\n\tspin [ 1.0 2.0 3.0 4.0 ]\n\ttint 0\nafter 6\n"},
        {"cut inside the record", TestKit::TextArchiveFile({"Sample", "\tcount 5", "\tflags 1"}) + "\tweight 2.5"},
        {"no record", TextOf({"Other"})},
    };
    TestKit::ScratchFolder folder;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TestKit::WriteFileBytes(folder.File("f"), bytes);
        // No expected result is spelled out for a damaged file; whatever the fields one by one
        // give is what the one call has to give.
        const Reading fieldByField = ReadRecords(folder.WideFile("f"), 1, false);
        EXPECT_EQ(ReadRecords(folder.WideFile("f"), 1, true), fieldByField) << fieldByField.reports;
    }
}

// Many records in a row, so that records straddle the ends of the file's
// read buffer, in both encodings and with exact floats; and a binary file
// cut inside a record, or holding a bool byte other than 0 and 1.
TEST(RecordLayout, OneCallReadsLongFilesAndCutOnesAsTheFieldsOneByOne)
{
    // A record takes 57 bytes in binary, so 3000 of them come to 171,000 bytes.
    std::vector<Sample> samples(3000);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Only the first count is negative, -5000; the second is already 2919, and the last,
        // 23,744,081, is well inside the range of int32_t.
        samples[i].count = static_cast<int32_t>(i * 7919) - 5000;
        // Most sevenths need more than six decimals, as 1/7 = 0.142857142..., so they come back
        // whole only with exact floats.
        samples[i].weight = static_cast<float>(i) / 7.0f;
        samples[i].at = {static_cast<float>(i) * 1000.25f, -1.0f / static_cast<float>(i + 1), 0.0f};
        // The index runs through the two lowest channels, up to 0x80ff4bb7 for the last record.
        samples[i].tint = Color::FromARGB(0x80ff4000u + static_cast<uint32_t>(i)); // what text colours carry
    }
    TestKit::ScratchFolder folder;
    for (const TestKit::Encoding encoding : {TestKit::Encoding{false, false}, TestKit::Encoding{false, true},
                                             TestKit::Encoding{true, true}}) {
        SCOPED_TRACE(TestKit::EncodingName(encoding));
        const std::string bytes = WriteRecords(folder.WideFile("f"), samples, encoding, true);
        const auto count = static_cast<int32_t>(samples.size());
        const Reading fieldByField = ReadRecords(folder.WideFile("f"), count, false, encoding.exactFloats);
        EXPECT_TRUE(fieldByField.atEnd);
        EXPECT_EQ(fieldByField.after, 6);
        EXPECT_EQ(fieldByField.reports, "");
        // The condition on exactFloats skips the loop for the six-decimal encoding, where the bits
        // cannot all return.
        for (size_t i = 0; i < samples.size() && encoding.exactFloats; ++i) { // every bit comes back
            Sample expected = samples[i];
            // The record read has run its step once, while the one written still has 0.
            expected.finished = 1;
            ASSERT_EQ(fieldByField.records[i], expected.Bits()) << "record " << i;
        }
        EXPECT_EQ(ReadRecords(folder.WideFile("f"), count, true, encoding.exactFloats), fieldByField);
        if (!encoding.binary)
            continue;
        // Four header bytes, then count, flags and weight at 4 bytes each, which puts the bool at
        // byte 16 of the file.
        std::string odd = bytes.substr(0, 4 + 12);
        odd += '\x02'; // the bool
        // Goes on at byte 17 with the remaining 57 - 13 = 44 bytes, so the file ends exactly where
        // its one record does.
        odd += bytes.substr(4 + 13, Sample::Layout().binarySize - 13);
        // The cut file keeps the first record whole and 30 bytes of the second, which ends it
        // inside `spin`, stored from byte 25 to byte 41 of a record.
        const std::vector<std::pair<const char*, std::string>> damaged = {
            {"cut", bytes.substr(0, 4 + Sample::Layout().binarySize + 30)},
            {"a bool byte of 2", odd},
        };
        for (const auto& [name, file] : damaged) {
            SCOPED_TRACE(name);
            TestKit::WriteFileBytes(folder.File("g"), file);
            // Two records are asked for, so in the cut file the second runs out of data, and in
            // the other there is none at all.
            const Reading alone = ReadRecords(folder.WideFile("g"), 2, false);
            EXPECT_EQ(ReadRecords(folder.WideFile("g"), 2, true), alone);
        }
    }
}

// One call writes the bytes the fields one by one write, in every encoding,
// for every float (NaN, infinities, the largest, the smallest) and at any
// depth, up to where the lines no longer fit.
TEST(RecordLayout, OneCallWritesAsTheFieldsOneByOne)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    std::vector<Sample> samples(6);
    samples[1].weight = std::numeric_limits<float>::quiet_NaN();
    samples[1].at = {kInfinity, -kInfinity, -0.0f};
    samples[2].spin = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                       std::numeric_limits<float>::denorm_min(), 1e-7f};
    samples[2].flags = 0xFFFFFFFFu;
    samples[3].count = std::numeric_limits<int32_t>::min();
    samples[3].on = false;
    // Components outside 0 to 1 go beyond what a text colour can hold, so both ways have to bring
    // them into range alike.
    samples[4].tint = {2.0f, -1.0f, 0.5f, 0.0f};
    TestKit::ScratchFolder folder;
    for (const TestKit::Encoding encoding : {TestKit::Encoding{false, false}, TestKit::Encoding{false, true},
                                             TestKit::Encoding{true, false}}) {
        // In text each level puts one more tab before a line: at depth 1000 the fields start after
        // 1001 tabs, which leaves less room for label and value.
        for (const int32_t depth : {0, 3, 700, 1000}) {
            SCOPED_TRACE(TestKit::EncodingName(encoding) + " depth " + std::to_string(depth));
            TestKit::ReportCapture capture;
            const std::string fieldByField = WriteRecords(folder.WideFile("a"), samples, encoding, false, depth);
            const std::string reportsByField = capture.Text();
            capture.Clear();
            // Written to the same path as the first run, so a report that names the file reads the
            // same in both. The earlier bytes are already held in fieldByField.
            EXPECT_EQ(WriteRecords(folder.WideFile("a"), samples, encoding, true, depth), fieldByField);
            EXPECT_EQ(capture.Text(), reportsByField);
        }
    }
}

// The layout taken from the record's list: each field's place, kind and
// label, its size in the binary encoding, and the step after reading.
TEST(RecordLayout, TheLayoutFollowsTheRecordsList)
{
    const RecordLayout& layout = Sample::Layout();
    ASSERT_EQ(layout.count, 7);
    // Comes to 57: the bool takes a single byte, and the colour is stored as four floats.
    EXPECT_EQ(layout.binarySize, 4u + 4u + 4u + 1u + 12u + 16u + 16u);
    EXPECT_TRUE(layout.narrowLabels);
    EXPECT_FALSE(layout.onlyFloats);
    Sample sample;
    // Offsets are counted from the Archivable part of the record, so the pointer is converted to
    // that base before it is viewed as bytes.
    const auto* base = reinterpret_cast<const char*>(static_cast<const Archivable*>(&sample));
    EXPECT_EQ(layout.fields[4].label, u"at");
    EXPECT_EQ(layout.fields[4].kind, LayoutKind::Vector3);
    EXPECT_EQ(base + layout.fields[4].offset, reinterpret_cast<const char*>(&sample.at));
    EXPECT_EQ(std::string(layout.fields[6].narrow.data()), "tint");
    // Runs the step after reading with no archive at hand, taking `finished` from 0 to 1.
    layout.finishRead(sample);
    EXPECT_EQ(sample.finished, 1);
}

} // namespace
} // namespace Tarv
