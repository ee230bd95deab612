#pragma once
// The number forms of the text encoding, in the C locale whatever the
// machine's locale: "%d", "%f" (six decimals), "%.2f", and the scanning of
// the same forms. Float rows are scanned whole or not at all, so a value
// that cannot be read keeps what it had; int rows keep what they scanned.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "foundation/text/WideString.h"

namespace Tarv {

// Room for any double in "%f" form (309 digits, sign, point, decimals).
constexpr int32_t kNumberCapacity = 352;

// Each formats at `out`, which has room for kNumberCapacity characters, and
// returns the end of what it wrote.
char* FormatInteger(char* out, int64_t value);
// "%x": lower-case hexadecimal without leading zeros.
char* FormatHex(char* out, uint32_t value);
// Like "%.*f" of the value (precision at most 20).
char* FormatFixed(char* out, double value, int32_t precision);
char* FormatFixed(char* out, float value, int32_t precision);

// IsWhiteSpace, with the common answers given in place.
inline bool IsTextSpace(char16_t c)
{
    if (c == u' ' || c == u'\t')
        return true;
    if (c > u' ' && c < 0x85)
        return false;
    return IsWhiteSpace(c);
}

// Four UTF-16 code units (little-endian in memory) packed into the four
// bytes that stand for them as ASCII, the first in the low byte; false when
// one is not ASCII. Labels are written and compared four units at a time.
inline bool PackAscii4(const char16_t* units, uint32_t& bytes)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;
    uint64_t lanes;
    std::memcpy(&lanes, units, sizeof(lanes));
    if (lanes & 0xFF80FF80FF80FF80u)
        return false;
    lanes = (lanes | lanes >> 8) & 0x0000FFFF0000FFFFu;
    bytes = static_cast<uint32_t>(lanes | lanes >> 16);
    return true;
}

// Whether a string survives a text line: no double quote (it ends the
// string), no line feed (it ends the line), no broken surrogate pair (UTF-8
// cannot hold one).
bool CanCarryString(std::u16string_view text);

// Scans the value text of a line, narrow: a character per code unit, ASCII
// as it stands and anything else as a character that no number or
// punctuation matches (white space as white space), so numbers are read in
// place. Digits are read eight bytes at a time, so the eight bytes after
// the text must be readable (they are not taken).
class TextScanner {
public:
    static constexpr size_t kReadPast = 8;

    explicit TextScanner(std::string_view text) : next_(text.data()), end_(text.data() + text.size()) {}

    // "%d": a signed decimal; anything from -2^31 to 2^32 - 1 is taken as
    // its low 32 bits, as an unsigned value written as a signed int reads back.
    bool Number(int32_t& value);
    bool Number(int64_t& value);
    bool Number(float& value);
    bool Number(double& value);
    // "%x": a hexadecimal number, taken as its low 32 bits.
    bool Hex(uint32_t& value);
    // White space, then exactly `word`.
    bool Literal(std::string_view word);

    // "[ %f %f %f ]"; with exact floats followed by "Bits=[ %d , %d , %d ]",
    // whose bit patterns then give the values.
    template <size_t N>
    bool FloatRow(std::array<float, N>& values, bool exact)
    {
        std::array<float, N> parsed;
        if (!Literal("["))
            return false;
        for (float& value : parsed)
            if (!Number(value))
                return false;
        if (exact) {
            std::array<int32_t, N> bits;
            if (!Literal("]") || !Literal("Bits=") || !IntRow(bits))
                return false;
            for (size_t i = 0; i < N; ++i)
                parsed[i] = std::bit_cast<float>(bits[i]);
        }
        values = parsed;
        return true;
    }

    // "[ %d , %d ... ]". Like scanf, the ints before a failure are stored.
    template <size_t N>
    bool IntRow(std::array<int32_t, N>& values)
    {
        if (!Literal("["))
            return false;
        for (size_t i = 0; i < N; ++i)
            if ((i > 0 && !Literal(",")) || !Number(values[i]))
                return false;
        return true;
    }

private:
    void SkipSpace();
    template <class T>
    bool Floating(T& value);
    // A sign, then digits in `base` (16 also after "0x"); false, with
    // nothing consumed, when there are none. Overflow saturates.
    bool Integer(int base, bool& negative, uint64_t& magnitude);

    const char* next_;
    const char* end_;
};

} // namespace Tarv
