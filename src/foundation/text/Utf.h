#pragma once
// Conversions between the program's UTF-16 text and the UTF-8 of the
// operating system and of text files. Used only at those boundaries.
// Malformed input never fails: it becomes U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace Tarv {

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// Stores the UTF-8 form of one code point (at most four bytes) at `out` and
// returns the place after it.
unsigned char* EncodeUtf8(char32_t codePoint, unsigned char* out);

// Decodes one code point from UTF-8 at `pos`, advancing it; U+FFFD on a
// malformed or truncated sequence (one byte is consumed then).
char32_t DecodeUtf8(std::string_view text, size_t& pos);

} // namespace Tarv
