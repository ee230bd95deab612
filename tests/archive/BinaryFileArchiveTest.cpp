#include "archive/ArchiveTesting.h"
#include "archive/BinaryFileArchive.h"
#include "foundation/CheckSum.h"
#include "support/ArchiveSamples.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (const int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// A binary archive over the given bytes (after the header).
class BinaryReading : public TestKit::ArchiveReading {
protected:
    FileArchive& Open(const std::string& data) { return OpenBytes("BIN\n" + data, false); }
};

TEST(BinaryWriting, ValueForms)
{
    TestKit::ScratchFolder folder;
    FileArchive* archive = GetFileArchiveSystem().OpenForWrite(folder.WideFile("out.bin"), false, true);
    ASSERT_NE(archive, nullptr);
    archive->WriteString(u"empty", u"", 16);
    archive->WriteString(u"hi", u"Hi", 16);
    archive->WriteBool(u"yes", true);
    archive->WriteBits(u"player", 3, 4);
    archive->WriteRect(u"area", IntRect{10, 20, 110, 70});
    archive->WriteColor(u"tint", Color{1.0f, 0.0f, 0.5f, 2.0f});
    archive->WriteDouble(u"d", 1.0);
    EXPECT_TRUE(GetFileArchiveSystem().Close(archive));
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("out.bin")),
              "BIN\n" + Bytes({0, 0, 0, 0}) +                   // empty string: count 0
                  Bytes({2, 0, 0, 0, 'H', 0, 'i', 0}) +         // count 2, UTF-16LE
                  Bytes({1}) +                                  // bool
                  Bytes({3, 0, 0, 0}) +                         // bits stored as a full int
                  Bytes({10, 0, 0, 0, 20, 0, 0, 0, 110, 0, 0, 0, 70, 0, 0, 0}) + // left, top, right, bottom
                  Bytes({0, 0, 0x80, 0x3f, 0, 0, 0, 0, 0, 0, 0, 0x3f, 0, 0, 0, 0x40}) + // r, g, b, a floats
                  Bytes({0, 0, 0, 0, 0, 0, 0xf0, 0x3f}));       // double 1.0
}

TEST_F(BinaryReading, ValuesAndTheirChecksumTerms)
{
    FileArchive& archive = Open(Bytes({2, 0, 0, 0, 'H', 0, 'i', 0}) + Bytes({2}) + Bytes({0xff, 0xff, 0xff, 0xff}) +
                                Bytes({0, 0, 0x80, 0x3f}) + Bytes({5, 0, 0, 0, 6, 0, 0, 0}));
    char16_t text[8];
    bool flag = false;
    uint32_t u = 0;
    float f = 0;
    Point p;
    EXPECT_TRUE(archive.ReadString(u"s", text, 8));
    EXPECT_TRUE(archive.ReadBool(u"b", flag)); // any non-zero byte is true
    EXPECT_TRUE(archive.ReadUInt(u"u", u));
    EXPECT_TRUE(archive.ReadFloat(u"f", f));
    EXPECT_TRUE(archive.ReadPoint(u"p", p));
    EXPECT_EQ(View(text), u"Hi");
    EXPECT_TRUE(flag);
    EXPECT_EQ(u, 0xFFFFFFFFu);
    EXPECT_EQ(f, 1.0f);
    EXPECT_EQ(p.y, 6);
    EXPECT_EQ(static_cast<uint32_t>(archive.Checksum()),
              (0x48u + 0x69u) + 1u + 0xFFFFFFFFu + static_cast<uint32_t>(FloatCheckSum(1.0f)) + 5u + 6u);
    EXPECT_TRUE(archive.AtEnd());
}

// A file cut anywhere: the cut is reported once, the reads past it keep
// their values and the archive is marked failed; nothing reads past what
// was read.
TEST(BinaryCutFile, EveryCutPointIsReportedAndHarmless)
{
    TestKit::ScratchFolder folder;
    TestKit::EveryValueSample written = TestKit::EveryValueSample::Filled(true);
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("whole"), written, TestKit::Encoding{true, false}));
    const std::string whole = TestKit::ReadFileBytes(folder.File("whole"));
    for (size_t cut = 4; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        TestKit::WriteFileBytes(folder.File("cut"), whole.substr(0, cut));
        TestKit::ReportCapture capture;
        TestKit::EveryValueSample read;
        read.child.weight = -5.0f;
        const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(folder.WideFile("cut"), read);
        EXPECT_FALSE(outcome.found);
        EXPECT_FALSE(outcome.closed);
        EXPECT_EQ(capture.Messages().size(), 1u) << capture.Text();
        EXPECT_TRUE(capture.Contains("Failed to Read File '" + folder.File("cut") + "'. desired read bytes = "));
        EXPECT_EQ(read.child.weight, -5.0f); // the last value is never reached
    }
}

TEST_F(BinaryReading, ShortReadReportCountsItems)
{
    FileArchive& archive = Open(Bytes({4, 0, 0, 0, 'a', 0, 'b', 0, 'c'}));
    TestKit::ReportCapture capture;
    char16_t text[8] = u"old";
    EXPECT_FALSE(archive.ReadString(u"s", text, 8));
    EXPECT_EQ(View(text), u"old");
    EXPECT_EQ(capture.Text(), "Failed to Read File '" + Path() +
                                  "'. desired read bytes = 4, actual read bytes = 2.\n");
    EXPECT_TRUE(archive.HasError());
    int32_t after = 3;
    EXPECT_FALSE(archive.ReadInt(u"after", after));
    EXPECT_EQ(after, 3);
    EXPECT_EQ(archive.Checksum(), 3); // a short read adds the value as it stands
}

// A stored string that does not fit its buffer is skipped whole, so the
// values after it are read as written; the string counts as damage. A
// negative count leaves nothing to read in step.
TEST_F(BinaryReading, StringCountsAreBounded)
{
    FileArchive& archive = Open(Bytes({8, 0, 0, 0}) + std::string(16, 'x') + Bytes({7, 0, 0, 0}) +
                                Bytes({0xff, 0xff, 0xff, 0xff}) + Bytes({9, 0, 0, 0}));
    TestKit::ReportCapture capture;
    char16_t text[8] = u"old";
    int32_t after = 0;
    EXPECT_TRUE(archive.ReadString(u"tooLong", text, 8)); // 8 units and a terminator need 9
    EXPECT_EQ(View(text), u"old");
    EXPECT_TRUE(archive.ReadInt(u"after", after));
    EXPECT_EQ(after, 7);
    EXPECT_TRUE(capture.Contains("Binary FileArchive string too long for its buffer.\n\nFile: " +
                                 Path() + "\nLabel: tooLong\nLength:8\nCapacity:8\n"));
    EXPECT_EQ(archive.Damage().Count(ReadDamage::UnreadableValue), 1);
    EXPECT_FALSE(archive.HasError());
    EXPECT_FALSE(archive.ReadString(u"negative", text, 8));
    EXPECT_EQ(View(text), u"old");
    EXPECT_TRUE(capture.Contains("Binary FileArchive string count out of range."));
    EXPECT_TRUE(archive.HasError());
}

TEST_F(BinaryReading, AStringCountBeyondTheFileIsAShortRead)
{
    FileArchive& archive = Open(Bytes({0x00, 0x00, 0x00, 0x40, 'a', 0}));
    TestKit::ReportCapture capture;
    char16_t small[4] = u"old";
    EXPECT_FALSE(archive.ReadString(u"huge", small, 4));
    EXPECT_EQ(View(small), u"old");
    EXPECT_TRUE(capture.Contains("'. desired read bytes = 1073741824, actual read bytes = 1.\n"));
    EXPECT_TRUE(archive.AtEnd());
}

} // namespace
} // namespace Tarv
