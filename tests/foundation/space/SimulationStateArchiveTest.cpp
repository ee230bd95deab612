// The random stream and the galaxy records through the real file archives:
// every encoding gives back an equal object, and the text form carries the
// labels and layout that data files and saved games hold.

#include "archive/ArchiveTesting.h"
#include "foundation/RandomStream.h"
#include "foundation/math/Sphere.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "support/MathPrinters.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::Encoding;

// Every record of this family in one block, so one file checks them all.
struct SimulationState final : Archivable {
    // The members are plain values, so one SimulationState owns all its records and two of them
    // share nothing; the round trip can compare a filled object with a fresh one.
    RandomStream stream;
    GalaxyPosition position;
    GalaxyPositionOffset offset;
    GalaxyOrientation orientation;
    GalaxyBasis basis;
    Sphere sphere;

    void Read(Archive& archive) override
    {
        // The labels and their order must match Write below. Changing one side alone would make
        // the file written by this struct unreadable to it.
        archive.ReadObject(u"Stream", stream);
        archive.ReadObject(u"Position", position);
        archive.ReadObject(u"Offset", offset);
        archive.ReadObject(u"Orientation", orientation);
        archive.ReadObject(u"Basis", basis);
        archive.ReadObject(u"Sphere", sphere);
    }
    void Write(Archive& archive) override
    {
        archive.WriteObject(u"Stream", stream);
        archive.WriteObject(u"Position", position);
        archive.WriteObject(u"Offset", offset);
        archive.WriteObject(u"Orientation", orientation);
        archive.WriteObject(u"Basis", basis);
        archive.WriteObject(u"Sphere", sphere);
    }

    // Builds a state that a freshly constructed object would not match, so a record skipped on
    // reading shows up as a difference. The fractions, such as 0.125 and 99999.5, are exact in
    // binary and need at most three decimals, so even text with six decimals returns them
    // unchanged.
    static SimulationState Filled()
    {
        SimulationState s;
        s.stream.Seed(20240917);
        // Drawing seven numbers moves the stream past its seeded state. A reader that merely
        // seeded the stream again would then fail the comparison.
        for (int32_t i = 0; i < 7; ++i)
            s.stream.NextFloat();
        s.position = GalaxyPosition(-3, 12, 0, {99999.5f, 0.25f, 512.0f});
        s.offset = GalaxyPositionOffset(0, {1.5f, -2.0f, 0.125f});
        s.orientation = GalaxyOrientation::ConstructFromDirection(0, {1.0f, 0.0f, 0.0f});
        // The basis borrows the matrix built on the line before, so orientation has to be set
        // first.
        s.basis = GalaxyBasis(s.orientation.orientation, GalaxyPosition(1, 2, 3, {4.0f, 5.0f, 6.0f}));
        s.sphere = Sphere({7.0f, 8.0f, 9.0f}, 10.5f);
        return s;
    }
};

// The parameter is the file encoding, so the single test body below runs once for each value
// listed in the instantiation.
class SimulationStateEncoding : public testing::TestWithParam<Encoding> {};

TEST_P(SimulationStateEncoding, RoundTripsAndTheStreamResumes)
{
    TestKit::ScratchFolder folder;
    SimulationState written = SimulationState::Filled();
    // Stops the test if the file could not be written, since the reads below would then say
    // nothing about the encoding.
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("state"), written, GetParam()));

    SimulationState read;
    // The reader is told through exactFloats which float form to expect, and it must get the same
    // setting the writer used.
    const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(folder.WideFile("state"), read, GetParam().exactFloats);
    EXPECT_TRUE(outcome.found);
    EXPECT_TRUE(outcome.atEnd);
    EXPECT_TRUE(outcome.closed);
    // The states are compared before any number is drawn, because NextFloat advances both streams.
    EXPECT_EQ(read.stream, written.stream);
    // Both streams must go on in step after loading. ASSERT ends the loop at the first difference,
    // as later draws would only repeat the failure.
    for (int32_t i = 0; i < 50; ++i)
        ASSERT_EQ(read.stream.NextFloat(), written.stream.NextFloat());
    EXPECT_EQ(read.position, written.position);
    // Space 0 differs from the orientation default of 1, so the orientation check further down
    // cannot pass on an unread value.
    EXPECT_EQ(read.offset.space, 0);
    EXPECT_EQ(read.offset.offset, written.offset.offset);
    EXPECT_EQ(read.orientation.space, 0);
    EXPECT_EQ(read.orientation.orientation, written.orientation.orientation);
    EXPECT_EQ(read.basis.position, written.basis.position);
    EXPECT_EQ(read.basis.orientation, written.basis.orientation);
    EXPECT_EQ(read.sphere.position, written.sphere.position);
    EXPECT_EQ(read.sphere.radius, 10.5f);
}

// Covers all four combinations of the two flags, and names each run by its encoding so that a
// failure tells which file form broke.
INSTANTIATE_TEST_SUITE_P(Archives, SimulationStateEncoding,
                         testing::Values(Encoding{false, false}, Encoding{false, true}, Encoding{true, false},
                                         Encoding{true, true}),
                         [](const testing::TestParamInfo<Encoding>& info) { return TestKit::EncodingName(info.param); });

TEST(SimulationStateText, DefaultBasisLayout)
{
    TestKit::ScratchFolder folder;
    GalaxyBasis basis;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("basis"), basis, Encoding{false, false}, u"Basis"));
    // The whole file is compared byte for byte: a UTF-8 byte order mark, the TXT line, then CRLF
    // line ends with one tab for each level of nesting. A vector stays on the line of its label,
    // while a matrix puts each row on a line of its own, one level deeper. Floats carry six
    // decimals.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("basis")), "\xEF\xBB\xBFTXT\r\n"
                                                              "Basis\r\n"
                                                              "\tPos\r\n"
                                                              "\t\tSectorIndexX 0\r\n"
                                                              "\t\tSectorIndexY 0\r\n"
                                                              "\t\tSectorIndexZ 0\r\n"
                                                              "\t\tSectorPosition [ 0.000000 0.000000 0.000000 ]\r\n"
                                                              "\tRot\r\n"
                                                              "\t\t [ 1.000000 0.000000 0.000000 ]\r\n"
                                                              "\t\t [ 0.000000 1.000000 0.000000 ]\r\n"
                                                              "\t\t [ 0.000000 0.000000 1.000000 ]\r\n");
}

TEST(SimulationStateText, RandomStreamLabels)
{
    TestKit::ScratchFolder folder;
    RandomStream stream(1);
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("stream"), stream, Encoding{false, false}, u"Random"));
    const std::string text = TestKit::ReadFileBytes(folder.File("stream"));
    // The compared prefix is exactly 64 bytes: 3 for the mark, 5 for TXT, 8 for the name, then 17,
    // 15 and 16 for the three entries. The stored Seed is not the 1 passed in, since seeding has
    // already advanced it.
    EXPECT_EQ(text.substr(0, 64), "\xEF\xBB\xBFTXT\r\nRandom\r\n\tSeed 784558821\r\n\tIY 784558821\r\n\tIV0 784558821\r\n");
    // The values behind the prefix are not pinned, only that the table runs on to IV31. The
    // leading line break and the trailing space keep the search from matching part of another
    // label.
    EXPECT_NE(text.find("\r\n\tIV31 "), std::string::npos);
}

// Data written by hand without the space line: the space becomes -1 and
// the offset is not applied.
TEST(SimulationStateText, MissingSpaceLines)
{
    // Both files are complete except for the space line, so what the reads report about space
    // comes from its absence alone. The reads name no block and still find the data under Sample.
    TestKit::ScratchFolder folder;
    TestKit::WriteFileBytes(folder.File("offset"), "\xEF\xBB\xBFTXT\r\n"
                                                    "Sample\r\n"
                                                    "\tOffset [ 1.000000 2.000000 3.000000 ]\r\n");
    TestKit::WriteFileBytes(folder.File("orientation"), "\xEF\xBB\xBFTXT\r\n"
                                                         "Sample\r\n"
                                                         "\torientation\r\n"
                                                         "\t\t [ 0.000000 0.000000 -1.000000 ]\r\n"
                                                         "\t\t [ 0.000000 1.000000 0.000000 ]\r\n"
                                                         "\t\t [ 1.000000 0.000000 0.000000 ]\r\n");
    TestKit::ReportCapture reports;
    GalaxyPositionOffset offset;
    EXPECT_TRUE(TestKit::ReadArchiveFile(folder.WideFile("offset"), offset).found);
    EXPECT_EQ(offset.space, -1);
    EXPECT_EQ(offset.offset, (Vector3{1.0f, 2.0f, 3.0f}));
    // With an identity matrix either valid space would return (1, 2, 3), so a zero vector can come
    // only from the missing space.
    EXPECT_EQ(offset.ToWorld(IdentityMatrix3()), Vector3());

    GalaxyOrientation orientation;
    EXPECT_TRUE(TestKit::ReadArchiveFile(folder.WideFile("orientation"), orientation).found);
    EXPECT_EQ(orientation.space, -1);
    // The first bracketed line becomes row 0. The matrix is not the identity, so an identity left
    // in place would fail here.
    EXPECT_EQ(orientation.orientation.Row(0), (Vector3{0.0f, 0.0f, -1.0f}));
}

} // namespace
} // namespace Tarv
