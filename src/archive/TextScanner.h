#pragma once
// The scanning of the text encoding's number forms ("%d", "%x", "%f"), in
// the C locale whatever the machine's locale. Float rows are scanned whole
// or not at all, so a value that cannot be read keeps what it had; int rows
// keep what they scanned.
//
// It is inline: the text archive scans several numbers on most lines, and
// the common forms (short integers, decimals with six places) take a few
// dozen instructions, which a call would add to. Rarer forms go to
// from_chars out of line.

#include "archive/LittleEndian.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Tarv {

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
    bool Number(float& value) { return Floating(value); }
    bool Number(double& value) { return Floating(value); }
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
    // The forms Integer does not take in place: long or hexadecimal.
    bool LongInteger(const char* p, int base, uint64_t& magnitude);

    const char* next_;
    const char* end_;
};

// Floats and doubles in the forms the fast path does not take (an
// exponent, many digits, a result that may round twice), from `start`:
// false when there is no number there; else the value, as scanf gives it,
// and where it ends.
bool ScanFloatingByFromChars(const char* start, const char* end, float& value, const char*& after);
bool ScanFloatingByFromChars(const char* start, const char* end, double& value, const char*& after);

namespace ScanDetail {

constexpr uint64_t kEachByte = 0x0101010101010101u;

inline bool IsSpace(char c)
{
    return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}

inline int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const int lower = c | 0x20;
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : 99;
}

inline bool IsDecimalDigit(char c)
{
    return static_cast<unsigned>(c - '0') < 10;
}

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

// The encoding's six decimals, not followed by a seventh, checked and read
// eight bytes at a time (the text is readable past its end, see
// TextScanner): their value is added to `value` times a million.
inline bool ReadSixDecimals(const char* p, const char* end, uint64_t& value)
{
    if (end - p < 6 || (end - p > 6 && IsDecimalDigit(p[6])))
        return false;
    uint64_t odd = 0;
    const uint64_t digits = DigitBytes(p, odd);
    if ((odd & 0x0000808080808080u) != 0)
        return false;
    value = value * 1000000 + EightDigitsValue(digits << 16);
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
// from_chars. False when the text is not taken here.
struct PlainDecimal {
    bool negative = false;
    uint64_t digits = 0; // below 2^53
    size_t decimals = 0;
    const char* after = nullptr;
};

// The form the encoding writes, fewer than eight digits, a point and six
// decimals, each part read eight bytes at a time.
inline bool ScanSixDecimals(const char* p, const char* end, bool negative, PlainDecimal& decimal)
{
    if (end - p < 8)
        return false;
    uint64_t odd = 0;
    const uint64_t whole = DigitBytes(p, odd);
    const size_t run = odd ? static_cast<size_t>(std::countr_zero(odd)) / 8 : 8;
    if (run == 0 || run == 8 || p[run] != '.' || static_cast<size_t>(end - p) < run + 7)
        return false;
    const char* const fraction = p + run + 1;
    const uint64_t decimals = DigitBytes(fraction, odd);
    if ((odd & 0x0000808080808080u) != 0 ||
        (end - fraction > 6 && (IsDecimalDigit(fraction[6]) || (fraction[6] | 0x20) == 'e')))
        return false;
    decimal = {negative, EightDigitsValue(whole << (8 * (8 - run))) * 1000000 + EightDigitsValue(decimals << 16), 6,
               fraction + 6};
    return true;
}

inline bool ScanPlainDecimal(const char* start, const char* end, PlainDecimal& decimal)
{
    const char* p = start;
    const bool negative = p < end && *p == '-';
    p += negative ? 1 : 0;
    if (ScanSixDecimals(p, end, negative, decimal))
        return true;
    uint64_t digits = 0;
    size_t wholeDigits = p < end ? ReadShortDigits(p, end, digits) : 0;
    if (wholeDigits == 8)
        wholeDigits = ReadDigits(p, end, 19, digits);
    p += wholeDigits;
    if (wholeDigits == 0 || p == end || *p != '.')
        return false;
    ++p;
    const size_t fractionDigits =
        wholeDigits <= 13 && ReadSixDecimals(p, end, digits) ? 6 : ReadDigits(p, end, 19 - wholeDigits, digits);
    p += fractionDigits;
    if (fractionDigits == 0 || (p < end && (IsDecimalDigit(*p) || (*p | 0x20) == 'e')) ||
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

} // namespace ScanDetail

inline void TextScanner::SkipSpace()
{
    const char* p = next_;
    while (p < end_ && ScanDetail::IsSpace(*p))
        ++p;
    next_ = p;
}

inline bool TextScanner::Literal(std::string_view word)
{
    SkipSpace();
    if (static_cast<size_t>(end_ - next_) < word.size() || std::string_view(next_, word.size()) != word)
        return false;
    next_ += word.size();
    return true;
}

inline bool TextScanner::Integer(int base, bool& negative, uint64_t& magnitude)
{
    SkipSpace();
    const char* p = next_;
    negative = false;
    if (p < end_ && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    magnitude = 0;
    // Decimal numbers of up to 7 digits eight bytes at a time; longer ones
    // and hexadecimal out of line.
    if (base == 10 && p < end_) {
        const size_t run = ScanDetail::ReadShortDigits(p, end_, magnitude);
        if (run > 0 && run < 8) {
            next_ = p + run;
            return true;
        }
    }
    return LongInteger(p, base, magnitude);
}

inline bool TextScanner::Number(int32_t& value)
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

inline bool TextScanner::Number(int64_t& value)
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

inline bool TextScanner::Hex(uint32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    if (!Integer(16, negative, magnitude))
        return false;
    value = static_cast<uint32_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

template <class T>
bool TextScanner::Floating(T& value)
{
    SkipSpace();
    // from_chars takes no plus sign.
    const char* start = next_;
    if (start < end_ && *start == '+' && (end_ - start < 2 || start[1] != '-'))
        ++start;
    return ScanDetail::ReadPlainDecimal(start, end_, value, next_) ||
           ScanFloatingByFromChars(start, end_, value, next_);
}

} // namespace Tarv
