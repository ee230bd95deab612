// Angles stored in degrees and held in radians: the factors, the file form,
// and conversions that give back the file's degrees to the bit.

#include "archive/AngleInDegrees.h"
#include "archive/ArchiveFields.h"
#include "archive/ArchiveTesting.h"
#include "foundation/math/FloatMath.h"
#include "support/RecordingArchive.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Tarv {
namespace {

using TestKit::Encoding;

// A record with the angle as its one field, so a test can take it through a whole read and write.
// The single ArchiveFields serves both directions; Read and Write come from the ArchivedRecord
// base.
struct Angled final : ArchivedRecord<Angled> {
    AngleInDegrees angle;

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"angle", angle);
    }
};

TEST(AngleInDegrees, ConvertsWithTheSinglePrecisionPi)
{
    // Exact equality pins the factor to pi rounded to a float (3.14159274...) before the division
    // by 180. Pi in double precision would give 0.0174532925..., which differs from the eighth
    // significant digit on.
    EXPECT_EQ(kRadiansPerDegree, 0.017453293005625408);
    EXPECT_EQ(kDegreesPerRadian, 57.29577791868205);
    EXPECT_EQ(AngleInDegrees::DegreesToRadians(30.0f), 0.5235988f);
    EXPECT_EQ(AngleInDegrees::RadiansToDegrees(0.5235988f), 30.0f);
    // The two conversions do not undo each other for every value.
    EXPECT_EQ(AngleInDegrees::RadiansToDegrees(AngleInDegrees::DegreesToRadians(64.0f)), 63.999996f);
}

TEST(AngleInDegrees, ReadsDegreesIntoRadiansAndWritesTheDegreesAsRead)
{
    for (const float degrees : {30.0f, 45.0f, 90.0f, 64.0f, -256.0f, 116.0f, 0.5f, 359.99f, -0.0f}) {
        SCOPED_TRACE(degrees);
        TestKit::RecordingArchive archive;
        archive.WriteFloat(u"angle", degrees);
        Angled read;
        read.Read(archive);
        EXPECT_EQ(read.angle.radians, AngleInDegrees::DegreesToRadians(degrees));

        TestKit::RecordingArchive written;
        read.Write(written);
        ASSERT_EQ(written.Entries().size(), 1u);
        // The expected double is the float widened, which is exact, so no tolerance is needed. For
        // 64 this fails if the degrees are recomputed from the radians, since that yields
        // 63.999996.
        EXPECT_EQ(written.Entries()[0].numbers, std::vector<double>{degrees});
    }
}

TEST(AngleInDegrees, ARadianValueSetInMemoryIsConverted)
{
    TestKit::RecordingArchive archive;
    archive.WriteFloat(u"angle", 64.0f);
    Angled angled;
    angled.Read(archive);
    // Assigning radians directly makes the 64 degrees read earlier stale: the next write must give
    // 90, converted from the new value.
    angled.angle.radians = 1.5707964f;
    TestKit::RecordingArchive written;
    angled.Write(written);
    EXPECT_EQ(written.Entries()[0].numbers, std::vector<double>{90.0f});

    // Set back to the value read from the file, it is the file's value again.
    angled.angle.radians = AngleInDegrees::DegreesToRadians(64.0f);
    // Starting from an empty archive keeps entry 0 the latest write. Getting 64 here also shows
    // that writing 90 in between did not discard the degrees read from the file.
    written = {};
    angled.Write(written);
    EXPECT_EQ(written.Entries()[0].numbers, std::vector<double>{64.0f});

    // The radians equal those above, but this record never read a file, so there are no degrees to
    // give back and the plain conversion shows.
    Angled fresh;
    fresh.angle.radians = AngleInDegrees::DegreesToRadians(64.0f);
    written = {};
    fresh.Write(written);
    EXPECT_EQ(written.Entries()[0].numbers, std::vector<double>{63.999996f});
}

TEST(AngleInDegrees, AMissingLabelKeepsTheAngle)
{
    TestKit::RecordingArchive archive;
    archive.WriteFloat(u"other", 10.0f);
    // The constructor takes radians, not degrees, as the last check confirms.
    AngleInDegrees angle(0.25f);
    EXPECT_FALSE(angle.Read(archive, u"angle"));
    EXPECT_EQ(angle.radians, 0.25f);
}

// Whole degrees over two turns either way and a few fractions: text ->
// binary -> text gives the same bytes, binary -> binary the same bytes.
TEST(AngleInDegrees, FilesConvertBackToTheirBytes)
{
    std::vector<float> values = {0.1f, 12.345f, -0.75f, 1.0e-3f, 116.0f};
    // Steps of 8 give 181 values, 64 and -256 among them; 116 is no multiple of 8, so it is listed
    // above.
    for (int32_t degrees = -720; degrees <= 720; degrees += 8)
        values.push_back(static_cast<float>(degrees));
    TestKit::ScratchFolder folder;
    const Encoding text{false, false};
    const Encoding binary{true, false};
    for (const float degrees : values) {
        SCOPED_TRACE(degrees);
        TestKit::RecordingArchive source;
        source.WriteFloat(u"angle", degrees);
        Angled first;
        first.Read(source);
        // The file names are reused for each value, so every write is asserted before its file is
        // read or compared.
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("a.txt"), first, text));

        // Each stage reads into a new record, so the degrees can reach the next file only through
        // the one before it.
        Angled fromText;
        ASSERT_TRUE(TestKit::ReadArchiveFile(folder.WideFile("a.txt"), fromText).closed);
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("a.bin"), fromText, binary));
        Angled fromBinary;
        ASSERT_TRUE(TestKit::ReadArchiveFile(folder.WideFile("a.bin"), fromBinary).closed);
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("b.txt"), fromBinary, text));
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("b.bin"), fromBinary, binary));
        // Text floats carry their bits beside the decimals, so even a drift too small for the
        // printed digits changes the bytes.
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("b.txt")), TestKit::ReadFileBytes(folder.File("a.txt")));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("b.bin")), TestKit::ReadFileBytes(folder.File("a.bin")));
    }
}

} // namespace
} // namespace Tarv
