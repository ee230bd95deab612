/*
 * Turns integers and floats into text and does the harder part of reading them back. The
 * formatters write into the caller's buffer, add no terminator and return the position after their
 * last character. Integers go through a digit count and a table of digit pairs; floats at two or
 * six decimals take the same route after exact scaling, and other fixed-point requests go to
 * std::to_chars. The scanning half covers long or hexadecimal integers and floating values handed
 * to std::from_chars.
 */
#include "archive/TextValue.h"

#include "archive/TextScanner.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace Tarv {

namespace {

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// Each round settles up to four digits before dividing by 10000. For 123456 the first round
// matches nothing; the second starts with count 5 and value 12 and returns 6. Zero counts as one
// digit.
uint32_t DigitCount(uint64_t value)
{
    for (uint32_t count = 1;; count += 4, value /= 10000) {
        if (value < 10)
            return count;
        if (value < 100)
            return count + 1;
        if (value < 1000)
            return count + 2;
        if (value < 10000)
            return count + 3;
    }
}

// `count` digits of `value` (with leading zeros), two at a time from the
// right; in 32 bits where the value fits, which divides faster.
template <class Unsigned>
void PutDigitsIn(char* out, Unsigned value, uint32_t count)
{
    // Filling starts at the end, so 12345 with a count of 5 places 45, then 23, then the single 1.
    // A count above the value's length yields leading zeros.
    char* p = out + count;
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<uint32_t>(value % 100);
        value /= 100;
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * pair, 2);
    }
    if (count == 1)
        *--p = static_cast<char>('0' + value % 10);
}

void PutDigits(char* out, uint64_t value, uint32_t count)
{
    if (value <= UINT32_MAX)
        PutDigitsIn(out, static_cast<uint32_t>(value), count);
    else
        PutDigitsIn(out, value, count);
}

char* FormatUnsigned(char* out, uint64_t value)
{
    if (value < 10) { // the whole part of most floats
        *out = static_cast<char>('0' + value);
        return out + 1;
    }
    const uint32_t count = DigitCount(value);
    PutDigits(out, value, count);
    return out + count;
}

// The decimals of a fixed-point number: six of them as three pairs.
template <int32_t Precision>
void PutDecimals(char* out, uint64_t decimals)
{
    if constexpr (Precision == 6) {
        const auto value = static_cast<uint32_t>(decimals);
        const uint32_t high = value / 10000;
        const uint32_t rest = value - high * 10000;
        const uint32_t middle = rest / 100;
        std::memcpy(out, kDigitPairs + 2 * high, 2);
        std::memcpy(out + 2, kDigitPairs + 2 * middle, 2);
        std::memcpy(out + 4, kDigitPairs + 2 * (rest - middle * 100), 2);
    } else {
        PutDigits(out, decimals, Precision);
    }
}

} // namespace

char* FormatInteger(char* out, int64_t value)
{
    if (value >= 0)
        return FormatUnsigned(out, static_cast<uint64_t>(value));
    *out = '-';
    // Negating after the cast keeps the smallest int64_t in range: its magnitude, 2^63, has no
    // positive int64_t form but fits the unsigned type.
    return FormatUnsigned(out + 1, 0 - static_cast<uint64_t>(value));
}

char* FormatHex(char* out, uint32_t value)
{
    return std::to_chars(out, out + kNumberCapacity, value, 16).ptr;
}

namespace {

constexpr uint64_t PowerOfTen(int32_t exponent)
{
    uint64_t power = 1;
    for (int32_t i = 0; i < exponent; ++i)
        power *= 10;
    return power;
}

// A float is m × 2^e with m below 2^24, so its value times 10^Precision is
// worked out exactly in 64 bits and rounded half to even, as printf rounds
// the exact value. False for values from 2^44 up, infinities and NaN.
template <int32_t Precision>
bool FormatFloatFixed(char*& out, float value)
{
    constexpr uint64_t kScale = PowerOfTen(Precision);
    const auto bits = std::bit_cast<uint32_t>(value);
    const uint32_t exponent = bits >> 23 & 0xff;
    // 150 is the exponent bias of 127 plus the 23 fraction bits, so 1.5f gives shift -23 and
    // mantissa 12582912. Subnormals have no implied top bit and share the shift -149.
    const int shift = exponent ? static_cast<int>(exponent) - 150 : -149;
    // A shift of 19 keeps the value below 2^43 and the scaled product within 64 bits. Refusal
    // comes before `out` moves, so the caller can start over.
    if (exponent == 0xff || shift > 19)
        return false;
    const uint64_t mantissa = exponent ? (bits & 0x7fffff) | 0x800000 : bits & 0x7fffff;
    uint64_t scaled = 0;
    if (shift >= 0) {
        scaled = mantissa * kScale << shift; // below 2^24 × 2^20 × 2^19
    } else if (-shift < 64) {
        const uint64_t product = mantissa * kScale; // below 2^44
        const int drop = -shift;
        scaled = product >> drop;
        // The dropped bits decide the rounding. With two decimals 0.125f scales to 12.5, a tie
        // that stays at the even 12, while 0.375f scales to 37.5 and goes up to 38.
        const uint64_t rest = product & ((uint64_t{1} << drop) - 1);
        const uint64_t half = uint64_t{1} << (drop - 1);
        if (rest > half || (rest == half && (scaled & 1)))
            ++scaled;
    } // else: below 2^-20 of a unit, which rounds to 0
    // Taken from the sign bit, not a comparison, so -0.0f and negatives that round to zero keep
    // their minus sign.
    if (bits >> 31)
        *out++ = '-';
    // Both parts come from the already rounded number, so a carry reaches the whole part: 0.999f
    // at two decimals scales to 100 and prints as 1.00.
    out = FormatUnsigned(out, scaled / kScale);
    *out++ = '.';
    PutDecimals<Precision>(out, scaled % kScale);
    out += Precision;
    return true;
}

} // namespace

// The two precisions the archive writes take the exact integer path.
char* FormatFixed(char* out, float value, int32_t precision)
{
    char* end = out;
    if ((precision == 6 && FormatFloatFixed<6>(end, value)) || (precision == 2 && FormatFloatFixed<2>(end, value)))
        return end;
    // The cast selects the double overload; without it this function would call itself without
    // end. Widening a float is exact, so the digits are unaffected.
    return FormatFixed(out, static_cast<double>(value), precision);
}

char* FormatFixed(char* out, double value, int32_t precision)
{
    std::to_chars_result result = std::to_chars(out, out + kNumberCapacity, value, std::chars_format::fixed,
                                                precision);
    if (result.ec != std::errc())
        result = std::to_chars(out, out + kNumberCapacity, value);
    return result.ptr;
}

bool CanCarryString(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'"' || c == u'\n')
            return false;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF)
                return false;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

bool TextScanner::LongInteger(const char* p, int base, uint64_t& magnitude)
{
    using namespace ScanDetail;
    // The prefix is skipped only when a hex digit follows; otherwise the number is just the
    // leading 0 and `next_` ends up at the x.
    if (base == 16 && end_ - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x' && DigitValue(p[2]) < 16)
        p += 2;
    const char* const first = p;
    magnitude = 0;
    // Up to 19 digits (which cannot overflow) the usual way; longer ones
    // and hexadecimal a digit at a time.
    if (base == 10) {
        const size_t digits = ReadDigits(p, end_, 19, magnitude);
        if (digits > 0 && (p + digits == end_ || !IsDecimalDigit(p[digits]))) {
            next_ = p + digits;
            return true;
        }
        magnitude = 0;
    }
    bool overflow = false;
    const auto digitOf = [base](char c) {
        return base == 10 ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(DigitValue(c));
    };
    for (unsigned digit; p < end_ && (digit = digitOf(*p)) < static_cast<unsigned>(base); ++p) {
        // Tested before multiplying, while the sum is still exact: in base 10, 1844674407370955161
        // may take a 5 but not a 6. The loop goes on after an overflow so that `next_` lands past
        // the whole number.
        if (magnitude > (UINT64_MAX - digit) / static_cast<uint64_t>(base))
            overflow = true;
        magnitude = magnitude * static_cast<uint64_t>(base) + digit;
    }
    if (p == first)
        return false;
    if (overflow)
        magnitude = UINT64_MAX;
    next_ = p;
    return true;
}

namespace {

template <class T>
bool FromChars(const char* start, const char* end, T& value, const char*& after)
{
    T parsed{};
    const std::from_chars_result result = std::from_chars(start, end, parsed);
    if (result.ptr == start)
        return false;
    // std::from_chars leaves `parsed` untouched here and does not say which way the value went out
    // of range, so the exponent's sign is read from the text: 1e-999 becomes 0, -1e999 negative
    // infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Like scanf: overflow gives infinity, underflow zero.
        bool tiny = false;
        const bool negative = *start == '-';
        for (const char* p = start; p < result.ptr; ++p)
            if ((*p | 0x20) == 'e')
                tiny = p + 1 < result.ptr && p[1] == '-';
        parsed = tiny ? T(0) : std::numeric_limits<T>::infinity();
        if (negative)
            parsed = -parsed;
    }
    value = parsed;
    after = result.ptr;
    return true;
}

} // namespace

bool ScanFloatingByFromChars(const char* start, const char* end, float& value, const char*& after)
{
    return FromChars(start, end, value, after);
}

bool ScanFloatingByFromChars(const char* start, const char* end, double& value, const char*& after)
{
    return FromChars(start, end, value, after);
}

} // namespace Tarv
