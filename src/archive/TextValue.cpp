#include "archive/TextValue.h"

#include "foundation/WideString.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <limits>

namespace Tarv {

std::string_view FormatInteger(char (&digits)[kNumberCapacity], int64_t value)
{
    const std::to_chars_result result = std::to_chars(digits, digits + kNumberCapacity, value);
    return {digits, static_cast<size_t>(result.ptr - digits)};
}

std::string_view FormatFixed(char (&digits)[kNumberCapacity], double value, int32_t precision)
{
    std::to_chars_result result = std::to_chars(digits, digits + kNumberCapacity, value, std::chars_format::fixed,
                                                precision);
    if (result.ec != std::errc())
        result = std::to_chars(digits, digits + kNumberCapacity, value);
    return {digits, static_cast<size_t>(result.ptr - digits)};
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
    while (i < text_.size() && IsWhiteSpace(text_[i]))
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
    size_t n = 0;
    while (start + n < text_.size() && IsFloatCharacter(text_[start + n], n > 0 ? ascii[n - 1] : ' ')) {
        if (n == sizeof(ascii))
            return false;
        ascii[n] = static_cast<char>(text_[start + n]);
        ++n;
    }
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
