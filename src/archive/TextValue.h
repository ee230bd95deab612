#pragma once
// The number forms of the text encoding, in the C locale whatever the
// machine's locale: "%d", "%f" (six decimals), "%.2f", and the scanning of
// the same forms. Float rows are scanned whole or not at all, so a value
// that cannot be read keeps what it had; int rows keep what they scanned.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/WideString.h"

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

// Whether a string survives a text line: no double quote (it ends the
// string), no line feed (it ends the line), no broken surrogate pair (UTF-8
// cannot hold one).
bool CanCarryString(std::u16string_view text);

// Scans the value text of a line. The text is narrowed once (ASCII as it
// stands, other white space as a space, anything else as a character no
// number or punctuation matches), so numbers go to from_chars in place.
class TextScanner {
public:
    static constexpr int32_t kCapacity = 1024;

    // Text beyond kCapacity characters is not looked at.
    explicit TextScanner(std::u16string_view text);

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

    char text_[kCapacity];
    const char* next_;
    const char* end_;
};

} // namespace Tarv
