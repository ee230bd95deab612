/*
 * Checks how BitStreamArchive packs values into bits, how many bits they take, and what happens
 * when a message is damaged or a value does not fit. Most tests write into one stream, take the
 * begun bytes with SentBytes and hand them to a second stream made by Received. The message holds
 * no labels or types, so the reader must ask for the same values, in the same order and with the
 * same widths, as the writer. A failed read marks the stream, and later reads then fail too; a
 * writer's error lasts until Rewind.
 */
#include "archive/BitStreamArchive.h"
#include "support/ArchiveSamples.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

// The copy ends at SentLength, not Capacity, because a buffer kept over a Rewind can be longer
// than the current message.
std::vector<unsigned char> SentBytes(const BitStreamArchive& stream)
{
    return {stream.Buffer(), stream.Buffer() + stream.SentLength()};
}

// A stream over the bytes a peer sent.
BitStreamArchive Received(const std::vector<unsigned char>& bytes)
{
    // Callers pass temporary vectors; that works because the stream copies the bytes, as
    // ReceivedBytesAreCopied checks.
    return BitStreamArchive(static_cast<int32_t>(bytes.size()), bytes.data());
}

TEST(BitStreamArchive, PacksBitsFromTheLeastSignificantUpward)
{
    BitStreamArchive stream;
    stream.WriteBool(u"", true);
    stream.WriteBool(u"", false);
    stream.WriteBool(u"", true);
    stream.WriteBits(u"", 9, 4);
    // Bits 0-2 are 1, 0, 1; bits 3-6 hold 9 (1001).
    EXPECT_EQ(SentBytes(stream), std::vector<unsigned char>{0x4D});
    // The position is the next free bit within the current byte. Seven bits fit in one byte, with
    // value 5 + 9 * 8 = 77, or 0x4D.
    EXPECT_EQ(stream.BitPosition(), 7);
    EXPECT_EQ(stream.Capacity(), 1);
}

TEST(BitStreamArchive, ValuesSpanBytesAndReadBack)
{
    // The three bits 101 fill the bottom of the first byte and five ones of the -1 complete it to
    // 0xFD. Of the 27 ones left, 24 make three 0xFF bytes and the last three make 0x07.
    BitStreamArchive stream;
    stream.WriteBits(u"", 5, 3);
    stream.WriteInt(u"", -1);
    // 3 + 32 bits: five bytes, the last one begun.
    EXPECT_EQ(SentBytes(stream), (std::vector<unsigned char>{0xFD, 0xFF, 0xFF, 0xFF, 0x07}));

    BitStreamArchive reader = Received(SentBytes(stream));
    // Starting from -1 sets all 32 bits, so any bit that ReadBits failed to clear would show.
    int32_t bits = -1;
    int32_t value = 0;
    EXPECT_TRUE(reader.ReadBits(u"", bits, 3));
    EXPECT_TRUE(reader.ReadInt(u"", value));
    EXPECT_EQ(bits, 5); // the other 29 bits are cleared
    EXPECT_EQ(value, -1);
    EXPECT_FALSE(reader.HasError());
}

TEST(BitStreamArchive, WidthsOfEachValueType)
{
    // The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        const char* name;
        void (*write)(BitStreamArchive&);
        int32_t bits;
    } cases[] = {
        {"bool", [](BitStreamArchive& s) { s.WriteBool(u"", true); }, 1},
        {"int", [](BitStreamArchive& s) { s.WriteInt(u"", 1); }, 32},
        {"uint", [](BitStreamArchive& s) { s.WriteUInt(u"", 1u); }, 32},
        {"float", [](BitStreamArchive& s) { s.WriteFloat(u"", 1.0f); }, 32},
        {"double", [](BitStreamArchive& s) { s.WriteDouble(u"", 1.0); }, 64},
        {"empty string", [](BitStreamArchive& s) { s.WriteString(u"", u"", 8); }, 8},
        {"string of 3", [](BitStreamArchive& s) { s.WriteString(u"", u"abc", 8); }, 8 + 3 * 32},
        {"colour", [](BitStreamArchive& s) { s.WriteColor(u"", Color{}); }, 128},
        {"vector4", [](BitStreamArchive& s) { s.WriteVector4(u"", Vector4{}); }, 128},
        {"vector3", [](BitStreamArchive& s) { s.WriteVector3(u"", Vector3{}); }, 96},
        {"size", [](BitStreamArchive& s) { s.WriteSize(u"", IntSize{}); }, 64},
        {"point", [](BitStreamArchive& s) { s.WritePoint(u"", Point{}); }, 64},
        {"rect", [](BitStreamArchive& s) { s.WriteRect(u"", IntRect{}); }, 128},
        {"matrix3", [](BitStreamArchive& s) { s.WriteMatrix3(u"", Matrix3{}); }, 288},
        {"matrix4", [](BitStreamArchive& s) { s.WriteMatrix4(u"", Matrix4{}); }, 512},
        {"bits 17", [](BitStreamArchive& s) { s.WriteBits(u"", 1, 17); }, 17},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BitStreamArchive stream;
        c.write(stream);
        // A new stream starts at bit 0, so its position after one write is that value's width. For
        // 17 bits it stands at byte 2, bit 1: 2 * 8 + 1 = 17.
        EXPECT_EQ(stream.BytePosition() * 8 + stream.BitPosition(), c.bits);
    }
}

TEST(BitStreamArchive, GoldenBytes)
{
    // The string takes 8 + 2 * 32 = 72 bits, exactly nine bytes, so the values after it start on
    // byte boundaries and can be listed as whole bytes.
    BitStreamArchive stream;
    stream.WriteString(u"", u"A\u20AC", 8);                // length 2, then 32 bits per code unit
    stream.WriteDouble(u"", 1.0);                          // low half first
    stream.WriteRect(u"", IntRect{1, 2, 3, -1});           // left, top, right, bottom
    stream.WriteColor(u"", Color{1.0f, 0.0f, 0.0f, 0.5f}); // red, green, blue, alpha
    const std::vector<unsigned char> expected = {
        0x02, 0x41, 0x00, 0x00, 0x00, 0xAC, 0x20, 0x00, 0x00,                                           // "A€"
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F,                                                 // 1.0
        0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, // rect
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3F, // colour
    };
    EXPECT_EQ(SentBytes(stream), expected);
}

TEST(BitStreamArchive, SentLengthCountsABegunByte)
{
    BitStreamArchive stream;
    // Sixteen bits end exactly on a byte boundary, so no third byte is counted until the next
    // three bits begin one.
    stream.WriteBits(u"", 0, 16);
    EXPECT_EQ(stream.SentLength(), 2);
    stream.WriteBits(u"", 0, 3);
    EXPECT_EQ(stream.SentLength(), 3);
}

TEST(BitStreamArchive, TheBufferIsKeptAndGrowsExactlyToWhatIsNeeded)
{
    BitStreamArchive stream;
    // Nine ones leave 0xFF and 0x01 in the buffer, so a bit that the zeros written after Rewind
    // failed to overwrite would show.
    stream.WriteBits(u"", 0x1FF, 9);
    EXPECT_EQ(stream.Capacity(), 2);
    const unsigned char* buffer = stream.Buffer();

    // The next message reuses the buffer and overwrites every bit it needs.
    stream.Rewind();
    stream.WriteBits(u"", 0, 9);
    EXPECT_EQ(stream.Buffer(), buffer);
    EXPECT_EQ(stream.Capacity(), 2);
    EXPECT_EQ(SentBytes(stream), (std::vector<unsigned char>{0x00, 0x00}));

    // 9 + 32 = 41 bits need six bytes, and the capacity becomes just that, with no spare room. The
    // earlier buffer pointer is not used after this growth.
    stream.WriteInt(u"", 0);
    EXPECT_EQ(stream.Capacity(), 6); // 41 bits
}

TEST(BitStreamArchive, EveryValueRoundTripsExactly)
{
    for (const bool exactOnly : {false, true}) {
        SCOPED_TRACE(exactOnly);
        TestKit::EveryValueSample written = TestKit::EveryValueSample::Filled(exactOnly);
        BitStreamArchive stream;
        written.Write(stream);
        ASSERT_FALSE(stream.HasError());

        BitStreamArchive reader = Received(SentBytes(stream));
        TestKit::EveryValueSample read;
        read.Read(reader);
        EXPECT_FALSE(reader.HasError());
        EXPECT_TRUE(read == written);
        // Equal end positions show that the reader took as many bits as the writer stored, which
        // equal values alone would not prove.
        EXPECT_EQ(reader.BytePosition(), stream.BytePosition());
        EXPECT_EQ(reader.BitPosition(), stream.BitPosition());
    }
}

TEST(BitStreamArchive, AMessageCutShortFailsWithoutReadingPastIt)
{
    TestKit::EveryValueSample written = TestKit::EveryValueSample::Filled(false);
    BitStreamArchive stream;
    written.Write(stream);
    const std::vector<unsigned char> whole = SentBytes(stream);
    // Every shorter message: the read must notice, whatever field it ends in.
    for (size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        // Made anew for each length, so the single expected report belongs to this cut alone; the
        // reads that fail after the first add none.
        TestKit::ReportCapture capture;
        BitStreamArchive reader = Received({whole.begin(), whole.begin() + static_cast<ptrdiff_t>(length)});
        TestKit::EveryValueSample read;
        read.Read(reader);
        EXPECT_TRUE(reader.HasError());
        EXPECT_EQ(capture.Messages().size(), 1u) << capture.Text();
        EXPECT_TRUE(capture.Contains("Bit stream message ended early"));
    }
}

TEST(BitStreamArchive, AFailedReadKeepsItsValueAndEveryLaterReadFails)
{
    const std::vector<unsigned char> bytes = {0xFF, 0xFF};
    BitStreamArchive reader = Received(bytes);
    TestKit::ReportCapture capture;
    int32_t value = 7;
    EXPECT_FALSE(reader.ReadInt(u"", value));
    EXPECT_EQ(value, 7);
    EXPECT_EQ(capture.Text(), "Bit stream message ended early: 32 bits asked at bit 0 of 16.\n");

    // The bits that are there are not handed out after the failure.
    bool flag = false;
    // Both bytes are all ones, so a read that still took bits from the buffer would turn flag
    // true.
    EXPECT_FALSE(reader.ReadBool(u"", flag));
    EXPECT_FALSE(flag);
    Color color{0.25f, 0.25f, 0.25f, 0.25f};
    EXPECT_FALSE(reader.ReadColor(u"", color));
    EXPECT_EQ(color.red, 0.25f);
    EXPECT_EQ(capture.Messages().size(), 1u);
}

TEST(BitStreamArchive, StringsStayInsideTheirBuffers)
{
    BitStreamArchive stream;
    stream.WriteString(u"", u"hello", 8);
    stream.WriteInt(u"", 99);

    {
        // Exactly enough room: five characters and the terminator.
        BitStreamArchive reader = Received(SentBytes(stream));
        // The buffer starts without a terminator, so the comparison below holds only if ReadString
        // writes one after the five characters.
        char16_t buffer[6] = {u'x', u'x', u'x', u'x', u'x', u'x'};
        EXPECT_TRUE(reader.ReadString(u"", buffer, 6));
        EXPECT_EQ(std::u16string(buffer), u"hello");
    }
    {
        BitStreamArchive reader = Received(SentBytes(stream));
        TestKit::ReportCapture capture;
        // Five characters and a terminator need six units, one more than there is. The z units
        // behind the zero reveal a partial copy, which is why all five units are compared.
        char16_t buffer[5] = {u'a', 0, u'z', u'z', u'z'};
        EXPECT_FALSE(reader.ReadString(u"name", buffer, 5));
        EXPECT_EQ(std::u16string(buffer, 5), std::u16string(u"a\0zzz", 5));
        // Unlike the binary file archive, which skips such a string and reads on, this stream is
        // marked failed.
        EXPECT_TRUE(reader.HasError());
        EXPECT_EQ(capture.Text(), "Bit stream string too long for its buffer.\n\nLabel: name\nLength:5\nCapacity:5\n");
    }
    {
        BitStreamArchive reader = Received(SentBytes(stream));
        // With no room at all even the terminator does not fit, so the read is refused.
        EXPECT_FALSE(reader.ReadString(u"", nullptr, 0));
    }
}

// Each code unit travels in 32 bits though char16_t holds 16. A non-zero upper half is dropped and
// does not make the read fail.
TEST(BitStreamArchive, ReadingKeepsTheLowSixteenBitsOfEachCodeUnit)
{
    // Length 1, then the code unit 0xABCD0041 of which only 0x0041 counts.
    const std::vector<unsigned char> bytes = {0x01, 0x41, 0x00, 0xCD, 0xAB};
    BitStreamArchive reader = Received(bytes);
    char16_t buffer[4] = {};
    EXPECT_TRUE(reader.ReadString(u"", buffer, 4));
    EXPECT_EQ(std::u16string(buffer), u"A");
}

TEST(BitStreamArchive, AStringTooLongToCarryIsRefusedAndTheMessageStaysReadable)
{
    // 255 is the largest length that the 8-bit length field can hold; 256 would need a ninth bit.
    // The capacity of 300 is above both, so it is not what refuses the longer string.
    const std::u16string longest(255, u'x');
    const std::u16string tooLong(256, u'y');
    BitStreamArchive stream;
    stream.WriteString(u"", longest.c_str(), 300);
    EXPECT_FALSE(stream.HasError());

    TestKit::ReportCapture capture;
    stream.WriteString(u"chat", tooLong.c_str(), 300);
    // Writing goes on after the refusal. The refused string reads back as an empty one, which
    // keeps the reader in step to find 42 behind it.
    stream.WriteInt(u"", 42);
    EXPECT_TRUE(stream.HasError());
    EXPECT_EQ(capture.Text(), "Bit stream string longer than 255 characters refused.\n\nLabel: chat\nLength:256\n");

    BitStreamArchive reader = Received(SentBytes(stream));
    char16_t buffer[300] = {};
    EXPECT_TRUE(reader.ReadString(u"", buffer, 300));
    EXPECT_EQ(std::u16string(buffer), longest);
    EXPECT_TRUE(reader.ReadString(u"", buffer, 300));
    EXPECT_EQ(std::u16string(buffer), u"");
    int32_t value = 0;
    EXPECT_TRUE(reader.ReadInt(u"", value));
    EXPECT_EQ(value, 42);

    // The next message starts clean.
    stream.Rewind();
    EXPECT_FALSE(stream.HasError());
}

TEST(BitStreamArchive, BitCountsOutsideOneToThirtyTwoAreClamped)
{
    BitStreamArchive stream;
    // A count of 40 is cut to 32 and -3 writes nothing, so 32 bits are stored in total.
    stream.WriteBits(u"", -1, 40);
    stream.WriteBits(u"", -1, -3);
    EXPECT_EQ(stream.BytePosition() * 8 + stream.BitPosition(), 32);
    BitStreamArchive reader = Received(SentBytes(stream));
    int32_t value = 0;
    // 99 is cut to 32 as well; taken as it stands, it would ask for more bits than the message
    // has.
    EXPECT_TRUE(reader.ReadBits(u"", value, 99));
    EXPECT_EQ(value, -1);
}

TEST(BitStreamArchive, ReceivedBytesAreCopied)
{
    std::vector<unsigned char> bytes = {0x01};
    BitStreamArchive reader = Received(bytes);
    // Changing the source after construction shows whether the stream still refers to it: a shared
    // buffer would now read false.
    bytes[0] = 0x00;
    bool flag = false;
    EXPECT_TRUE(reader.ReadBool(u"", flag));
    EXPECT_TRUE(flag);

    // A null pointer is accepted with length 0; the stream then holds no bytes, so even a one-bit
    // read fails.
    BitStreamArchive empty(0, nullptr);
    EXPECT_EQ(empty.Capacity(), 0);
    EXPECT_FALSE(empty.ReadBool(u"", flag));
}

} // namespace
} // namespace Tarv
