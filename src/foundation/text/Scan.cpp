/*
 * Matches text against a scanf-style format and stores the values it finds in typed targets.
 * ScanTextV walks the format and keeps the unread text in a view that shrinks from the front.
 * Number conversions go through ParseInteger or ParseFloating, which remove what they consumed
 * only on success, and the result reaches its target through a ScanArg, which converts it to the
 * target's own type. For "1.5 Bits=7" and "%f Bits=%d", 1.5 is stored, the literal text is
 * matched, 7 is stored and the result is 2.
 */
#include "foundation/text/Scan.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Tarv {

// Passes the bit pattern on unchanged; StoreUnsigned casts it back for signed and floating
// targets, so -1 arrives as -1 in each of them.
void ScanArg::StoreSigned(int64_t value) const
{
    StoreUnsigned(static_cast<uint64_t>(value));
}

void ScanArg::StoreUnsigned(uint64_t value) const
{
    // A null target is allowed and drops the value.
    if (!pointer_)
        return;
    switch (kind_) {
    // Only the low 32 bits are kept: FFFFFFFF read with %x becomes -1 here and 4294967295 in a
    // UInt32 target.
    case Kind::Int32: *static_cast<int32_t*>(pointer_) = static_cast<int32_t>(static_cast<uint32_t>(value)); break;
    case Kind::UInt32: *static_cast<uint32_t*>(pointer_) = static_cast<uint32_t>(value); break;
    case Kind::Int64: *static_cast<int64_t*>(pointer_) = static_cast<int64_t>(value); break;
    case Kind::UInt64: *static_cast<uint64_t*>(pointer_) = value; break;
    // The step through int64_t restores the sign; without it -1 would become about 1.8e19.
    case Kind::Float: *static_cast<float*>(pointer_) = static_cast<float>(static_cast<int64_t>(value)); break;
    case Kind::Double: *static_cast<double*>(pointer_) = static_cast<double>(static_cast<int64_t>(value)); break;
    case Kind::Text: break;
    }
}

void ScanArg::StoreFloating(double value) const
{
    if (!pointer_)
        return;
    switch (kind_) {
    case Kind::Float: *static_cast<float*>(pointer_) = static_cast<float>(value); break;
    case Kind::Double: *static_cast<double*>(pointer_) = value; break;
    case Kind::Text: break;
    default: {
        // Converting a NaN or an out-of-range double to an integer is undefined, so NaN becomes 0
        // and the rest is held within 9.2e18, just inside the int64_t limit of about 9.22e18. The
        // cast then drops the fraction: 2.9 stores 2.
        const double bounded = value != value ? 0.0 : std::clamp(value, -9.2e18, 9.2e18);
        StoreSigned(static_cast<int64_t>(bounded));
        break;
    }
    }
}

void ScanArg::StoreText(std::u16string_view text) const
{
    // A numeric target ignores text. For a text target CopyText cuts to the capacity and
    // terminates.
    if (kind_ == Kind::Text && pointer_)
        CopyText(TextBuffer{static_cast<char16_t*>(pointer_), capacity_}, text);
}

namespace {

void SkipWhiteSpace(std::u16string_view& text)
{
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i]))
        ++i;
    text.remove_prefix(i);
}

// Covers digits of bases up to 36. Callers test the result against their base, so 'g' (16) ends a
// hexadecimal number, and 99 for other characters ends a number in every base used here.
int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'z') return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c - u'A' + 10;
    return 99;
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view word)
{
    return text.size() >= word.size() && EqualsNoCase(text.substr(0, word.size()), word);
}

// Length of the float at the front of `text` (sign, digits, point,
// exponent, or inf/nan), 0 when there is none.
size_t FloatLength(std::u16string_view text, bool& hex)
{
    size_t i = 0;
    hex = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    const std::u16string_view rest = text.substr(i);
    // The longer word is tested first; otherwise "infinity" would match as "inf" and leave "inity"
    // unread.
    if (StartsWithNoCase(rest, u"infinity"))
        return i + 8;
    if (StartsWithNoCase(rest, u"inf") || StartsWithNoCase(rest, u"nan"))
        return i + 3;
    int base = 10;
    // The prefix counts only with a hexadecimal digit or a point after it. "0xg" is therefore the
    // decimal number 0, with "xg" left in the text.
    if (rest.size() > 2 && rest[0] == u'0' && (rest[1] == u'x' || rest[1] == u'X') &&
        (DigitValue(rest[2]) < 16 || rest[2] == u'.')) {
        base = 16;
        hex = true;
        i += 2;
    }
    // Digits on both sides of the point share one count, so "5." and ".5" are numbers and a lone
    // "." is not.
    size_t digits = 0;
    while (i < text.size() && DigitValue(text[i]) < base)
        ++i, ++digits;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && DigitValue(text[i]) < base)
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    // 'e' is itself a hexadecimal digit, so hexadecimal floats mark the exponent with 'p'.
    const char16_t exponentMark = base == 16 ? u'p' : u'e';
    if (i < text.size() && (text[i] | 0x20) == exponentMark) {
        // The exponent is looked at through a second index and taken only if it has a digit. In
        // "2em" the length stays 1 and "em" remains for the rest of the format.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        if (j < text.size() && DigitValue(text[j]) < 10) {
            while (j < text.size() && DigitValue(text[j]) < 10)
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

bool ParseInteger(std::u16string_view& text, int base, int64_t& value, int32_t width)
{
    // All work happens on a copy of the view, which leaves the caller's text untouched on failure.
    std::u16string_view rest = text;
    SkipWhiteSpace(rest);
    // The width is applied after the white space is skipped, and it includes the sign and any 0x
    // prefix.
    if (width > 0 && rest.size() > static_cast<size_t>(width))
        rest = rest.substr(0, static_cast<size_t>(width));
    size_t i = 0;
    bool negative = false;
    if (i < rest.size() && (rest[i] == u'+' || rest[i] == u'-'))
        negative = rest[i++] == u'-';
    // Base 0 takes the base from the prefix: "0x1F" is 31, "017" is 15 and "42" is 42. The leading
    // 0 of an octal number is not skipped, so a plain "0" still has a digit to parse.
    if (base == 0) {
        base = 10;
        if (i + 1 < rest.size() && rest[i] == u'0' && (rest[i + 1] | 0x20) == u'x' && i + 2 < rest.size() &&
            DigitValue(rest[i + 2]) < 16)
            base = 16, i += 2;
        else if (i < rest.size() && rest[i] == u'0')
            base = 8;
    } else if (base == 16 && i + 2 < rest.size() && rest[i] == u'0' && (rest[i + 1] | 0x20) == u'x' &&
               DigitValue(rest[i + 2]) < 16) {
        i += 2;
    }
    const size_t first = i;
    uint64_t magnitude = 0;
    bool overflow = false;
    // Digits are consumed even after an overflow, so the text moves past the whole number.
    while (i < rest.size() && DigitValue(rest[i]) < base) {
        const uint64_t next = magnitude * static_cast<uint64_t>(base) + static_cast<uint64_t>(DigitValue(rest[i]));
        // Dividing back gives the old magnitude only if the step did not wrap around 64 bits.
        if (next / static_cast<uint64_t>(base) != magnitude)
            overflow = true;
        magnitude = next;
        ++i;
    }
    if (i == first)
        return false;
    if (overflow)
        magnitude = std::numeric_limits<uint64_t>::max();
    // Negating in unsigned arithmetic avoids signed overflow: for -9223372036854775808 the
    // magnitude 2^63 negates to itself and casts to the smallest int64_t.
    value = static_cast<int64_t>(negative ? ~magnitude + 1 : magnitude);
    // The pointer difference is the white space skipped in front; i covers the sign, prefix and
    // digits.
    text.remove_prefix(static_cast<size_t>(rest.data() - text.data()) + i);
    return true;
}

bool ParseFloating(std::u16string_view& text, double& value, int32_t width)
{
    std::u16string_view rest = text;
    SkipWhiteSpace(rest);
    if (width > 0 && rest.size() > static_cast<size_t>(width))
        rest = rest.substr(0, static_cast<size_t>(width));
    bool hex = false;
    const size_t length = FloatLength(rest, hex);
    if (length == 0)
        return false;
    // Narrow copy for from_chars; numbers are short, longer ones are cut.
    char ascii[128];
    size_t n = 0;
    bool negative = false;
    for (size_t i = 0; i < length && n < sizeof(ascii); ++i) {
        const char16_t c = rest[i];
        // from_chars accepts no leading '+', so the sign is taken off here and applied to the
        // result at the end.
        if (i == 0 && (c == u'+' || c == u'-')) {
            negative = c == u'-';
            continue;
        }
        // The hexadecimal format of from_chars expects no "0x", so both characters are skipped.
        if (hex && n == 0 && c == u'0' && i + 1 < length && (rest[i + 1] | 0x20) == u'x') {
            ++i;
            continue;
        }
        ascii[n++] = static_cast<char>(c);
    }
    double parsed = 0.0;
    const auto result = std::from_chars(ascii, ascii + n, parsed, hex ? std::chars_format::hex : std::chars_format::general);
    // from_chars leaves its output unchanged when out of range, so the sign of the exponent
    // decides: "1e999" gives infinity and "1e-999" gives 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Like strtod: overflow gives infinity, underflow zero.
        bool exponentNegative = false;
        for (size_t i = 0; i < n; ++i)
            if ((ascii[i] | 0x20) == (hex ? 'p' : 'e'))
                exponentNegative = i + 1 < n && ascii[i + 1] == '-';
        parsed = exponentNegative ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = negative ? -parsed : parsed;
    text.remove_prefix(static_cast<size_t>(rest.data() - text.data()) + length);
    return true;
}

// Parses in double precision and then narrows; the value is not written on failure.
bool ParseFloat(std::u16string_view& text, float& value)
{
    double parsed;
    if (!ParseFloating(text, parsed))
        return false;
    value = static_cast<float>(parsed);
    return true;
}

int32_t ScanTextV(std::u16string_view text, std::u16string_view format, std::span<const ScanArg> args)
{
    // Kept so that %n can report how many characters have been consumed.
    const char16_t* const start = text.data();
    int32_t stored = 0;
    size_t next = 0;
    // Separate from the stored count because a suppressed conversion such as %*d stores nothing,
    // yet rules out the -1 result.
    bool converted = false;
    size_t i = 0;
    auto inputEnded = [&] { return text.empty(); };
    while (i < format.size()) {
        const char16_t f = format[i];
        if (IsWhiteSpace(f)) {
            SkipWhiteSpace(text);
            ++i;
            continue;
        }
        // Literal characters must match exactly. For "%%" the index moves to the second '%', which
        // is then compared as a literal after skipping white space.
        if (f != u'%' || (i + 1 < format.size() && format[i + 1] == u'%')) {
            if (f == u'%') {
                SkipWhiteSpace(text);
                ++i;
            }
            if (text.empty() || text[0] != format[i])
                return (!converted && inputEnded()) ? -1 : stored;
            text.remove_prefix(1);
            ++i;
            continue;
        }
        ++i;
        bool suppress = false;
        if (i < format.size() && format[i] == u'*')
            suppress = true, ++i;
        int32_t width = 0;
        // Capping after each digit keeps a long width from overflowing: the largest intermediate
        // value is 1048576 * 10 + 9.
        while (i < format.size() && format[i] >= u'0' && format[i] <= u'9')
            width = std::min(width * 10 + (format[i++] - u'0'), 1 << 20);
        // Length modifiers are skipped without effect, since each ScanArg knows its own type; %d,
        // %ld and %I64d parse alike.
        while (i < format.size()) {
            const std::u16string_view rest = format.substr(i);
            if (rest.starts_with(u"I64") || rest.starts_with(u"I32")) i += 3;
            else if (rest[0] == u'l' || rest[0] == u'h' || rest[0] == u'L' || rest[0] == u'w' || rest[0] == u'z' ||
                     rest[0] == u'j' || rest[0] == u't')
                ++i;
            else break;
        }
        if (i >= format.size())
            break;
        const char16_t conversion = format[i++];
        // With suppression, or once the arguments run out, the target is null: the conversion
        // still consumes text but is not counted.
        const ScanArg* target = (!suppress && next < args.size()) ? &args[next] : nullptr;
        // Uses up an argument but reads no text and does not add to the returned count, so it also
        // works at the end of the text.
        if (conversion == u'n') {
            if (target) {
                target->StoreSigned(text.data() - start);
                ++next;
            }
            continue;
        }
        // %c takes white space as ordinary characters.
        if (conversion != u'c')
            SkipWhiteSpace(text);
        if (text.empty())
            return converted ? stored : -1;
        bool ok = false;
        switch (conversion) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o': {
            const int base = conversion == u'i' ? 0 : (conversion == u'x' || conversion == u'X') ? 16 : conversion == u'o' ? 8 : 10;
            int64_t value;
            ok = ParseInteger(text, base, value, width);
            if (ok && target)
                target->StoreSigned(value);
            break;
        }
        case u'f':
        case u'F':
        case u'e':
        case u'E':
        case u'g':
        case u'G':
        case u'a':
        case u'A': {
            double value;
            ok = ParseFloating(text, value, width);
            if (ok && target)
                target->StoreFloating(value);
            break;
        }
        case u's':
        case u'S': {
            size_t n = 0;
            while (n < text.size() && !IsWhiteSpace(text[n]) && (width == 0 || n < static_cast<size_t>(width)))
                ++n;
            ok = n > 0;
            if (ok && target)
                target->StoreText(text.substr(0, n));
            text.remove_prefix(n);
            break;
        }
        case u'c':
        case u'C': {
            // Characters go through StoreText and are terminated like %s, so a single one needs a
            // buffer capacity of 2.
            const size_t n = std::min(text.size(), static_cast<size_t>(width == 0 ? 1 : width));
            ok = true;
            if (target)
                target->StoreText(text.substr(0, n));
            text.remove_prefix(n);
            break;
        }
        // A conversion not listed above, such as %[, ends the scan with the count so far.
        default:
            return stored;
        }
        if (!ok)
            return stored;
        converted = true;
        if (target) {
            ++stored;
            ++next;
        }
    }
    return stored;
}

} // namespace Tarv
