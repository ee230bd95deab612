#include "archive/TextValue.h"

#include "archive/LittleEndian.h"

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
    const int shift = exponent ? static_cast<int>(exponent) - 150 : -149;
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
        const uint64_t rest = product & ((uint64_t{1} << drop) - 1);
        const uint64_t half = uint64_t{1} << (drop - 1);
        if (rest > half || (rest == half && (scaled & 1)))
            ++scaled;
    } // else: below 2^-20 of a unit, which rounds to 0
    if (bits >> 31)
        *out++ = '-';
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

void TextScanner::SkipSpace()
{
    const char* p = next_;
    while (p < end_ && (*p == ' ' || (*p >= '\t' && *p <= '\r')))
        ++p;
    next_ = p;
}

bool TextScanner::Literal(std::string_view word)
{
    SkipSpace();
    if (static_cast<size_t>(end_ - next_) < word.size() || std::string_view(next_, word.size()) != word)
        return false;
    next_ += word.size();
    return true;
}

namespace {

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const int lower = c | 0x20;
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 99;
}

constexpr uint64_t kEachByte = 0x0101010101010101u;

// The eight bytes at `p` as digit values; `odd` has the high bit of each
// byte that is no digit set (a borrow or carry only reaches the bytes
// after it, so the first one marked is exact).
inline uint64_t DigitBytes(const char* p, uint64_t& odd)
{
    const uint64_t digits = LoadLittle<uint64_t>(reinterpret_cast<const unsigned char*>(p)) - kEachByte * '0';
    odd = (digits | (digits + kEachByte * 0x76)) & kEachByte * 0x80;
    return digits;
}

// The value of eight digit bytes, the first in the lowest byte: pairs,
// then fours, then all eight.
inline uint64_t EightDigitsValue(uint64_t digits)
{
    digits = (digits * 10 + (digits >> 8)) & 0x00FF00FF00FF00FFu;
    digits = (digits * 100 + (digits >> 16)) & 0x0000FFFF0000FFFFu;
    return (digits * 10000 + (digits >> 32)) & 0xFFFFFFFFu;
}

// Reads at most `most` decimal digits at `p` (at most 19, which cannot
// overflow): their value is added to `value` times ten for each. Returns
// how many there were.
inline size_t ReadDigits(const char* p, const char* end, size_t most, uint64_t& value)
{
    const char* const first = p;
    const char* const stop = static_cast<size_t>(end - p) > most ? p + most : end;
    uint64_t sum = value; // in a register: `value` could alias the text
    for (; p < stop; ++p) {
        const auto digit = static_cast<unsigned>(*p - '0');
        if (digit >= 10)
            break;
        sum = sum * 10 + digit;
    }
    value = sum;
    return static_cast<size_t>(p - first);
}

// A run of fewer than eight decimal digits at `p`, found and read eight
// bytes at a time (the text is readable eight bytes past `end`, see
// TextScanner): its length, its value in `value`. Eight or more give 8
// and no value; read them a digit at a time.
inline size_t ReadShortDigits(const char* p, const char* end, uint64_t& value)
{
    uint64_t odd = 0;
    const uint64_t digits = DigitBytes(p, odd);
    const auto run = std::min(odd ? static_cast<size_t>(std::countr_zero(odd)) / 8 : size_t{8},
                              static_cast<size_t>(end - p));
    if (run == 0 || run == 8)
        return run;
    value = EightDigitsValue(digits << (8 * (8 - run))); // the run in the high bytes, zeros before it
    return run;
}

} // namespace

bool TextScanner::Integer(int base, bool& negative, uint64_t& magnitude)
{
    SkipSpace();
    const char* p = next_;
    negative = false;
    if (p < end_ && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    if (base == 16 && end_ - p > 2 && p[0] == '0' && (p[1] | 0x20) == 'x' && DigitValue(p[2]) < 16)
        p += 2;
    const char* const first = p;
    magnitude = 0;
    // Decimal numbers of up to 7 digits eight bytes at a time, up to 19
    // (which cannot overflow) the usual way; longer ones and hexadecimal a
    // digit at a time.
    if (base == 10) {
        if (p < end_) {
            const size_t run = ReadShortDigits(p, end_, magnitude);
            if (run > 0 && run < 8) {
                next_ = p + run;
                return true;
            }
        }
        const size_t digits = ReadDigits(p, end_, 19, magnitude);
        if (digits > 0 && (p + digits == end_ || static_cast<unsigned>(p[digits] - '0') >= 10)) {
            next_ = p + digits;
            return true;
        }
        magnitude = 0;
    }
    bool overflow = false;
    const auto digitOf = [base](char c) { return base == 10 ? static_cast<unsigned>(c - '0') : static_cast<unsigned>(DigitValue(c)); };
    for (unsigned digit; p < end_ && (digit = digitOf(*p)) < static_cast<unsigned>(base); ++p) {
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

bool TextScanner::Number(int32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    const char* const before = next_;
    if (!Integer(10, negative, magnitude) || magnitude > (negative ? 0x80000000u : 0xFFFFFFFFu)) {
        next_ = before;
        return false;
    }
    const auto low = static_cast<uint32_t>(magnitude);
    value = static_cast<int32_t>(negative ? 0u - low : low);
    return true;
}

bool TextScanner::Number(int64_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    const char* const before = next_;
    if (!Integer(10, negative, magnitude) || magnitude == UINT64_MAX || (negative && magnitude > (uint64_t{1} << 63))) {
        next_ = before;
        return false;
    }
    value = static_cast<int64_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

bool TextScanner::Hex(uint32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!Integer(16, negative, magnitude))
        return false;
    value = static_cast<uint32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

namespace {

// The encoding's six decimals, not followed by a seventh, checked and read
// eight bytes at a time (the text is readable past its end, see
// TextScanner): their value is added to `value` times a million.
inline bool ReadSixDecimals(const char* p, const char* end, uint64_t& value)
{
    if (end - p < 6 || (end - p > 6 && static_cast<unsigned>(p[6] - '0') < 10))
        return false;
    uint64_t odd = 0;
    const uint64_t digits = DigitBytes(p, odd);
    if ((odd & 0x0000808080808080u) != 0)
        return false;
    const uint64_t packed = EightDigitsValue(digits << 16);
    value = value * 1000000 + packed;
    return true;
}

constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Decimal numbers as the encoding writes them, digits with a point and
// digits after it (and an optional minus), each part at most 19 digits,
// are read without from_chars where the result is sure: the digits form
// an integer below 2^53 and the division by a power of ten that a double
// holds exactly is rounded once, correctly. A float is rounded from that
// double, which is its correctly rounded value unless the double lies
// exactly halfway between two floats; where the digits and the power of
// ten are both exact floats, one float division rounds it directly.
// Anything else (an exponent, more digits, no digit on a side of the
// point, a result that would be subnormal or too large as a float) goes to
// from_chars. False when the text is not taken here; `end` is then
// unchanged.
struct PlainDecimal {
    bool negative = false;
    uint64_t digits = 0; // below 2^53
    size_t decimals = 0;
    const char* after = nullptr;
};

inline bool ScanPlainDecimal(const char* start, const char* end, PlainDecimal& decimal)
{
    const char* p = start;
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    uint64_t digits = 0;
    const size_t wholeDigits = ReadDigits(p, end, 19, digits);
    p += wholeDigits;
    if (wholeDigits == 0 || p == end || *p != '.')
        return false;
    ++p;
    const size_t fractionDigits =
        wholeDigits <= 13 && ReadSixDecimals(p, end, digits) ? 6 : ReadDigits(p, end, 19 - wholeDigits, digits);
    p += fractionDigits;
    if (fractionDigits == 0 || (p < end && (static_cast<unsigned>(*p - '0') < 10 || (*p | 0x20) == 'e')) ||
        digits > (uint64_t{1} << 53))
        return false;
    decimal = {negative, digits, fractionDigits, p};
    return true;
}

// The decimal's value, rounded once to a double.
inline double DoubleOf(const PlainDecimal& decimal)
{
    const double magnitude = static_cast<double>(decimal.digits) / kExactPowersOfTen[decimal.decimals];
    return decimal.negative ? -magnitude : magnitude;
}

inline bool ReadPlainDecimal(const char* start, const char* end, double& value, const char*& after)
{
    PlainDecimal decimal;
    if (!ScanPlainDecimal(start, end, decimal))
        return false;
    value = DoubleOf(decimal);
    after = decimal.after;
    return true;
}

inline bool ReadPlainDecimal(const char* start, const char* end, float& value, const char*& after)
{
    PlainDecimal decimal;
    if (!ScanPlainDecimal(start, end, decimal))
        return false;
    // Digits below 2^24 and 10^10 at most are exact floats.
    if (decimal.digits < (uint64_t{1} << 24) && decimal.decimals <= 10) {
        const float magnitude =
            static_cast<float>(decimal.digits) / static_cast<float>(kExactPowersOfTen[decimal.decimals]);
        value = decimal.negative ? -magnitude : magnitude;
        after = decimal.after;
        return true;
    }
    const double exact = DoubleOf(decimal);
    // A normal float (2^-126 up to 2^127, biased exponents 897 to 1149) or
    // zero, and not halfway: the 29 bits a float drops are not 1 and zeros.
    const auto bits = std::bit_cast<uint64_t>(exact);
    const auto exponent = static_cast<uint32_t>(bits >> 52 & 0x7ff);
    if ((exponent - 897u >= 253u && (bits << 1) != 0) || (bits & 0x1fffffffu) == 0x10000000u)
        return false;
    value = static_cast<float>(exact);
    after = decimal.after;
    return true;
}

} // namespace

template <class T>
bool TextScanner::Floating(T& value)
{
    SkipSpace();
    // from_chars takes no plus sign.
    const char* start = next_;
    if (start < end_ && *start == '+' && (end_ - start < 2 || start[1] != '-'))
        ++start;
    if (ReadPlainDecimal(start, end_, value, next_))
        return true;
    T parsed{};
    const std::from_chars_result result = std::from_chars(start, end_, parsed);
    if (result.ptr == start)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Like scanf: overflow gives infinity, underflow zero.
        bool tiny = false;
        bool negative = *start == '-';
        for (const char* p = start; p < result.ptr; ++p)
            if ((*p | 0x20) == 'e')
                tiny = p + 1 < result.ptr && p[1] == '-';
        parsed = tiny ? T(0) : std::numeric_limits<T>::infinity();
        if (negative)
            parsed = -parsed;
    }
    value = parsed;
    next_ = result.ptr;
    return true;
}

bool TextScanner::Number(float& value)
{
    return Floating(value);
}

bool TextScanner::Number(double& value)
{
    return Floating(value);
}

} // namespace Tarv
