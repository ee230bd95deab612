#pragma once
// The number forms of the text encoding, in the C locale whatever the
// machine's locale: "%d", "%f" (six decimals), "%.2f". Their scanning is
// in TextScanner.h.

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

} // namespace Tarv
