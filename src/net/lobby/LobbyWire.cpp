/*
 * Writes and reads message fields at given offsets, checking each access against the block's size.
 * The two sides treat a bad offset differently: the writer throws, while the reader returns zero
 * or empty and remembers the failure. A caller can therefore read a whole message and test Failed
 * once at the end.
 */
#include "net/lobby/LobbyWire.h"

#include "archive/LittleEndian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace Tarv {

void WireWriter::Check(int32_t offset, int32_t length) const
{
    // A field beyond its block is a fault of the program's own tables.
    if (offset < 0 || length < 0 || static_cast<int64_t>(offset) + length > Size())
        throw std::logic_error("lobby field outside its block");
}

void WireWriter::PutUInt(int32_t offset, uint32_t value)
{
    Check(offset, 4);
    StoreLittle(bytes_.data() + offset, value);
}

void WireWriter::PutFloat(int32_t offset, float value)
{
    PutUInt(offset, std::bit_cast<uint32_t>(value));
}

void WireWriter::PutByte(int32_t offset, uint8_t value)
{
    Check(offset, 1);
    bytes_[static_cast<size_t>(offset)] = value;
}

// Capacity counts characters including the final zero and must be at least 1. With capacity 4,
// "ABCDE" is stored as "ABC" and a zero in bytes 6 and 7 of the field. Bytes after the zero keep
// what they held.
void WireWriter::PutText(int32_t offset, int32_t capacity, std::u16string_view text)
{
    Check(offset, 2 * capacity);
    const size_t used = std::min(text.size(), static_cast<size_t>(capacity - 1));
    for (size_t i = 0; i < used; ++i) {
        bytes_[offset + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
        bytes_[offset + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
    bytes_[offset + 2 * used] = 0;
    bytes_[offset + 2 * used + 1] = 0;
}

void WireWriter::PutBytes(int32_t offset, std::span<const uint8_t> bytes)
{
    Check(offset, static_cast<int32_t>(bytes.size()));
    // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
        std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
}

// The failure mark is not cleared by later reads that succeed.
bool WireReader::Holds(int32_t offset, int32_t length)
{
    if (offset >= 0 && length >= 0 && static_cast<int64_t>(offset) + length <= Size())
        return true;
    failed_ = true;
    return false;
}

uint32_t WireReader::UInt(int32_t offset)
{
    return Holds(offset, 4) ? LoadLittle<uint32_t>(bytes_.data() + offset) : 0;
}

float WireReader::Float(int32_t offset)
{
    return std::bit_cast<float>(UInt(offset));
}

uint8_t WireReader::Byte(int32_t offset)
{
    return Holds(offset, 1) ? bytes_[static_cast<size_t>(offset)] : 0;
}

std::u16string WireReader::Text(int32_t offset, int32_t capacity)
{
    std::u16string text;
    // The whole field must be present, so a truncated one reads as empty, not as a partial text.
    if (!Holds(offset, 2 * capacity))
        return text;
    for (int32_t i = 0; i < capacity - 1; ++i) {
        const size_t at = static_cast<size_t>(offset) + 2 * static_cast<size_t>(i);
        const char16_t c = static_cast<char16_t>(bytes_[at] | (bytes_[at + 1] << 8));
        if (c == 0)
            break;
        text.push_back(c);
    }
    return text;
}

// A part outside the block marks both this reader and the returned one failed. Later failures in
// the returned reader do not reach this one, so each needs its own Failed check.
WireReader WireReader::Sub(int32_t offset, int32_t length)
{
    if (!Holds(offset, length)) {
        WireReader empty({});
        empty.failed_ = true;
        return empty;
    }
    return WireReader(bytes_.subspan(static_cast<size_t>(offset), static_cast<size_t>(length)));
}

void WipeBytes(std::span<uint8_t> bytes)
{
    // Writes through a volatile pointer must be kept, while plain ones could be dropped when the
    // buffer is not read again.
    volatile uint8_t* p = bytes.data();
    for (size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
}

} // namespace Tarv
