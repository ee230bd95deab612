#include "archive/ArchiveTesting.h"
#include "archive/TextFileArchive.h"
#include "foundation/CheckSum.h"
#include "foundation/text/FixedString.h"
#include "support/ArchiveSamples.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tarv {
namespace {

// A text archive over the given lines (after the header line).
class TextReading : public TestKit::ArchiveReading {
protected:
    FileArchive& Open(std::string_view lines, bool exactFloats = false)
    {
        return OpenBytes("TXT\r\n" + std::string(lines), exactFloats);
    }
    TextFileArchive& Text() { return static_cast<TextFileArchive&>(*archive_); }
};

TEST_F(TextReading, MissingLabelKeepsTheLinePending)
{
    FileArchive& archive = Open("Next 3\r\n");
    TestKit::ReportCapture capture;
    int32_t optional = 77;
    EXPECT_FALSE(archive.ReadInt(u"Optional", optional));
    EXPECT_EQ(optional, 77);
    EXPECT_EQ(capture.Text(), "Text FileArchive missing Label.\n\nFile: " + Path() +
                                  "\nLabel: Optional\nLine Number:1\nLine Contents:Next 3\n\n");
    EXPECT_EQ(archive.Checksum(), 0); // a missing label adds nothing
    EXPECT_FALSE(archive.HasError()); // and is no error: fields may be optional

    int32_t next = 0;
    EXPECT_TRUE(archive.ReadInt(u"Next", next));
    EXPECT_EQ(next, 3);
    EXPECT_EQ(Text().LineCounter(), 2); // the re-examined line counts again
    EXPECT_EQ(archive.Checksum(), 3);
    EXPECT_TRUE(archive.AtEnd());
}

TEST_F(TextReading, LabelsMatchWholeWordsWhateverTheIndentation)
{
    FileArchive& archive = Open("  \t counter 5\r\ncount\t6\r\n");
    TestKit::ReportCapture capture;
    int32_t count = 0;
    EXPECT_FALSE(archive.ReadInt(u"count", count)); // "counter" is another label
    EXPECT_TRUE(archive.ReadInt(u"counter", count));
    EXPECT_EQ(count, 5);
    EXPECT_TRUE(archive.ReadInt(u"count", count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(capture.Messages().size(), 1u);
}

TEST_F(TextReading, BoolsLookForTrueThenFalse)
{
    FileArchive& archive = Open("a TRUEISH\r\nb FALSE\r\nc maybe\r\n");
    TestKit::ReportCapture capture;
    bool a = false;
    bool b = true;
    bool c = true;
    EXPECT_TRUE(archive.ReadBool(u"a", a));
    EXPECT_TRUE(archive.ReadBool(u"b", b));
    EXPECT_TRUE(archive.ReadBool(u"c", c)); // there, though unreadable
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c); // unchanged, and its current value counted
    EXPECT_EQ(archive.Checksum(), 2);
    EXPECT_TRUE(capture.Contains("Text FileArchive could not read the value.\n\nFile: "));
    EXPECT_TRUE(capture.Contains("\nLabel: c\nLine Number:3\nLine Contents:c maybe\n"));
    EXPECT_EQ(archive.Damage().Count(ReadDamage::UnreadableValue), 1);
    EXPECT_FALSE(archive.HasError());
}

// A value that cannot be read keeps what it had, and the checksum counts
// that value, as it would have counted the one read. The read answers that
// the value was there, and reading goes on. A rectangle starts from -1 and
// keeps the ints scanned before the failure.
TEST_F(TextReading, UnreadableValuesKeepTheirOldContent)
{
    FileArchive& archive = Open("i abc\r\n"
                                "big 4294967296\r\n"
                                "f x1\r\n"
                                "v [ 1 2 ]\r\n"
                                "r [ 1 , 2 , 3 ]\r\n"
                                "s [ 4 5 ]\r\n"
                                "c zz\r\n"
                                "e 1.5\r\n",
                                true);
    TestKit::ReportCapture capture;
    int32_t i = 7;
    int32_t big = 8;
    float f = 2.0f;
    Vector3 v{1, 1, 1};
    IntRect r{1, 2, 3, 4};
    IntSize s{5, 6};
    Color c{0.5f, 0.5f, 0.5f, 0.5f};
    float e = 3.0f;
    EXPECT_TRUE(archive.ReadInt(u"i", i));
    EXPECT_TRUE(archive.ReadInt(u"big", big));
    EXPECT_TRUE(archive.ReadFloat(u"f", f));
    EXPECT_TRUE(archive.ReadVector3(u"v", v));
    EXPECT_TRUE(archive.ReadRect(u"r", r));
    EXPECT_TRUE(archive.ReadSize(u"s", s));
    EXPECT_TRUE(archive.ReadColor(u"c", c));
    EXPECT_TRUE(archive.ReadFloat(u"e", e)); // exact floats need the bits
    EXPECT_EQ(i, 7);
    EXPECT_EQ(big, 8);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(v.x, 1.0f);
    EXPECT_EQ(v.z, 1.0f);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.right, 1 + 3);
    EXPECT_EQ(r.bottom, 2 - 1);
    EXPECT_EQ(s.width, 5);
    EXPECT_EQ(c.red, 0.5f);
    EXPECT_EQ(e, 3.0f);
    EXPECT_EQ(capture.Messages().size(), 8u);
    const uint32_t expected = 7u + 8u + static_cast<uint32_t>(FloatCheckSum(2.0f)) +
                              3u * static_cast<uint32_t>(FloatCheckSum(1.0f)) + (1u + 2u + 4u + 1u) + (5u + 6u) +
                              static_cast<uint32_t>(FloatCheckSum(3.0f));
    EXPECT_EQ(static_cast<uint32_t>(archive.Checksum()), expected);
    EXPECT_EQ(archive.Damage().Count(ReadDamage::UnreadableValue), 8);
    EXPECT_FALSE(archive.HasError());
    EXPECT_TRUE(archive.AtEnd());
}

TEST_F(TextReading, NumbersInTheirTextForms)
{
    FileArchive& archive = Open("u -1\r\n"
                                "big 4294967295\r\n"
                                "n -2147483648\r\n"
                                "f +1.5e3 trailing\r\n"
                                "h 1e50\r\n"
                                "d -nan\r\n"
                                "p [ 1 , -2 ]\r\n"
                                "c ff102030\r\n");
    uint32_t u = 0;
    int32_t big = 0;
    int32_t n = 0;
    float f = 0;
    float h = 0;
    double d = 0;
    Point p;
    Color c;
    EXPECT_TRUE(archive.ReadUInt(u"u", u));
    EXPECT_TRUE(archive.ReadInt(u"big", big));
    EXPECT_TRUE(archive.ReadInt(u"n", n));
    EXPECT_TRUE(archive.ReadFloat(u"f", f));
    EXPECT_TRUE(archive.ReadFloat(u"h", h));
    EXPECT_TRUE(archive.ReadDouble(u"d", d));
    EXPECT_TRUE(archive.ReadPoint(u"p", p));
    EXPECT_TRUE(archive.ReadColor(u"c", c));
    EXPECT_EQ(u, 0xFFFFFFFFu);
    EXPECT_EQ(big, -1);
    EXPECT_EQ(n, INT32_MIN);
    EXPECT_EQ(f, 1500.0f);
    EXPECT_TRUE(std::isinf(h));
    EXPECT_TRUE(std::isnan(d));
    EXPECT_EQ(p.y, -2);
    EXPECT_EQ(c.ToARGB(), 0xff102030u);
    EXPECT_FALSE(archive.HasError());
}

TEST_F(TextReading, StringsBetweenQuotes)
{
    FileArchive& archive = Open("a \"one two\" tail\r\n"
                                "b \"unclosed\r\n"
                                "c bare\r\n"
                                "d \"\"\r\n");
    TestKit::ReportCapture capture;
    char16_t a[16];
    char16_t b[16];
    char16_t c[16] = u"old";
    char16_t d[16] = u"old";
    EXPECT_TRUE(archive.ReadString(u"a", a, 16));
    EXPECT_EQ(View(a), u"one two");
    EXPECT_TRUE(capture.Messages().empty());
    // Without a closing quote the string runs to the end of the line, its
    // line feed included; the loss is reported.
    EXPECT_TRUE(archive.ReadString(u"b", b, 16));
    EXPECT_EQ(View(b), u"unclosed\n");
    EXPECT_EQ(capture.Text(), "Text FileArchive string has no closing quote; it runs to the end of the line.\n\nFile: " +
                                  Path() + "\nLabel: b\nLine Number:2\nLine Contents:b \"unclosed\n\n");
    capture.Clear();
    EXPECT_TRUE(archive.ReadString(u"c", c, 16));
    EXPECT_EQ(View(c), u"");
    EXPECT_EQ(capture.Text(), "\" not found wrapping data string: bare\n\nFileName: " + Path() +
                                  "\nLine #: 3\nLine Content: c bare\n");
    EXPECT_TRUE(archive.ReadString(u"d", d, 16));
    EXPECT_EQ(View(d), u"");
    EXPECT_EQ(archive.Checksum(), 0); // text strings add nothing
    EXPECT_EQ(archive.Damage().Count(ReadDamage::LossyText), 1);
    EXPECT_EQ(archive.Damage().Count(ReadDamage::UnreadableValue), 1);
    EXPECT_FALSE(archive.HasError());
}

TEST_F(TextReading, AStringLongerThanItsBufferKeepsTheOldOne)
{
    FileArchive& archive = Open("name \"abcdefgh\"\r\nnext 4\r\n");
    TestKit::ReportCapture capture;
    char16_t name[8] = u"old";
    EXPECT_TRUE(archive.ReadString(u"name", name, 8));
    EXPECT_EQ(View(name), u"old");
    EXPECT_TRUE(capture.Contains("Text FileArchive string too long for its buffer."));
    EXPECT_TRUE(capture.Contains("Length:8\nCapacity:8\n"));
    int32_t next = 0;
    EXPECT_TRUE(archive.ReadInt(u"next", next));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(archive.Damage().Count(ReadDamage::UnreadableValue), 1);
    EXPECT_FALSE(archive.HasError());
}

// A line longer than the line buffer is reported and skipped whole, so the
// following lines are read as written.
TEST_F(TextReading, AnOverlongLineIsSkippedWhole)
{
    const std::string longText(3000, 'x');
    FileArchive& archive = Open("name \"" + longText + "\"\r\nnext 4\r\n");
    TestKit::ReportCapture capture;
    char16_t name[4000] = u"old";
    EXPECT_FALSE(archive.ReadString(u"name", name, 4000));
    EXPECT_EQ(View(name), u"old");
    EXPECT_TRUE(capture.Contains("Text FileArchive line too long.\n\nFile: "));
    int32_t next = 0;
    EXPECT_TRUE(archive.ReadInt(u"next", next));
    EXPECT_EQ(next, 4);
    EXPECT_EQ(capture.Messages().size(), 1u);
    EXPECT_EQ(archive.Damage().Count(ReadDamage::UnreadableValue), 1);
    EXPECT_FALSE(archive.HasError());
    EXPECT_TRUE(archive.AtEnd());
}

// What the line reader could not keep of a line: a NUL ends its text (not
// the line), and bytes that are not UTF-8 read as U+FFFD. Each is reported
// once, when its line is first used, and counted; the lines stay in step.
// U+FFFD written in the file is no loss.
TEST_F(TextReading, ALineReadWithALossIsReportedAndTheLinesStayInStep)
{
    constexpr char kLines[] = "x 1\0junk\r\n"
                              "s \"a\xFF\xC0\x80z\"\r\n"
                              "t \"\xEF\xBF\xBD\"\r\n"
                              "y 2\r\n";
    FileArchive& archive = Open(std::string(kLines, sizeof(kLines) - 1));
    TestKit::ReportCapture capture;
    int32_t x = 0;
    int32_t y = 0;
    int32_t missing = 0;
    char16_t s[8];
    char16_t t[8];
    EXPECT_TRUE(archive.ReadInt(u"x", x));
    EXPECT_FALSE(archive.ReadInt(u"missing", missing)); // told with the first lookup, not again
    EXPECT_TRUE(archive.ReadString(u"s", s, 8));
    EXPECT_TRUE(archive.ReadString(u"t", t, 8));
    EXPECT_TRUE(archive.ReadInt(u"y", y));
    EXPECT_EQ(x, 1);
    EXPECT_EQ(View(s), u"a\uFFFD\uFFFDz");
    EXPECT_EQ(View(t), u"\uFFFD");
    EXPECT_EQ(y, 2);
    ASSERT_EQ(capture.Messages().size(), 3u) << capture.Text();
    EXPECT_EQ(TestKit::Narrow(capture.Messages()[0]),
              "Text FileArchive line holds a NUL character; the rest of the line is ignored.\n\nFile: " + Path() +
                  "\nLabel: x\nLine Number:1\nLine Contents:x 1\n");
    EXPECT_TRUE(capture.Contains("Text FileArchive line holds bytes that are not UTF-8; each was read as U+FFFD.\n"
                                 "\nFile: " + Path() + "\nLabel: missing\nLine Number:2\n"));
    EXPECT_EQ(archive.Damage().Count(ReadDamage::LossyText), 2);
    EXPECT_FALSE(archive.HasError());
    EXPECT_TRUE(archive.AtEnd());
}

// Most lines are printable ASCII and are read as they stand; the others
// are decoded, and read alike: white space beyond ASCII indents and
// separates, labels and strings keep every character, a character beyond
// ASCII ends a number, and a report shows the line as it was.
TEST_F(TextReading, LinesBeyondAsciiReadAsAnyOther)
{
    FileArchive& archive = Open("\xC2\xA0\xE3\x80\x80" "count\xC2\xA0" "12\r\n"
                                "name \"Gr\xC3\xB6\xC3\x9F" "e \xF0\x9F\x98\x80\"\r\n"
                                "Gr\xC3\xB6\xC3\x9F" "e 7\r\n"
                                "v [ 1\xC2\xA0" "2\xE2\x80\x83" "3 ]\r\n"
                                "w 5\xC2\xB2\r\n"
                                "\xC2\xA0" "other 1\r\n");
    TestKit::ReportCapture capture;
    int32_t count = 0;
    char16_t name[16];
    int32_t size = 0;
    Vector3 v;
    int32_t w = 0;
    int32_t missing = 0;
    EXPECT_TRUE(archive.ReadInt(u"count", count));
    EXPECT_TRUE(archive.ReadString(u"name", name, 16));
    EXPECT_TRUE(archive.ReadInt(u"Gr\u00F6\u00DFe", size));
    EXPECT_TRUE(archive.ReadVector3(u"v", v));
    EXPECT_TRUE(archive.ReadInt(u"w", w));
    EXPECT_FALSE(archive.ReadInt(u"missing", missing));
    EXPECT_EQ(count, 12);
    EXPECT_EQ(View(name), u"Gr\u00F6\u00DFe \U0001F600");
    EXPECT_EQ(size, 7);
    EXPECT_EQ(v, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(w, 5);
    EXPECT_EQ(capture.Text(), "Text FileArchive missing Label.\n\nFile: " + Path() +
                                  "\nLabel: missing\nLine Number:6\nLine Contents:\xC2\xA0other 1\n\n");
    EXPECT_TRUE(archive.ReadInt(u"other", missing));
    EXPECT_EQ(archive.Damage().Count(ReadDamage::MissingLabel), 1);
    EXPECT_EQ(archive.Damage().Count(ReadDamage::UnreadableValue), 0);
    EXPECT_EQ(archive.Damage().Count(ReadDamage::LossyText), 0);
}

TEST_F(TextReading, ReadingPastTheEndFindsNothing)
{
    FileArchive& archive = Open("last 1");
    TestKit::ReportCapture capture;
    int32_t last = 0;
    EXPECT_TRUE(archive.ReadInt(u"last", last)); // the missing line end is only reported
    EXPECT_EQ(last, 1);
    EXPECT_TRUE(capture.Contains("Missing \\n in "));
    EXPECT_TRUE(archive.Damage().None()); // as many editors save a file, and read whole
    int32_t more = 9;
    EXPECT_FALSE(archive.ReadInt(u"more", more));
    EXPECT_EQ(more, 9);
    EXPECT_TRUE(capture.Contains("\nLabel: more\nLine Number:2\nLine Contents:\n"));
}

TEST_F(TextReading, MatrixRowsFollowTheirLabel)
{
    FileArchive& archive = Open("m\r\n\t [ 1 2 3 ]\r\n\t [ 4 5 6 ]\r\n\t [ 7 8 9 ]\r\nafter 1\r\n");
    Matrix3 m;
    int32_t after = 0;
    EXPECT_TRUE(archive.ReadMatrix3(u"m", m));
    EXPECT_TRUE(archive.ReadInt(u"after", after));
    EXPECT_EQ(m.m[0][0], 1.0f);
    EXPECT_EQ(m.m[1][2], 6.0f);
    EXPECT_EQ(m.m[2][1], 8.0f);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Text().LineCounter(), 5);
}

// Missing and optional fields inside nested blocks: a block whose label is
// absent is not read, and its owner's next field is still found.
TEST_F(TextReading, NestedBlocksAndOptionalFields)
{
    FileArchive& archive = Open("Parent\r\n\tvalue 1\r\nSibling 2\r\n");
    TestKit::ReportCapture capture;
    TestKit::SampleChild parent;
    TestKit::SampleChild absent;
    absent.value = 5;
    int32_t sibling = 0;
    EXPECT_TRUE(archive.ReadObject(u"Parent", parent)); // its "weight" is missing: reported, kept
    EXPECT_FALSE(archive.ReadObject(u"Absent", absent));
    EXPECT_TRUE(archive.ReadInt(u"Sibling", sibling));
    EXPECT_EQ(parent.value, 1);
    EXPECT_EQ(absent.value, 5);
    EXPECT_EQ(sibling, 2);
    EXPECT_EQ(capture.Messages().size(), 2u);
}

class TextWriting : public testing::Test {
protected:
    // Writes through `write` and returns Close's answer.
    template <class Body>
    bool Write(Body write)
    {
        FileArchive* archive = GetFileArchiveSystem().OpenForWrite(folder_.WideFile("out.txt"), false, false);
        EXPECT_NE(archive, nullptr);
        write(static_cast<TextFileArchive&>(*archive));
        return GetFileArchiveSystem().Close(archive);
    }
    std::string Written() const { return TestKit::ReadFileBytes(folder_.File("out.txt")); }

    TestKit::ScratchFolder folder_;
};

TEST_F(TextWriting, DepthGivesTabs)
{
    struct Inner final : Archivable {
        void Read(Archive&) override {}
        void Write(Archive& archive) override { archive.WriteInt(u"count", 5); }
    };
    struct Outer final : Archivable {
        void Read(Archive&) override {}
        void Write(Archive& archive) override
        {
            Inner inner;
            archive.WriteObject(u"Inner", inner);
            archive.WriteBits(u"index", 3, 4);
        }
    };
    ASSERT_TRUE(Write([](TextFileArchive& archive) {
        Outer outer;
        archive.WriteObject(u"Outer", outer);
        archive.WriteUInt(u"mask", 0xFFFFFFFFu);
        archive.WriteColor(u"tint", Color::FromARGB(0x00ff00ffu));
        archive.WriteColor(u"odd", Color{std::nanf(""), 0.0f, 0.0f, 1.0f}); // NaN packs as 0
        archive.WriteSize(u"size", IntSize{640, 480});
        archive.WriteDouble(u"d", -0.0000005);
        EXPECT_EQ(archive.Depth(), 0);
    }));
    EXPECT_EQ(Written(), "\xEF\xBB\xBFTXT\r\n"
                         "Outer\r\n"
                         "\tInner\r\n"
                         "\t\tcount 5\r\n"
                         "\tindex 3\r\n"
                         "mask -1\r\n"
                         "tint ff00ff\r\n"
                         "odd ff000000\r\n"
                         "size [ 640 , 480 ]\r\n"
                         "d -0.000000\r\n");
}

// A string the encoding cannot carry is refused: the write fails visibly
// and no destination appears.
TEST_F(TextWriting, StringsThatWouldBreakTheFileAreRefused)
{
    const std::u16string badStrings[] = {u"say \"hi\"", u"two\nlines", std::u16string(1, char16_t(0xD800)) + u"x"};
    for (const std::u16string& bad : badStrings) {
        TestKit::ReportCapture capture;
        EXPECT_FALSE(Write([&](TextFileArchive& archive) {
            archive.WriteInt(u"before", 1);
            archive.WriteString(u"text", bad.c_str(), 64);
            EXPECT_TRUE(archive.HasError());
        }));
        EXPECT_TRUE(capture.Contains("Text FileArchive cannot write a string holding a double quote"));
        EXPECT_FALSE(TestKit::PathExists(folder_.File("out.txt")));
    }
    EXPECT_TRUE(Write([](TextFileArchive& archive) { archive.WriteString(u"ok", u"tab\there \U0001F680", 64); }));
}

TEST_F(TextWriting, LinesLongerThanAReaderTakesAreRefused)
{
    // name, space, two quotes and the line feed: the longest line a reader
    // takes whole, 1023 characters.
    const std::u16string fits(1023 - 8, u'a');
    EXPECT_TRUE(Write([&](TextFileArchive& archive) { archive.WriteString(u"name", fits.c_str(), 2000); }));
    FileArchive* reader = GetFileArchiveSystem().OpenForRead(folder_.WideFile("out.txt"), false);
    ASSERT_NE(reader, nullptr);
    char16_t name[2000] = {};
    EXPECT_TRUE(reader->ReadString(u"name", name, 2000));
    EXPECT_EQ(View(name), fits);
    EXPECT_TRUE(GetFileArchiveSystem().Close(reader));

    const std::u16string longer = fits + u"a";
    TestKit::ReportCapture capture;
    EXPECT_FALSE(Write([&](TextFileArchive& archive) { archive.WriteString(u"name", longer.c_str(), 2000); }));
    EXPECT_TRUE(capture.Contains("Text FileArchive line too long to write."));
}

} // namespace
} // namespace Tarv
