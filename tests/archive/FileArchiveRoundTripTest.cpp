#include "archive/ArchiveTesting.h"
#include "foundation/CheckSum.h"
#include "support/ArchiveSamples.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::Encoding;
using TestKit::EveryValueSample;

class EveryEncoding : public testing::TestWithParam<Encoding> {};

// One body for every archive: each value type written and read back into
// an equal object, the reader then at the end of the data.
TEST_P(EveryEncoding, EveryValueTypeRoundTrips)
{
    const Encoding encoding = GetParam();
    // Six decimals cannot keep NaN, -0 or 1/3; the exact encodings must.
    const bool exact = encoding.binary || encoding.exactFloats;
    TestKit::ScratchFolder folder;
    const std::u16string path = folder.WideFile("sample");
    EveryValueSample written = EveryValueSample::Filled(exact);
    TestKit::ReportCapture capture;
    ASSERT_TRUE(TestKit::WriteArchiveFile(path, written, encoding));

    EveryValueSample read;
    const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(path, read, encoding.exactFloats);
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(outcome.closed);
    EXPECT_TRUE(outcome.atEnd);
    EXPECT_TRUE(read == written);
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(GetFileArchiveSystem().OpenArchiveCount(), 0);
}

// The same plain values read from the two encodings give equal objects;
// their checksums differ by exactly the string and colour terms, which
// only the binary encoding counts.
TEST_P(EveryEncoding, ChecksumsDifferOnlyByStringsAndColours)
{
    const Encoding encoding = GetParam();
    TestKit::ScratchFolder folder;
    EveryValueSample written = EveryValueSample::Filled(false);
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("a"), written, encoding));
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("b"), written, Encoding{!encoding.binary, encoding.exactFloats}));
    EveryValueSample fromA;
    EveryValueSample fromB;
    const int32_t a = TestKit::ReadArchiveFile(folder.WideFile("a"), fromA, encoding.exactFloats).checksum;
    const int32_t b = TestKit::ReadArchiveFile(folder.WideFile("b"), fromB, encoding.exactFloats).checksum;
    EXPECT_TRUE(fromA == fromB);
    const float colour[4] = {written.color.red, written.color.green, written.color.blue, written.color.alpha};
    uint32_t binaryOnly = static_cast<uint32_t>(StringCodeUnitSum(written.text.c_str())) +
                          static_cast<uint32_t>(StringCodeUnitSum(written.reference.name.c_str()));
    for (const float component : colour)
        binaryOnly += static_cast<uint32_t>(FloatCheckSum(component));
    const int32_t text = encoding.binary ? b : a;
    const int32_t binary = encoding.binary ? a : b;
    EXPECT_EQ(static_cast<uint32_t>(binary) - static_cast<uint32_t>(text), binaryOnly);
}

INSTANTIATE_TEST_SUITE_P(Archives, EveryEncoding,
                         testing::Values(Encoding{false, false}, Encoding{false, true}, Encoding{true, false},
                                         Encoding{true, true}),
                         [](const testing::TestParamInfo<Encoding>& info) { return TestKit::EncodingName(info.param); });

// Text read into objects and written as binary, then back as text, gives
// the same bytes: six-decimal floats survive the trip through a float.
TEST(FileArchives, TextToBinaryToTextKeepsTheBytes)
{
    TestKit::ScratchFolder folder;
    EveryValueSample original = EveryValueSample::Filled(false);
    original.single = 0.1f;
    original.wide = 12345.678901;
    original.vector3 = Vector3{1e-7f, 16777216.0f, -3.3333333f};
    original.child.weight = 123.456789f;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("first.txt"), original, Encoding{false, false}));

    EveryValueSample fromText;
    ASSERT_TRUE(TestKit::ReadArchiveFile(folder.WideFile("first.txt"), fromText).closed);
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("middle.bin"), fromText, Encoding{true, false}));
    EveryValueSample fromBinary;
    ASSERT_TRUE(TestKit::ReadArchiveFile(folder.WideFile("middle.bin"), fromBinary).closed);
    EXPECT_TRUE(fromBinary == fromText);
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("second.txt"), fromBinary, Encoding{false, false}));
    const std::string first = TestKit::ReadFileBytes(folder.File("first.txt"));
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("second.txt")), first);
    EXPECT_NE(first.find("\tsingle 0.100000\r\n"), std::string::npos);
}

} // namespace
} // namespace Tarv
