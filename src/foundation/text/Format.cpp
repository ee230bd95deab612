/*
 * Expands printf-style wide formats over typed arguments. FormatTo is the core: it copies literal
 * runs to a sink, reads each conversion into a Spec and hands the next argument to PutArgument,
 * which picks integer, floating or text printing and turns to PutNatural when a text meets a
 * numeric conversion. The sink decides whether output is cut to a buffer or grows a string.
 * FormatFits walks a format through the same ReadSpec without printing, so both must agree on
 * which conversions use up an argument.
 */
#include "foundation/text/Format.h"

#include "foundation/text/Utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Tarv {

// Reads just the union member that the kind's constructor set; text kinds give 0 rather than
// exposing their pointer.
int64_t FormatArg::AsSigned() const
{
    switch (kind_) {
    case Kind::Signed:
        return signed_;
    case Kind::Unsigned:
    case Kind::Character:
    case Kind::Pointer:
        return static_cast<int64_t>(unsigned_);
    case Kind::Floating:
        if (std::isnan(floating_))
            return 0;
        // The bound is 2^63, one above INT64_MAX. Casting a double outside the int64 range is
        // undefined, so both ends saturate, and NaN has already become 0.
        if (floating_ >= 9.2233720368547758e18)
            return INT64_MAX;
        if (floating_ <= -9.2233720368547758e18)
            return INT64_MIN;
        return static_cast<int64_t>(floating_);
    default:
        return 0;
    }
}

// Going through the signed form loses no bits of an unsigned value, since both casts wrap modulo
// 2^64. A signed -1 comes back as all ones, which PutInteger then masks to the wanted width.
uint64_t FormatArg::AsUnsigned() const
{
    return static_cast<uint64_t>(AsSigned());
}

double FormatArg::AsFloating() const
{
    switch (kind_) {
    case Kind::Floating:
        return floating_;
    case Kind::Signed:
        return static_cast<double>(signed_);
    case Kind::Unsigned:
    case Kind::Character:
        return static_cast<double>(unsigned_);
    default:
        return 0.0;
    }
}

// Gives an empty view both for another kind and for a null pointer; IsNullText tells a null text
// from an empty one.
std::u16string_view FormatArg::WideText() const
{
    return kind_ == Kind::WideText && text_.pointer
               ? std::u16string_view(static_cast<const char16_t*>(text_.pointer), text_.length)
               : std::u16string_view();
}

std::string_view FormatArg::NarrowText() const
{
    return kind_ == Kind::NarrowText && text_.pointer
               ? std::string_view(static_cast<const char*>(text_.pointer), text_.length)
               : std::string_view();
}

namespace {

// Bounds that keep a hostile format from asking for gigabytes of padding.
constexpr int32_t kMaxWidth = 1 << 16;
// Also sizes the digit array in PutFloating, so the two change together.
constexpr int32_t kMaxPrecision = 400;

struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int32_t width = 0;
    // -1 means no precision was written, which is not the same as 0: a zero prints as "0" under
    // "%d" but as nothing under "%.0d".
    int32_t precision = -1;
    int32_t bits = 32; // integer width from the length modifier
    char16_t conversion = 0;
};

// Keeps length_ at most capacity - 1, so the terminator always has a place. Text past that is
// dropped while formatting runs on. The buffer is terminated only by Finish, which therefore comes
// last.
class BoundedSink final : public FormatSink {
public:
    explicit BoundedSink(TextBuffer buffer) : buffer_(buffer) {}
    void Put(std::u16string_view text) override
    {
        // One unit is held back for the terminator: with capacity 10 and 7 units stored, 2 more
        // fit.
        const auto room = static_cast<size_t>(std::max(0, buffer_.capacity - 1 - length_));
        const size_t count = std::min(room, text.size());
        std::copy_n(text.data(), count, buffer_.text + length_);
        length_ += static_cast<int32_t>(count);
    }
    int32_t Finish()
    {
        if (buffer_.capacity > 0 && buffer_.text)
            buffer_.text[length_] = 0;
        return length_;
    }

private:
    TextBuffer buffer_;
    int32_t length_ = 0;
};

// Holds a reference, so the string must outlive the sink.
class StringSink final : public FormatSink {
public:
    explicit StringSink(std::u16string& out) : out_(out) {}
    void Put(std::u16string_view text) override { out_.append(text); }

private:
    std::u16string& out_;
};

// Widens in chunks of 64 so that long digit strings need no allocation and few Put calls.
void PutAscii(FormatSink& sink, std::string_view text)
{
    char16_t wide[64];
    while (!text.empty()) {
        const size_t n = std::min(text.size(), std::size(wide));
        for (size_t i = 0; i < n; ++i)
            wide[i] = static_cast<unsigned char>(text[i]);
        sink.Put(std::u16string_view(wide, n));
        text.remove_prefix(n);
    }
}

void PutRepeated(FormatSink& sink, char16_t c, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
        sink.Put(c);
}

// Lays out sign/prefix, zero padding and digits inside the field width.
void PutField(FormatSink& sink, const Spec& spec, std::string_view prefix, std::string_view body, bool zeroPad)
{
    const auto length = static_cast<int32_t>(prefix.size() + body.size());
    // The width is a minimum: a longer field gets no padding and is never cut.
    const int32_t pad = std::max(0, spec.width - length);
    if (!spec.left && !zeroPad)
        PutRepeated(sink, u' ', pad);
    PutAscii(sink, prefix);
    // Zeros go between prefix and digits, so "-" and "42" in width 6 give "-00042". The left flag
    // wins over zero padding.
    if (!spec.left && zeroPad)
        PutRepeated(sink, u'0', pad);
    PutAscii(sink, body);
    if (spec.left)
        PutRepeated(sink, u' ', pad);
}

void PutText(FormatSink& sink, const Spec& spec, std::u16string_view text)
{
    // For text the precision is a maximum, counted in UTF-16 units and applied before the width:
    // "%5.2s" of "abc" gives three spaces and "ab".
    if (spec.precision >= 0 && text.size() > static_cast<size_t>(spec.precision))
        text = text.substr(0, static_cast<size_t>(spec.precision));
    const int32_t pad = std::max(0, spec.width - static_cast<int32_t>(text.size()));
    if (!spec.left)
        PutRepeated(sink, u' ', pad);
    sink.Put(text);
    if (spec.left)
        PutRepeated(sink, u' ', pad);
}

// Cuts the value to spec.bits, splits it into sign and magnitude, and builds the digits apart from
// the prefix so that PutField can pad between them.
void PutInteger(FormatSink& sink, const Spec& spec, const FormatArg& arg)
{
    const char c = static_cast<char>(spec.conversion);
    const bool isSigned = c == 'd' || c == 'i';
    // Shifting a 64-bit value by 64 is undefined, so the full width has its own case.
    const uint64_t mask = spec.bits >= 64 ? ~uint64_t{0} : ((uint64_t{1} << spec.bits) - 1);
    uint64_t magnitude = arg.AsUnsigned() & mask;
    bool negative = false;
    // The top bit of the cut value is its sign. 200 under "%hhd" is 0xC8 with bit 7 set, so the
    // magnitude becomes 56 and "-56" is printed. Negating in unsigned arithmetic also keeps the
    // lowest value of each width from overflowing.
    if (isSigned && spec.bits < 64 && (magnitude >> (spec.bits - 1)) != 0)
        magnitude = (~magnitude + 1) & mask, negative = true;
    else if (isSigned && spec.bits >= 64 && arg.AsSigned() < 0)
        magnitude = ~magnitude + 1, negative = true;

    const int base = (c == 'x' || c == 'X') ? 16 : (c == 'o' ? 8 : 10);
    char digits[72];
    auto end = std::to_chars(digits, digits + sizeof(digits), magnitude, base).ptr;
    if (c == 'X')
        std::transform(digits, end, digits, [](char d) { return static_cast<char>(d >= 'a' ? d - 32 : d); });
    std::string body(digits, end);
    if (spec.precision == 0 && magnitude == 0)
        body.clear();
    // For integers the precision is a minimum digit count: "%.5d" of 42 gives "00042".
    if (spec.precision > static_cast<int32_t>(body.size()))
        body.insert(0, static_cast<size_t>(spec.precision) - body.size(), '0');

    std::string prefix;
    if (negative)
        prefix = "-";
    else if (isSigned && spec.plus)
        prefix = "+";
    else if (isSigned && spec.space)
        prefix = " ";
    if (spec.alternate && magnitude != 0 && base == 16)
        prefix += c == 'X' ? "0X" : "0x";
    // The octal mark is a leading zero in the digits, added only when none is there: 8 gives
    // "010", and 0 stays "0". It runs after the precision step, which may have supplied the zero
    // already or emptied the body.
    if (spec.alternate && base == 8 && (body.empty() || body[0] != '0'))
        body.insert(body.begin(), '0');
    // A written precision switches the zero flag off, so the rest of the width is filled with
    // spaces.
    PutField(sink, spec, prefix, body, spec.zero && spec.precision < 0);
}

void PutFloating(FormatSink& sink, const Spec& spec, double value)
{
    const char c = static_cast<char>(spec.conversion);
    const bool upper = c == 'F' || c == 'E' || c == 'G' || c == 'A';
    std::string prefix;
    // signbit also catches negative zero, which a comparison with 0 would miss; NaN never gets a
    // minus.
    if (std::signbit(value) && !std::isnan(value))
        prefix = "-";
    else if (spec.plus)
        prefix = "+";
    else if (spec.space)
        prefix = " ";
    const double magnitude = std::fabs(value);

    // Infinity and NaN are padded with spaces even under the zero flag, since zeros before a word
    // would make no sense.
    if (!std::isfinite(magnitude)) {
        const char* word = std::isnan(magnitude) ? (upper ? "NAN" : "nan") : (upper ? "INF" : "inf");
        PutField(sink, spec, prefix, word, false);
        return;
    }

    // The largest double has 309 digits before the point; with the point and 400 decimals that is
    // 710 characters, so to_chars has room in every format. Its error code is not looked at, which
    // makes this bound matter.
    char digits[kMaxPrecision + 400];
    // Six decimals are the printf default; for hex, -1 selects the shortest exact form below.
    const int precision = spec.precision < 0 ? (c == 'a' || c == 'A' ? -1 : 6) : spec.precision;
    std::to_chars_result result{};
    switch (c) {
    case 'e':
    case 'E':
        result = std::to_chars(digits, digits + sizeof(digits), magnitude, std::chars_format::scientific, precision);
        break;
    case 'g':
    case 'G':
        result = std::to_chars(digits, digits + sizeof(digits), magnitude, std::chars_format::general,
                               precision == 0 ? 1 : precision);
        break;
    case 'a':
    case 'A':
        result = precision < 0 ? std::to_chars(digits, digits + sizeof(digits), magnitude, std::chars_format::hex)
                               : std::to_chars(digits, digits + sizeof(digits), magnitude, std::chars_format::hex,
                                               precision);
        // to_chars writes no "0x". Placing it in the prefix puts it after the sign and before any
        // zero padding.
        prefix += upper ? "0X" : "0x";
        break;
    default:
        result = std::to_chars(digits, digits + sizeof(digits), magnitude, std::chars_format::fixed, precision);
        break;
    }
    std::string body(digits, result.ptr);
    // The alternate form demands a point even without decimals, placed ahead of any exponent: 3
    // gives "3." under "%#.0f" and "3.e+00" under "%#.0e".
    if (spec.alternate && body.find('.') == std::string::npos) {
        const size_t exponent = body.find_first_of("eEpP");
        body.insert(body.begin() + static_cast<std::ptrdiff_t>(exponent == std::string::npos ? body.size() : exponent), '.');
    }
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(),
                       [](char d) { return static_cast<char>(d >= 'a' && d <= 'z' ? d - 32 : d); });
    PutField(sink, spec, prefix, body, spec.zero);
}

void PutNatural(FormatSink& sink, const Spec& spec, const FormatArg& arg);

// Takes the spec by value because several cases rewrite it before passing it on. Texts are sent to
// PutNatural by the numeric and character conversions, as the numeric accessors would only give 0
// for them.
void PutArgument(FormatSink& sink, Spec spec, const FormatArg& arg)
{
    switch (spec.conversion) {
    case u'd':
    case u'i':
    case u'u':
    case u'x':
    case u'X':
    case u'o':
        if (arg.IsText()) {
            PutNatural(sink, spec, arg);
            return;
        }
        if (arg.kind() == FormatArg::Kind::Floating) {
            // A float given for an integer conversion prints as a float.
            spec.conversion = u'g';
            // An integer precision counts minimum digits, while "%g" would read it as significant
            // digits, so it is dropped: 2.5 under "%.1d" prints "2.5".
            spec.precision = -1;
            PutFloating(sink, spec, arg.AsFloating());
            return;
        }
        PutInteger(sink, spec, arg);
        return;
    case u'f':
    case u'F':
    case u'e':
    case u'E':
    case u'g':
    case u'G':
    case u'a':
    case u'A':
        if (arg.IsText()) {
            PutNatural(sink, spec, arg);
            return;
        }
        PutFloating(sink, spec, arg.AsFloating());
        return;
    case u'c':
    case u'C':
        if (arg.IsText()) {
            PutNatural(sink, spec, arg);
            return;
        }
        {
            const auto unit = static_cast<char16_t>(arg.AsUnsigned());
            // A precision would act as a text limit here, and "%.0c" would lose the character.
            spec.precision = -1;
            PutText(sink, spec, std::u16string_view(&unit, 1));
        }
        return;
    // Prints sixteen uppercase hex digits without a "0x" unless '#' is given: 0x1A2B becomes
    // 0000000000001A2B.
    case u'p': {
        spec.conversion = u'X';
        spec.precision = 16;
        spec.bits = 64;
        PutInteger(sink, spec, arg);
        return;
    }
    default: // s, S, Z
        PutNatural(sink, spec, arg);
        return;
    }
}

// An argument in its own form, whatever the conversion asked for.
void PutNatural(FormatSink& sink, const Spec& spec, const FormatArg& arg)
{
    // Width and flags survive in the copy; conversion, size and precision are replaced because
    // they were written for another kind of argument.
    Spec natural = spec;
    switch (arg.kind()) {
    case FormatArg::Kind::WideText:
        PutText(sink, spec, arg.IsNullText() ? std::u16string_view(u"(null)") : arg.WideText());
        return;
    case FormatArg::Kind::NarrowText:
        // The conditional yields a temporary string that lives until PutText returns, so the view
        // on it stays valid. The precision counts units after conversion from UTF-8, not bytes.
        PutText(sink, spec, arg.IsNullText() ? std::u16string(u"(null)") : FromUtf8(arg.NarrowText()));
        return;
    case FormatArg::Kind::Character: {
        const auto unit = static_cast<char16_t>(arg.AsUnsigned());
        natural.precision = -1;
        PutText(sink, natural, std::u16string_view(&unit, 1));
        return;
    }
    case FormatArg::Kind::Floating:
        natural.conversion = u'g';
        natural.precision = -1;
        PutFloating(sink, natural, arg.AsFloating());
        return;
    case FormatArg::Kind::Unsigned:
    case FormatArg::Kind::Pointer:
        natural.conversion = u'u';
        // The full 64 bits are printed whatever length modifier was written, so a large value
        // under "%s" is not cut to 32.
        natural.bits = 64;
        natural.precision = -1;
        PutInteger(sink, natural, arg);
        return;
    case FormatArg::Kind::Signed:
        natural.conversion = u'd';
        natural.bits = 64;
        natural.precision = -1;
        PutInteger(sink, natural, arg);
        return;
    }
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Reads all digits but clamps after each one, so a long number cannot overflow: "99999" with limit
// 65536 gives 65536. Without digits the result is 0, which makes "%.f" the same as "%.0f".
int32_t ParseCount(std::u16string_view format, size_t& i, int32_t limit)
{
    int64_t value = 0;
    while (i < format.size() && IsDigit(format[i])) {
        value = std::min<int64_t>(value * 10 + (format[i] - u'0'), limit);
        ++i;
    }
    return static_cast<int32_t>(value);
}

// Uses up one argument, or gives 0 when none is left. The range is symmetric so that a negative
// width can be negated within the limit.
int32_t TakeCount(std::span<const FormatArg> args, size_t& next, int32_t limit)
{
    if (next >= args.size())
        return 0;
    return static_cast<int32_t>(std::clamp<int64_t>(args[next++].AsSigned(), -limit, limit));
}

// A conversion as written: its flags, width, precision and length; a
// width or precision of '*' is taken from the arguments.
struct WrittenSpec {
    Spec spec;
    bool widthFromArgument = false;
    bool precisionFromArgument = false;
};

// Letters listed here take an argument. One added without a case in PutArgument falls to its
// default and prints in the argument's natural form.
bool IsConversion(char16_t c)
{
    switch (c) {
    case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': case u'c': case u'C': case u's': case u'S':
    case u'Z': case u'f': case u'F': case u'e': case u'E': case u'g': case u'G': case u'a': case u'A': case u'p':
    case u'n':
        return true;
    default:
        return false;
    }
}

// Reads what follows a '%' up to the conversion character, where i ends
// (or at the end of the format). Characters are compared one at a time:
// every report is formatted through here, and string-view helpers cost a
// call each in the sanitizer build.
WrittenSpec ReadSpec(std::u16string_view format, size_t& i)
{
    WrittenSpec written;
    Spec& spec = written.spec;
    const size_t size = format.size();
    const char16_t* text = format.data();
    // The character `ahead` places on, or 0 past the end.
    const auto at = [&](size_t ahead) { return i + ahead < size ? text[i + ahead] : u'\0'; };
    // Flags may come in any order or be repeated. A '0' here is a flag, so "%08d" sets zero and
    // leaves 8 as the width.
    for (; i < size; ++i) {
        const char16_t f = text[i];
        if (f == u'-') spec.left = true;
        else if (f == u'+') spec.plus = true;
        else if (f == u' ') spec.space = true;
        else if (f == u'#') spec.alternate = true;
        else if (f == u'0') spec.zero = true;
        else break;
    }
    if (at(0) == u'*') {
        ++i;
        written.widthFromArgument = true;
    } else {
        spec.width = ParseCount(format, i, kMaxWidth);
    }
    if (at(0) == u'.') {
        ++i;
        if (at(0) == u'*') {
            ++i;
            written.precisionFromArgument = true;
        } else {
            spec.precision = ParseCount(format, i, kMaxPrecision);
        }
    }
    // Length modifiers, in both the C and the I64 spellings.
    while (i < size) {
        // Longer spellings are tested first: were a lone 'l' tested before "ll", "%lld" would pass
        // as two of them and stay at 32 bits. A single 'l' leaves the size alone, so "%ld" prints
        // 32 bits.
        const char16_t c = text[i];
        if (c == u'I' && at(1) == u'6' && at(2) == u'4') { spec.bits = 64; i += 3; }
        else if (c == u'I' && at(1) == u'3' && at(2) == u'2') { spec.bits = 32; i += 3; }
        else if (c == u'l' && at(1) == u'l') { spec.bits = 64; i += 2; }
        else if (c == u'h' && at(1) == u'h') { spec.bits = 8; i += 2; }
        else if (c == u'h') { spec.bits = 16; ++i; }
        else if (c == u'l' || c == u'w' || c == u'L') { ++i; }
        else if (c == u'I' || c == u'z' || c == u'j' || c == u't') { spec.bits = 64; ++i; }
        else break;
    }
    return written;
}

// Where the next '%' at or after `from` stands; the size when none does.
// The bytes are searched with memchr, which outruns a loop over the units
// (most of a report's format is literal text); a byte 0x25 is a '%' only
// when its whole unit is.
size_t NextPercent(std::u16string_view format, size_t from)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(format.data());
    const size_t size = format.size() * sizeof(char16_t);
    for (size_t at = from * sizeof(char16_t); at < size;) {
        const void* hit = std::memchr(bytes + at, u'%', size - at);
        if (!hit)
            break;
        // The hit may be either byte of a unit; the division finds the unit. U+2500 contains a
        // byte 0x25 yet is no '%', hence the check that follows.
        const size_t unit = static_cast<size_t>(static_cast<const unsigned char*>(hit) - bytes) / sizeof(char16_t);
        if (format[unit] == u'%')
            return unit;
        // Resumes at the next whole unit, which also passes over a second 0x25 byte in the same
        // one.
        at = (unit + 1) * sizeof(char16_t);
    }
    return format.size();
}

// Characters and bools count as numbers, so both fit "%d".
bool IsNumber(const FormatArg& arg)
{
    return !arg.IsText() && arg.kind() != FormatArg::Kind::Pointer;
}

// Whether the argument is of the kind the conversion prints.
bool Fits(char16_t conversion, const FormatArg& arg)
{
    static constexpr std::u16string_view kTextConversions = u"sSZ";
    static constexpr std::u16string_view kFloatConversions = u"fFeEgGaA";
    if (kTextConversions.find(conversion) != std::u16string_view::npos)
        return arg.IsText();
    if (conversion == u'p' || conversion == u'n')
        return false;
    if (kFloatConversions.find(conversion) != std::u16string_view::npos)
        return IsNumber(arg);
    // Whole-number and character conversions remain here. They refuse a floating argument, whereas
    // the float conversions above accept an integer.
    return IsNumber(arg) && arg.kind() != FormatArg::Kind::Floating;
}

} // namespace

void FormatTo(FormatSink& sink, std::u16string_view format, std::span<const FormatArg> args)
{
    // Counts the arguments used so far. A conversion takes them in the order width, precision,
    // value.
    size_t next = 0;
    size_t i = 0;
    while (i < format.size()) {
        const size_t literal = NextPercent(format, i);
        if (literal != i) {
            sink.Put(std::u16string_view(format.data() + i, literal - i));
            if (literal == format.size())
                return;
            i = literal;
        }
        // Remembers the '%' so that an unfinished or unknown conversion can be printed as written.
        const size_t start = i++;
        if (i < format.size() && format[i] == u'%') {
            sink.Put(u'%');
            ++i;
            continue;
        }
        // A conversion straight after the '%' (most are) has the plain spec:
        // no flag, width, precision or length is spelt with its letters.
        const WrittenSpec written =
            i < format.size() && IsConversion(format[i]) ? WrittenSpec{} : ReadSpec(format, i);
        Spec spec = written.spec;
        if (written.widthFromArgument) {
            spec.width = TakeCount(args, next, kMaxWidth);
            // A negative width from an argument means left alignment: -8 acts as "%-8".
            if (spec.width < 0)
                spec.left = true, spec.width = -spec.width;
        }
        if (written.precisionFromArgument) {
            spec.precision = TakeCount(args, next, kMaxPrecision);
            if (spec.precision < 0)
                spec.precision = -1;
        }
        // The format ended inside a conversion, so "50%" prints as "50%".
        if (i >= format.size()) {
            sink.Put(format.substr(start));
            return;
        }
        spec.conversion = format[i++];
        if (!IsConversion(spec.conversion)) {
            sink.Put(format.substr(start, i - start));
            continue;
        }
        if (next >= args.size())
            continue; // a missing argument prints nothing
        // "%n" still uses up its argument, which keeps later conversions matched to theirs, but
        // writes nothing.
        const FormatArg& arg = args[next++];
        if (spec.conversion != u'n')
            PutArgument(sink, spec, arg);
    }
}

bool FormatFits(std::u16string_view format, std::span<const FormatArg> args)
{
    size_t next = 0;
    for (size_t i = format.find(u'%'); i != std::u16string_view::npos; i = format.find(u'%', i)) {
        ++i;
        if (i < format.size() && format[i] == u'%') {
            ++i;
            continue;
        }
        const WrittenSpec written = ReadSpec(format, i);
        // Stricter than FormatTo: a format that ends inside a conversion is refused here, though
        // FormatTo would print it as text.
        if (written.widthFromArgument || written.precisionFromArgument || i >= format.size())
            return false;
        const char16_t conversion = format[i++];
        if (!IsConversion(conversion))
            continue; // printed as it stands
        // The bounds test comes first, so args[next++] is evaluated only for an argument that
        // exists.
        if (next >= args.size() || !Fits(conversion, args[next++]))
            return false;
    }
    return true;
}

int32_t FormatTextV(TextBuffer buffer, std::u16string_view format, std::span<const FormatArg> args)
{
    // With no room even for a terminator, nothing is written.
    if (buffer.capacity <= 0 || !buffer.text)
        return 0;
    BoundedSink sink(buffer);
    FormatTo(sink, format, args);
    return sink.Finish();
}

std::u16string FormatStringV(std::u16string_view format, std::span<const FormatArg> args)
{
    std::u16string out;
    StringSink sink(out);
    FormatTo(sink, format, args);
    return out;
}

// Each thread has its own buffer, so threads do not overwrite one another. Arguments must not
// point into it, since the output would overwrite them while they are being read.
TextBuffer StaticFormatBuffer()
{
    thread_local char16_t buffer[kStaticFormatBufferCapacity];
    return {buffer, kStaticFormatBufferCapacity};
}

} // namespace Tarv
