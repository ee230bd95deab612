#pragma once
// The lobby service's binary form: little-endian 32-bit integers, bytes,
// 32-bit floats and UTF-16LE texts in fixed fields of N characters with a
// terminating zero, each at its offset from the start of a message. The
// writer fills a zeroed block, so padding and the unused tail of a text
// field never carry stale memory. The reader checks every offset against
// the bytes received: what the service sends is outside data.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Tarv {

class WireWriter {
public:
    explicit WireWriter(int32_t size) : bytes_(static_cast<size_t>(size), 0) {}

    void PutInt(int32_t offset, int32_t value) { PutUInt(offset, static_cast<uint32_t>(value)); }
    void PutUInt(int32_t offset, uint32_t value);
    void PutFloat(int32_t offset, float value);
    void PutByte(int32_t offset, uint8_t value);
    void PutBool(int32_t offset, bool value) { PutByte(offset, value ? 1 : 0); }
    // The text cut to capacity - 1 characters, then a zero.
    void PutText(int32_t offset, int32_t capacity, std::u16string_view text);
    void PutBytes(int32_t offset, std::span<const uint8_t> bytes);
    // A run of 32-bit integers or floats, one after another from the offset.
    template <class T, size_t N>
    void PutRun(int32_t offset, const std::array<T, N>& values)
    {
        for (size_t i = 0; i < N; ++i) {
            const int32_t at = offset + 4 * static_cast<int32_t>(i);
            if constexpr (std::is_same_v<T, float>)
                PutFloat(at, values[i]);
            else
                PutInt(at, values[i]);
        }
    }

    int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    void Check(int32_t offset, int32_t length) const;
    std::vector<uint8_t> bytes_;
};

// Reads fields of a block received. A field that lies outside the block
// reads as zero (or empty) and marks the reader failed; a text field ends
// at its first zero and never holds more than capacity - 1 characters.
class WireReader {
public:
    explicit WireReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    int32_t Int(int32_t offset) { return static_cast<int32_t>(UInt(offset)); }
    uint32_t UInt(int32_t offset);
    float Float(int32_t offset);
    uint8_t Byte(int32_t offset);
    bool Bool(int32_t offset) { return Byte(offset) != 0; }
    std::u16string Text(int32_t offset, int32_t capacity);
    // The reader of a part of this block (empty and failed when outside).
    WireReader Sub(int32_t offset, int32_t length);

    // A run of 32-bit integers or floats, as WireWriter::PutRun writes it.
    template <class T, size_t N>
    void ReadRun(int32_t offset, std::array<T, N>& values)
    {
        for (size_t i = 0; i < N; ++i) {
            const int32_t at = offset + 4 * static_cast<int32_t>(i);
            if constexpr (std::is_same_v<T, float>)
                values[i] = Float(at);
            else
                values[i] = Int(at);
        }
    }

    int32_t Size() const { return static_cast<int32_t>(bytes_.size()); }
    bool Failed() const { return failed_; }

private:
    bool Holds(int32_t offset, int32_t length);
    std::span<const uint8_t> bytes_;
    bool failed_ = false;
};

// Overwrites bytes that held a secret, in a way the compiler keeps.
void WipeBytes(std::span<uint8_t> bytes);

} // namespace Tarv
