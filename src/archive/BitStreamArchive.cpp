/*
 * Moves values into and out of a byte buffer one bit at a time, at a byte index and a bit index
 * that reading and writing share. Typed reads end in Take and typed writes in Put; CanRead checks
 * the bounds before bits are taken, and MakeRoom grows the buffer before bits are put. Labels do
 * not help to find a value, so a reader must ask for the same types and widths in the order they
 * were written. A marked error fails later reads until Rewind, but does not stop writes.
 */
#include "archive/BitStreamArchive.h"

#include "archive/LittleEndian.h"
#include "foundation/ErrorReport.h"
#include "foundation/text/WideString.h"

#include <array>
#include <bit>
#include <cstring>

namespace Tarv {

namespace {

// Keeps a caller's width within one 32-bit word, since Take and Put shift by the bit index and a
// shift of 32 or more is undefined. A width of -3 becomes 0 and moves no bits; 40 becomes 32.
int32_t ClampBitCount(int32_t bitCount)
{
    return bitCount < 0 ? 0 : bitCount > 32 ? 32 : bitCount;
}

} // namespace

// A count of zero or less, or a null source, leaves capacity_ at 0, so a read of one bit or more
// fails in CanRead and does not reach the null buffer.
BitStreamArchive::BitStreamArchive(int32_t byteCount, const void* source)
{
    if (byteCount <= 0 || !source)
        return;
    buffer_ = std::make_unique<unsigned char[]>(static_cast<size_t>(byteCount));
    std::memcpy(buffer_.get(), source, static_cast<size_t>(byteCount));
    capacity_ = byteCount;
}

// Keeps the bytes and capacity_, so the next message reuses the allocation. Clearing the error
// lets the stream carry a new message after a refused string.
void BitStreamArchive::Rewind()
{
    bytePosition_ = 0;
    bitPosition_ = 0;
    ClearError();
}

// --- Reading ---------------------------------------------------------------

bool BitStreamArchive::CanRead(int64_t bitCount)
{
    if (HasError())
        return false;
    // Counts in 64 bits, as a large capacity times 8 passes the int32_t range. A read may end
    // exactly on the last bit: 4 bytes serve one 32-bit read.
    if (BitsUsed() + bitCount <= int64_t{capacity_} * 8)
        return true;
    ReportError(u"Bit stream message ended early: %d bits asked at bit %d of %d.\n", static_cast<int32_t>(bitCount),
                static_cast<int32_t>(BitsUsed()), capacity_ * 8);
    MarkError();
    return false;
}

bool BitStreamArchive::Take(uint32_t& bits, int32_t count)
{
    if (!CanRead(count))
        return false;
    uint32_t value = 0;
    // Bit i of the result comes from the current position, so a value may straddle bytes: 4 bits
    // starting at bit 6 use bits 6 and 7 of one byte, then bits 0 and 1 of the next.
    for (int32_t i = 0; i < count; ++i) {
        if (buffer_[static_cast<size_t>(bytePosition_)] & (1u << bitPosition_))
            value |= 1u << i;
        if (++bitPosition_ > 7) {
            bitPosition_ -= 8;
            ++bytePosition_;
        }
    }
    bits = value;
    return true;
}

template <class T>
bool BitStreamArchive::TakeWord(T& value)
{
    static_assert(sizeof(T) == sizeof(uint32_t));
    uint32_t bits = 0;
    if (!Take(bits, 32))
        return false;
    value = std::bit_cast<T>(bits);
    return true;
}

template <class T>
bool BitStreamArchive::TakeWords(T& value)
{
    // All or nothing, so a short message leaves the whole value as it was.
    WordsOf<T> words{};
    if (!CanRead(int64_t{32} * static_cast<int64_t>(words.size())))
        return false;
    // The room for the whole value was checked above, so these calls cannot fail and their results
    // are not looked at.
    for (uint32_t& word : words)
        Take(word, 32);
    value = std::bit_cast<T>(words);
    return true;
}

bool BitStreamArchive::ReadBits(std::u16string_view, int32_t& value, int32_t bitCount)
{
    uint32_t bits = 0;
    if (!Take(bits, ClampBitCount(bitCount)))
        return false;
    // The bits above the width are zero, with no sign extension: -1 written in 4 bits is read as
    // 15.
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStreamArchive::ReadBool(std::u16string_view, bool& value)
{
    uint32_t bit = 0;
    if (!Take(bit, 1))
        return false;
    value = bit != 0;
    return true;
}

bool BitStreamArchive::ReadInt(std::u16string_view, int32_t& value)
{
    return TakeWord(value);
}

bool BitStreamArchive::ReadUInt(std::u16string_view, uint32_t& value)
{
    return TakeWord(value);
}

bool BitStreamArchive::ReadFloat(std::u16string_view, float& value)
{
    return TakeWord(value);
}

bool BitStreamArchive::ReadInt64(std::u16string_view, uint64_t& value)
{
    std::array<uint32_t, 2> halves{};
    if (!TakeWords(halves))
        return false;
    value = uint64_t{halves[1]} << 32 | halves[0];
    return true;
}

// Goes through the virtual ReadInt64, so an override of that changes how doubles are read too;
// WriteDouble depends on WriteInt64 in the same way.
bool BitStreamArchive::ReadDouble(std::u16string_view label, double& value)
{
    uint64_t bits = 0;
    if (!ReadInt64(label, bits))
        return false;
    value = std::bit_cast<double>(bits);
    return true;
}

bool BitStreamArchive::ReadColor(std::u16string_view, Color& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadRect(std::u16string_view, IntRect& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadSize(std::u16string_view, IntSize& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadPoint(std::u16string_view, Point& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadVector4(std::u16string_view, Vector4& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadMatrix4(std::u16string_view, Matrix4& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadMatrix3(std::u16string_view, Matrix3& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadVector3(std::u16string_view, Vector3& value)
{
    return TakeWords(value);
}

bool BitStreamArchive::ReadString(std::u16string_view label, char16_t* buffer, int32_t capacity)
{
    uint32_t length = 0;
    // The length comes first because the second check needs it. With room for the units checked
    // here, the loop below cannot run short and leave half a string in the buffer.
    if (!Take(length, 8) || !CanRead(int64_t{32} * length))
        return false;
    // The terminator needs a place too: 5 code units call for a capacity of at least 6.
    if (!buffer || capacity <= static_cast<int32_t>(length)) {
        // A peer that sends more than the field holds sent a broken message.
        ReportError(u"Bit stream string too long for its buffer.\n\nLabel: %s\nLength:%d\nCapacity:%d\n", label,
                    static_cast<int32_t>(length), capacity);
        MarkError();
        return false;
    }
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t unit = 0;
        Take(unit, 32);
        buffer[i] = static_cast<char16_t>(unit);
    }
    buffer[length] = 0;
    return true;
}

bool BitStreamArchive::ReadInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Read(label, *this);
    return !HasError();
}

bool BitStreamArchive::ReadObject(std::u16string_view, Archivable& value)
{
    value.Read(*this);
    return !HasError();
}

// --- Writing ---------------------------------------------------------------

void BitStreamArchive::MakeRoom(int64_t bitCount)
{
    const int64_t needed = BitsUsed() + bitCount;
    if (int64_t{capacity_} * 8 >= needed)
        return;
    // Rounds up to whole bytes: 33 bits need (33 + 7) / 8 = 5. The positions are indexes, not
    // pointers, so they stay valid when the buffer is replaced.
    const auto size = static_cast<int32_t>((needed + 7) / 8);
    auto grown = std::make_unique<unsigned char[]>(static_cast<size_t>(size));
    if (capacity_ > 0)
        std::memcpy(grown.get(), buffer_.get(), static_cast<size_t>(capacity_));
    buffer_ = std::move(grown);
    capacity_ = size;
}

void BitStreamArchive::Put(uint32_t bits, int32_t count)
{
    MakeRoom(count);
    for (int32_t i = 0; i < count; ++i) {
        unsigned char& byte = buffer_[static_cast<size_t>(bytePosition_)];
        const auto mask = static_cast<unsigned char>(1u << bitPosition_);
        // Clears as well as sets, since after Rewind the byte may still hold bits of an earlier
        // message.
        byte = static_cast<unsigned char>((bits >> i) & 1u ? byte | mask : byte & ~mask);
        if (++bitPosition_ > 7) {
            bitPosition_ -= 8;
            ++bytePosition_;
        }
    }
}

template <class T>
void BitStreamArchive::PutWord(const T& value)
{
    static_assert(sizeof(T) == sizeof(uint32_t));
    Put(std::bit_cast<uint32_t>(value), 32);
}

template <class T>
void BitStreamArchive::PutWords(const T& value)
{
    for (const uint32_t word : std::bit_cast<WordsOf<T>>(value))
        Put(word, 32);
}

void BitStreamArchive::WriteBits(std::u16string_view, const int32_t& value, int32_t bitCount)
{
    Put(static_cast<uint32_t>(value), ClampBitCount(bitCount));
}

void BitStreamArchive::WriteBool(std::u16string_view, const bool& value)
{
    Put(value ? 1u : 0u, 1);
}

void BitStreamArchive::WriteInt(std::u16string_view, const int32_t& value)
{
    PutWord(value);
}

void BitStreamArchive::WriteUInt(std::u16string_view, const uint32_t& value)
{
    PutWord(value);
}

void BitStreamArchive::WriteFloat(std::u16string_view, const float& value)
{
    PutWord(value);
}

void BitStreamArchive::WriteInt64(std::u16string_view, const uint64_t& value)
{
    Put(static_cast<uint32_t>(value), 32);
    Put(static_cast<uint32_t>(value >> 32), 32);
}

void BitStreamArchive::WriteDouble(std::u16string_view label, const double& value)
{
    WriteInt64(label, std::bit_cast<uint64_t>(value));
}

void BitStreamArchive::WriteColor(std::u16string_view, const Color& value)
{
    PutWords(value);
}

void BitStreamArchive::WriteRect(std::u16string_view, const IntRect& value)
{
    PutWords(value);
}

void BitStreamArchive::WriteSize(std::u16string_view, const IntSize& value)
{
    PutWords(value);
}

void BitStreamArchive::WritePoint(std::u16string_view, const Point& value)
{
    PutWords(value);
}

void BitStreamArchive::WriteVector4(std::u16string_view, const Vector4& value)
{
    PutWords(value);
}

void BitStreamArchive::WriteMatrix4(std::u16string_view, const Matrix4& value)
{
    PutWords(value);
}

void BitStreamArchive::WriteMatrix3(std::u16string_view, const Matrix3& value)
{
    PutWords(value);
}

void BitStreamArchive::WriteVector3(std::u16string_view, const Vector3& value)
{
    PutWords(value);
}

void BitStreamArchive::WriteString(std::u16string_view label, const char16_t* text, int32_t)
{
    std::u16string_view value = View(text);
    // Tested before anything is put, because an 8-bit length would lose its upper bits: 256 would
    // be stored as 0, and the units after it would be read as the next values.
    if (value.size() > kMaxStringLength) {
        ReportError(u"Bit stream string longer than %d characters refused.\n\nLabel: %s\nLength:%d\n", kMaxStringLength,
                    label, static_cast<int32_t>(value.size()));
        MarkError();
        value = {};
    }
    Put(static_cast<uint32_t>(value.size()), 8);
    for (const char16_t unit : value)
        Put(unit, 32);
}

void BitStreamArchive::WriteInline(std::u16string_view label, SingleLineArchivable& value)
{
    value.Write(label, *this);
}

void BitStreamArchive::WriteObject(std::u16string_view, Archivable& value)
{
    // The object's values go straight into this stream with no mark around them, so its Read must
    // take exactly the bits its Write put, or later values are read from the wrong place.
    value.Write(*this);
}

} // namespace Tarv
