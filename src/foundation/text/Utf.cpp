/*
 * Converts between UTF-8 and UTF-16 by way of single code points. ToUtf8 joins surrogate pairs and
 * hands each code point to the encoder, while FromUtf8 calls DecodeUtf8 until the input is used up
 * and splits large code points into pairs. Malformed input on either side turns into the
 * replacement character and conversion continues.
 */
#include "foundation/text/Utf.h"

namespace Tarv {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

// The value picks the length, and each byte after the first carries six bits: U+20AC becomes E2 82
// AC. The code point is not checked here, so callers pass a valid one.
unsigned char* EncodeUtf8(char32_t cp, unsigned char* out)
{
    if (cp < 0x80) {
        *out++ = static_cast<unsigned char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<unsigned char>(0xC0 | (cp >> 6));
        *out++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<unsigned char>(0xE0 | (cp >> 12));
        *out++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<unsigned char>(0xF0 | (cp >> 18));
        *out++ = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    unsigned char bytes[4];
    out.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(EncodeUtf8(cp, bytes) - bytes));
}

// The position must be inside the text, since the first byte is read without a check.
char32_t DecodeUtf8(std::string_view text, size_t& pos)
{
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80)
        return lead;
    int extra;
    char32_t cp;
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1; cp = lead & 0x1F; minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2; cp = lead & 0x0F; minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3; cp = lead & 0x07; minimum = 0x10000;
    } else {
        // Reached for a stray continuation byte or a lead of F8 and above.
        return kReplacement;
    }
    // The caller's position moves past the sequence only on success. For the bytes E2 41 the
    // result is U+FFFD, and the next call reads 41 as 'A'.
    size_t p = pos;
    for (int i = 0; i < extra; ++i, ++p) {
        if (p >= text.size() || !IsContinuation(static_cast<unsigned char>(text[p])))
            return kReplacement;
        cp = (cp << 6) | (static_cast<unsigned char>(text[p]) & 0x3F);
    }
    // The minimum rejects overlong forms: C0 80 would decode to 0, below the 0x80 a two-byte form
    // must reach.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return kReplacement;
    pos = p;
    return cp;
}

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            // Each half holds ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            // A surrogate without its partner has no valid UTF-8 form.
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::u16string FromUtf8(std::string_view text)
{
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t cp = DecodeUtf8(text, pos);
        if (cp >= 0x10000) {
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

} // namespace Tarv
