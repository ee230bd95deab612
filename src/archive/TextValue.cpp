#include "archive/TextValue.h"

#include <bit>
#include <charconv>
#include <algorithm>
#include <cmath>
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

void TextScanner::SkipSpace()
{
    size_t i = 0;
    while (i < text_.size() && IsTextSpace(text_[i]))
        ++i;
    text_.remove_prefix(i);
}

bool TextScanner::Literal(std::u16string_view word)
{
    SkipSpace();
    if (!text_.starts_with(word))
        return false;
    text_.remove_prefix(word.size());
    return true;
}

bool TextScanner::Integer(bool& negative, uint64_t& magnitude)
{
    SkipSpace();
    size_t i = 0;
    negative = false;
    if (i < text_.size() && (text_[i] == u'+' || text_[i] == u'-'))
        negative = text_[i++] == u'-';
    const size_t first = i;
    magnitude = 0;
    bool overflow = false;
    for (; i < text_.size() && text_[i] >= u'0' && text_[i] <= u'9'; ++i) {
        const uint64_t digit = static_cast<uint64_t>(text_[i] - u'0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            overflow = true;
        magnitude = magnitude * 10 + digit;
    }
    if (i == first || overflow)
        return false;
    text_.remove_prefix(i);
    return true;
}

bool TextScanner::Number(int32_t& value)
{
    bool negative = false;
    uint64_t magnitude = 0;
    const std::u16string_view before = text_;
    if (!Integer(negative, magnitude) || magnitude > (negative ? 0x80000000u : 0xFFFFFFFFu)) {
        text_ = before;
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
    const std::u16string_view before = text_;
    if (!Integer(negative, magnitude) || (negative && magnitude > (uint64_t{1} << 63))) {
        text_ = before;
        return false;
    }
    value = static_cast<int64_t>(negative ? 0u - magnitude : magnitude);
    return true;
}

namespace {

// Digits, the point, the exponent mark and the letters of "infinity" and
// "nan"; a sign only right after the exponent mark.
bool IsFloatCharacter(char16_t c, char previous)
{
    if ((c >= u'0' && c <= u'9') || c == u'.')
        return true;
    if (c == u'+' || c == u'-')
        return (previous | 0x20) == 'e';
    switch (c | 0x20) {
    case u'e': case u'i': case u'n': case u'f': case u'a': case u't': case u'y':
        return true;
    default:
        return false;
    }
}

} // namespace

template <class T>
bool TextScanner::Floating(T& value)
{
    SkipSpace();
    // from_chars wants narrow text without a plus sign; numbers longer than
    // any float needs are refused rather than misread.
    char ascii[512];
    size_t start = 0;
    bool negative = false;
    if (!text_.empty() && (text_[0] == u'+' || text_[0] == u'-')) {
        negative = text_[0] == u'-';
        start = 1;
    }
    const size_t available = std::min(text_.size() - start, sizeof(ascii));
    size_t n = 0;
    for (; n < available; ++n) {
        const char16_t c = text_[start + n];
        const bool plain = (c >= u'0' && c <= u'9') || c == u'.'; // the common case, tested first
        if (!plain && !IsFloatCharacter(c, n > 0 ? ascii[n - 1] : ' '))
            break;
        ascii[n] = static_cast<char>(c);
    }
    if (n == sizeof(ascii))
        return false;
    T parsed{};
    const std::from_chars_result result = std::from_chars(ascii, ascii + n, parsed);
    if (result.ptr == ascii)
        return false;
    if (result.ec == std::errc::result_out_of_range) {
        // Like scanf: overflow gives infinity, underflow zero.
        bool tiny = false;
        for (const char* p = ascii; p < result.ptr; ++p)
            if ((*p | 0x20) == 'e')
                tiny = p + 1 < result.ptr && p[1] == '-';
        parsed = tiny ? T(0) : std::numeric_limits<T>::infinity();
    }
    value = negative ? -parsed : parsed;
    text_.remove_prefix(start + static_cast<size_t>(result.ptr - ascii));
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
