#include "archive/ArchiveTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

class SkipReading : public TestKit::ArchiveReading {};

// The block's lines go, however deep; the line after it is read next.
TEST_F(SkipReading, TextPassesOverTheLinesNestedDeeperThanTheLabel)
{
    FileArchive& archive = OpenBytes("TXT\r\n"
                                     "\tBefore 1\r\n"
                                     "\tUnknown\r\n"
                                     "\t\tField 2\r\n"
                                     "\t\tInner\r\n"
                                     "\t\t\tDeeper 3\r\n"
                                     "\t\tMatrix\r\n"
                                     "\t\t\t [ 1.000000 0.000000 ]\r\n"
                                     "\tAfter 4\r\n",
                                     false);
    TestKit::ReportCapture capture;
    int32_t before = 0;
    int32_t after = 0;
    EXPECT_TRUE(archive.ReadInt(u"Before", before));
    EXPECT_TRUE(archive.SkipObject(u"Unknown"));
    EXPECT_TRUE(archive.ReadInt(u"After", after));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 4);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_FALSE(archive.HasError());
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_EQ(archive.Checksum(), 5); // skipped values count for nothing
}

// Indentation is tabs and spaces only: a line led by other white space is
// not nested, so the block ends before it.
TEST_F(SkipReading, TextIndentationIsTabsAndSpaces)
{
    FileArchive& archive = OpenBytes("TXT\r\nUnknown\r\n \tField 2\r\n\xC2\xA0" "After 4\r\n", false);
    TestKit::ReportCapture capture;
    int32_t after = 0;
    EXPECT_TRUE(archive.SkipObject(u"Unknown"));
    EXPECT_TRUE(archive.ReadInt(u"After", after));
    EXPECT_EQ(after, 4);
    EXPECT_TRUE(archive.AtEnd());
}

TEST_F(SkipReading, TextBlockAtTheEndOfTheFile)
{
    FileArchive& archive = OpenBytes("TXT\r\nUnknown\r\n\tField 2\r\n\t\tDeeper 3", false);
    TestKit::ReportCapture capture;
    EXPECT_TRUE(archive.SkipObject(u"Unknown"));
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_FALSE(archive.HasError());
}

// A missing label is reported like any other and skips nothing.
TEST_F(SkipReading, TextMissingLabelSkipsNothing)
{
    FileArchive& archive = OpenBytes("TXT\r\nOther\r\n\tField 2\r\n", false);
    TestKit::ReportCapture capture;
    EXPECT_TRUE(archive.SkipObject(u"Unknown"));
    EXPECT_TRUE(capture.Contains("Text FileArchive missing Label.\n\nFile: " + Path() + "\nLabel: Unknown\n"));
    EXPECT_FALSE(archive.HasError());
    EXPECT_TRUE(archive.SkipObject(u"Other"));
    EXPECT_TRUE(archive.AtEnd());
}

// Nothing in the binary encoding tells where a block ends.
TEST_F(SkipReading, BinaryCannotSkipAndFails)
{
    FileArchive& archive = OpenBytes(std::string("BIN\n\x01\x00\x00\x00", 8), false);
    EXPECT_FALSE(archive.SkipObject(u"Unknown"));
    EXPECT_TRUE(archive.HasError());
}

// Values of unknown shape, flat or nested, are passed over up to the first
// line with a label asked for, whatever its depth; nothing is reported.
TEST_F(SkipReading, TextPassesOverValuesToTheNextLabelAskedFor)
{
    FileArchive& archive = OpenBytes("TXT\r\n"
                                     "\tName \"Lost\"\r\n"
                                     "\tField 2\r\n"
                                     "\tInner\r\n"
                                     "\t\tNext 3\r\n"
                                     "\tName \"Found\"\r\n",
                                     false);
    TestKit::ReportCapture capture;
    char16_t name[16] = {};
    EXPECT_TRUE(archive.ReadString(u"Name", name, 16));
    EXPECT_TRUE(archive.SkipToLabel({u"Name", u"Next"}));
    int32_t next = 0;
    EXPECT_TRUE(archive.ReadInt(u"Next", next));
    EXPECT_EQ(next, 3);
    EXPECT_TRUE(archive.SkipToLabel({u"Name"}));
    EXPECT_TRUE(archive.ReadString(u"Name", name, 16));
    EXPECT_EQ(std::u16string_view(name), u"Found");
    EXPECT_TRUE(capture.Messages().empty());
    EXPECT_FALSE(archive.ReadCleanly()); // the values passed are lost
    EXPECT_FALSE(archive.HasError());
    // None follows: the end of the file.
    EXPECT_FALSE(archive.SkipToLabel({u"Name"}));
    EXPECT_TRUE(archive.AtEnd());
}

TEST_F(SkipReading, BinaryCannotSkipToALabelAndFails)
{
    FileArchive& archive = OpenBytes(std::string("BIN\n\x01\x00\x00\x00", 8), false);
    EXPECT_FALSE(archive.SkipToLabel({u"Name"}));
    EXPECT_TRUE(archive.HasError());
}

} // namespace
} // namespace Tarv
