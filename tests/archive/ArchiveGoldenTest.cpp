/*
 * Pins the exact bytes that archives write and checks that reading those bytes gives the values
 * back. A filled sample is written to a scratch file through the TestKit helpers, the file's bytes
 * are compared with a literal, and the file is then read into a second object. One Read and Write
 * pair per sample serves text and binary alike; the flags given to the helpers choose the form.
 * Comparing with literals catches a format change even when reader and writer still agree with one
 * another.
 */
#include "archive/ArchiveTesting.h"
#include "foundation/text/FixedString.h"
#include "support/ArchiveSamples.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::Encoding;

struct SmallSample final : Archivable {
    int32_t count = 0;
    // The 16 is repeated as the capacity in Read and Write, so the three must change together.
    FixedString<16> name;
    bool flag = false;
    float radius = 0.0f;
    IntRect area;
    TestKit::SampleChild child;

    // Read asks for the values in the order Write stores them. The binary form carries no labels,
    // as kSmallBinary shows, so a swapped pair would take one another's bytes there.
    void Read(Archive& archive) override
    {
        archive.ReadInt(u"count", count);
        archive.ReadString(u"name", name.text, 16);
        archive.ReadBool(u"flag", flag);
        archive.ReadFloat(u"radius", radius);
        archive.ReadRect(u"area", area);
        archive.ReadObject(u"Child", child);
    }
    void Write(Archive& archive) override
    {
        archive.WriteInt(u"count", count);
        archive.WriteString(u"name", name.c_str(), 16);
        archive.WriteBool(u"flag", flag);
        archive.WriteFloat(u"radius", radius);
        archive.WriteRect(u"area", area);
        archive.WriteObject(u"Child", child);
    }

    // These values are repeated in ExpectSmallSample, kSmallText and kSmallBinary and must change
    // with them. Both floats are exact in binary and in six decimals, so they survive plain text
    // and can be compared with EXPECT_EQ.
    static SmallSample Filled()
    {
        SmallSample s;
        s.count = 5;
        s.name = u"Hi";
        s.flag = true;
        s.radius = 100.0f;
        s.area = IntRect{10, 20, 110, 70};
        s.child.value = 1;
        s.child.weight = 0.5f;
        return s;
    }
};

void ExpectSmallSample(const SmallSample& s)
{
    EXPECT_EQ(s.count, 5);
    EXPECT_EQ(s.name, u"Hi");
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.radius, 100.0f);
    EXPECT_EQ(s.area.left, 10);
    EXPECT_EQ(s.area.top, 20);
    EXPECT_EQ(s.area.right, 110);
    EXPECT_EQ(s.area.bottom, 70);
    EXPECT_EQ(s.child.value, 1);
    EXPECT_EQ(s.child.weight, 0.5f);
}

// Text stores the rectangle's size, width 110 - 10 = 100 and height 70 - 20 = 50, where the binary
// form stores right and bottom, 110 and 70.
const std::string kSmallText = "\xEF\xBB\xBF" // byte-order mark
                               "TXT\r\n"
                               "Small\r\n"
                               "\tcount 5\r\n"
                               "\tname \"Hi\"\r\n"
                               "\tflag TRUE\r\n"
                               "\tradius 100.000000\r\n"
                               "\tarea [ 10 , 20 , 100 , 50 ]\r\n" // x, y, width, height
                               "\tChild\r\n"
                               "\t\tvalue 1\r\n"
                               "\t\tweight 0.500000\r\n";

// The explicit lengths keep the zero bytes; built from the bare literal, a piece would end at its
// first zero.
const std::string kSmallBinary = std::string("BIN\n", 4) +
                                 std::string("\x05\x00\x00\x00", 4) +                  // count
                                 std::string("\x02\x00\x00\x00" "H\x00i\x00", 8) +     // name: count, code units
                                 std::string("\x01", 1) +                              // flag
                                 std::string("\x00\x00\xc8\x42", 4) +                  // radius 100.0f
                                 std::string("\x0a\x00\x00\x00\x14\x00\x00\x00", 8) +  // area left, top
                                 std::string("\x6e\x00\x00\x00\x46\x00\x00\x00", 8) +  // area right, bottom
                                 std::string("\x01\x00\x00\x00", 4) +                  // Child value
                                 std::string("\x00\x00\x00\x3f", 4);                   // Child weight 0.5f

TEST(ArchiveGolden, SmallObjectInBothEncodings)
{
    const struct {
        Encoding encoding;
        const std::string& bytes;
    } cases[] = {{{false, false}, kSmallText}, {{true, false}, kSmallBinary}};
    for (const auto& c : cases) {
        SCOPED_TRACE(TestKit::EncodingName(c.encoding));
        TestKit::ScratchFolder folder;
        SmallSample written = SmallSample::Filled();
        // ASSERT stops the test here on failure, since the comparisons below need the file.
        ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("small"), written, c.encoding, u"Small"));
        EXPECT_EQ(TestKit::ReadFileBytes(folder.File("small")), c.bytes);

        SmallSample read;
        // No encoding is passed, so the reader has to tell text from binary by the file itself.
        const TestKit::ReadOutcome outcome = TestKit::ReadArchiveFile(folder.WideFile("small"), read, false, u"Small");
        EXPECT_TRUE(outcome.found);
        EXPECT_TRUE(outcome.atEnd);
        ExpectSmallSample(read);
    }
}

// The exact-float forms: two decimals for the eye, the bit pattern for the
// value; matrices as a label line and one row line each, a tab deeper.
TEST(ArchiveGolden, ExactFloatText)
{
    struct Exact final : Archivable {
        float x = 0.123f;
        double d = 0.5;
        Vector3 v{1.0f, -2.5f, 0.123f};
        Matrix3 m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        void Read(Archive& archive) override
        {
            archive.ReadFloat(u"x", x);
            archive.ReadDouble(u"d", d);
            archive.ReadVector3(u"v", v);
            archive.ReadMatrix3(u"m", m);
        }
        void Write(Archive& archive) override
        {
            archive.WriteFloat(u"x", x);
            archive.WriteDouble(u"d", d);
            archive.WriteVector3(u"v", v);
            archive.WriteMatrix3(u"m", m);
        }
    };
    TestKit::ScratchFolder folder;
    Exact written;
    ASSERT_TRUE(TestKit::WriteArchiveFile(folder.WideFile("exact"), written, Encoding{false, true}, u"Exact"));
    // The bit patterns print as signed integers: -2.5f is 0xC0200000, whose top bit is set, which
    // gives -1071644672. For x the decimals round to 0.12, while 1039918957 (0x3DFBE76D) keeps the
    // full value.
    EXPECT_EQ(TestKit::ReadFileBytes(folder.File("exact")),
              "\xEF\xBB\xBFTXT\r\n"
              "Exact\r\n"
              "\tx 0.12 Bits=1039918957\r\n"
              "\td 0.50 Bits=4602678819172646912\r\n"
              "\tv [ 1.00 -2.50 0.12 ] Bits=[ 1065353216 , -1071644672 , 1039918957 ]\r\n"
              "\tm\r\n"
              "\t\t [ 1.00 0.00 0.00 ] Bits=[ 1065353216 , 0 , 0 ]\r\n"
              "\t\t [ 0.00 1.00 0.00 ] Bits=[ 0 , 1065353216 , 0 ]\r\n"
              "\t\t [ 0.00 0.00 1.00 ] Bits=[ 0 , 0 , 1065353216 ]\r\n");

    Exact exact;
    // A new Exact already holds 0.123f in both members, so they are cleared to prove that the
    // values checked below came from the file.
    exact.x = exact.v.z = 0.0f;
    TestKit::ReadArchiveFile(folder.WideFile("exact"), exact, true, u"Exact");
    EXPECT_EQ(exact.x, 0.123f);
    EXPECT_EQ(exact.v.z, 0.123f);
    // Read without exact floats, the same line gives the two decimals.
    Exact plain;
    // Here x starts at its default 0.123f, so 0.12f can only have come from the decimals in the
    // file.
    TestKit::ReadArchiveFile(folder.WideFile("exact"), plain, false, u"Exact");
    EXPECT_EQ(plain.x, 0.12f);
    EXPECT_EQ(plain.v.y, -2.5f);
    EXPECT_EQ(plain.m.m[2][2], 1.0f);
}

} // namespace
} // namespace Tarv
