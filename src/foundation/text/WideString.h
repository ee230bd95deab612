#pragma once
// Text is UTF-16 code units, zero-terminated. Every copy, append and
// formatted write into a buffer is bounded by the buffer's capacity and cuts
// what does not fit, so no text operation writes past its buffer.

#include <cstdint>
#include <string_view>

namespace Tarv {

// A {pointer, capacity} reference to a wide-character buffer.
struct TextBuffer {
    char16_t* text;
    int32_t capacity;
};

int32_t TextLength(const char16_t* text);
inline std::u16string_view View(const char16_t* text)
{
    return text ? std::u16string_view(text, static_cast<size_t>(TextLength(text))) : std::u16string_view();
}

// Copies at most capacity - 1 characters and always terminates; a capacity
// of 0 copies nothing.
void CopyText(const char16_t* source, int32_t capacity, char16_t* destination);
void CopyText(TextBuffer destination, std::u16string_view source);
// Appends within the capacity, cutting and terminating the same way.
void AppendText(int32_t capacity, char16_t* destination, const char16_t* source);
void AppendText(TextBuffer destination, std::u16string_view source);

// Case-sensitive, code unit by code unit: -1, 0 or 1.
int32_t Compare(const char16_t* a, const char16_t* b);
bool Equals(const char16_t* a, const char16_t* b);
// Equal once every letter is folded onto its upper-case form, in every
// script of the Basic Multilingual Plane (see CaseMapping.h).
bool EqualsNoCase(const char16_t* a, const char16_t* b);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);
bool IsBlank(const char16_t* text);
bool IsWhiteSpace(char16_t c);
// Letters that have an upper-case form, and those that have a lower-case one.
bool IsLowerLetter(char16_t c);
bool IsUpperLetter(char16_t c);
char16_t ToUpperChar(char16_t c);
char16_t ToLowerChar(char16_t c);
void ToLower(char16_t* text);
// Whether `text` contains `part` anywhere.
bool Contains(std::u16string_view text, std::u16string_view part);

void AppendRepeated(int32_t count, const char16_t* text, TextBuffer buffer);
void ReplaceAll(TextBuffer buffer, const char16_t* find, const char16_t* replacement);

// Case-insensitive edit distance (insertions, deletions, substitutions), used
// to pick the closest of several names.
int32_t NameDistanceNoCase(const char16_t* a, const char16_t* b);

} // namespace Tarv
