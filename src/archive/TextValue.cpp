#include "archive/TextValue.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>

namespace Tarv {

char* FormatInteger(char* out, int64_t value)
{
    return std::to_chars(out, out + kNumberCapacity, value).ptr;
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
    out = std::to_chars(out, out + kNumberCapacity - 1, scaled / kScale).ptr;
    *out++ = '.';
    uint64_t fraction = scaled % kScale;
    for (int32_t i = Precision - 1; i >= 0; --i, fraction /= 10)
        out[i] = static_cast<char>('0' + fraction % 10);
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

TextScanner::TextScanner(std::u16string_view text)
{
    const size_t length = std::min(text.size(), static_cast<size_t>(kCapacity));
    char16_t seen = 0;
    for (size_t i = 0; i < length; ++i) {
        const char16_t c = text[i];
        seen |= c;
        text_[i] = static_cast<char>(c < 0x80 ? c : 0x7f);
    }
    if (seen >= 0x80) // rare: white space beyond ASCII still separates
        for (size_t i = 0; i < length; ++i)
            if (text[i] >= 0x80 && IsWhiteSpace(text[i]))
                text_[i] = ' ';
    next_ = text_;
    end_ = text_ + length;
}

void TextScanner::SkipSpace()
{
    while (next_ < end_ && (*next_ == ' ' || (*next_ >= '\t' && *next_ <= '\r')))
        ++next_;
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

template <class T>
bool TextScanner::Floating(T& value)
{
    SkipSpace();
    // from_chars takes no plus sign.
    const char* start = next_;
    if (start < end_ && *start == '+' && (end_ - start < 2 || start[1] != '-'))
        ++start;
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
