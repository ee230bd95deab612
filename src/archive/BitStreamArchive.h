#pragma once
// The archive of commands and network messages: values packed bit by bit
// into a growable byte buffer, without labels, header or checksum. Within a
// byte bits fill from the least significant upward, and a value of n bits is
// stored from its own least significant bit, so `WriteBits` with 4 bits
// costs 4 bits. Widths: bool 1; int, unsigned int and float 32; double 64
// (low half first); a string is an 8-bit length and then each UTF-16 code
// unit in 32 bits; the compound values are their ints or floats in order.
//
// A sender rewinds, writes a message and sends the first SentLength() bytes;
// the buffer is kept between messages and only grows, exactly to the bytes
// needed. A receiver builds a stream over a copy of the bytes it received.
//
// Received bytes are outside data: a read that would pass the end of the
// buffer fails, leaves its value as it was and marks the stream in error,
// after which every read fails, so a short or damaged message is dropped
// whole and nothing is read outside the buffer. A string longer than 255
// code units cannot be carried: the write is refused with a report, an
// empty string keeps the message readable, and the stream is marked in
// error so the sender can drop it.

#include "archive/Archive.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarv {

class BitStreamArchive : public Archive {
public:
    static constexpr int32_t kMaxStringLength = 255;

    // An empty stream, for writing.
    BitStreamArchive() = default;
    // A stream over a copy of `byteCount` received bytes, for reading.
    BitStreamArchive(int32_t byteCount, const void* source);
    BitStreamArchive(const BitStreamArchive&) = delete;
    BitStreamArchive& operator=(const BitStreamArchive&) = delete;
    ~BitStreamArchive() override = default;

    bool ReadBits(std::u16string_view label, int32_t& value, int32_t bitCount) override;
    bool ReadColor(std::u16string_view label, Color& value) override;
    bool ReadRect(std::u16string_view label, IntRect& value) override;
    bool ReadSize(std::u16string_view label, IntSize& value) override;
    bool ReadPoint(std::u16string_view label, Point& value) override;
    bool ReadVector4(std::u16string_view label, Vector4& value) override;
    bool ReadMatrix4(std::u16string_view label, Matrix4& value) override;
    bool ReadMatrix3(std::u16string_view label, Matrix3& value) override;
    bool ReadVector3(std::u16string_view label, Vector3& value) override;
    bool ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity) override;
    bool ReadBool(std::u16string_view label, bool& value) override;
    bool ReadDouble(std::u16string_view label, double& value) override;
    bool ReadFloat(std::u16string_view label, float& value) override;
    bool ReadUInt(std::u16string_view label, uint32_t& value) override;
    bool ReadInt(std::u16string_view label, int32_t& value) override;
    bool ReadInline(std::u16string_view label, SingleLineArchivable& value) override;
    bool ReadObject(std::u16string_view label, Archivable& value) override;

    void WriteBits(std::u16string_view label, const int32_t& value, int32_t bitCount) override;
    void WriteColor(std::u16string_view label, const Color& value) override;
    void WriteRect(std::u16string_view label, const IntRect& value) override;
    void WriteSize(std::u16string_view label, const IntSize& value) override;
    void WritePoint(std::u16string_view label, const Point& value) override;
    void WriteVector4(std::u16string_view label, const Vector4& value) override;
    void WriteMatrix4(std::u16string_view label, const Matrix4& value) override;
    void WriteMatrix3(std::u16string_view label, const Matrix3& value) override;
    void WriteVector3(std::u16string_view label, const Vector3& value) override;
    void WriteString(std::u16string_view label, const char16_t* text, int32_t capacity) override;
    void WriteBool(std::u16string_view label, const bool& value) override;
    void WriteDouble(std::u16string_view label, const double& value) override;
    void WriteFloat(std::u16string_view label, const float& value) override;
    void WriteUInt(std::u16string_view label, const uint32_t& value) override;
    void WriteInt(std::u16string_view label, const int32_t& value) override;
    void WriteInline(std::u16string_view label, SingleLineArchivable& value) override;
    void WriteObject(std::u16string_view label, Archivable& value) override;

    // 64 bits as two 32-bit halves, low half first.
    virtual bool ReadInt64(std::u16string_view label, uint64_t& value);
    virtual void WriteInt64(std::u16string_view label, const uint64_t& value);

    const unsigned char* Buffer() const { return buffer_.get(); }
    int32_t Capacity() const { return capacity_; }
    int32_t BytePosition() const { return bytePosition_; }
    int32_t BitPosition() const { return bitPosition_; }
    // The bytes that hold what was written: a byte begun counts whole.
    int32_t SentLength() const { return bytePosition_ + (bitPosition_ != 0 ? 1 : 0); }
    // Starts the next message at the front of the kept buffer.
    void Rewind();

private:
    int64_t BitsUsed() const { return int64_t{bytePosition_} * 8 + bitPosition_; }
    // Reads `count` bits (0 to 32) into the low bits of `bits`; false, with
    // `bits` untouched, when the stream cannot supply them.
    bool Take(uint32_t& bits, int32_t count);
    // Takes a value of 32 bits (int, float) or its components in order.
    template <class T>
    bool TakeWord(T& value);
    template <class T>
    bool TakeWords(T& value);
    bool CanRead(int64_t bitCount);

    void Put(uint32_t bits, int32_t count);
    template <class T>
    void PutWord(const T& value);
    template <class T>
    void PutWords(const T& value);
    void MakeRoom(int64_t bitCount);

    std::unique_ptr<unsigned char[]> buffer_;
    int32_t capacity_ = 0;
    int32_t bytePosition_ = 0;
    int32_t bitPosition_ = 0;
};

} // namespace Tarv
