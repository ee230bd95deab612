/*
 * Handles zero-terminated UTF-16 text in buffers of fixed capacity. Pointers become views through
 * View, which turns null into empty text, and the bounded writes meet in the TextBuffer form of
 * CopyText, which cuts and terminates. Appending, repeating and replacing build on it, while
 * comparisons that ignore case go through ToUpperChar.
 */
#include "foundation/text/WideString.h"

#include "foundation/text/CaseMapping.h"

#include <algorithm>
#include <vector>

namespace Tarv {

int32_t TextLength(const char16_t* text)
{
    if (!text)
        return 0;
    const char16_t* p = text;
    while (*p)
        ++p;
    return static_cast<int32_t>(p - text);
}

void CopyText(TextBuffer destination, std::u16string_view source)
{
    if (destination.capacity <= 0 || !destination.text)
        return;
    // One place is kept for the terminator: "hello" into a capacity of 4 gives "hel".
    const auto count = std::min<size_t>(source.size(), static_cast<size_t>(destination.capacity - 1));
    // memmove semantics: the source may overlap the destination
    std::copy_n(source.data(), count, destination.text);
    destination.text[count] = 0;
}

void CopyText(const char16_t* source, int32_t capacity, char16_t* destination)
{
    if (source == destination)
        return;
    CopyText(TextBuffer{destination, capacity}, View(source));
}

void AppendText(TextBuffer destination, std::u16string_view source)
{
    if (destination.capacity <= 0 || !destination.text)
        return;
    int32_t length = 0;
    // The search stops at the capacity, so a buffer without a terminator is not read past its end;
    // its last character is then replaced by one.
    while (length < destination.capacity && destination.text[length])
        ++length;
    if (length >= destination.capacity) {
        destination.text[destination.capacity - 1] = 0;
        return;
    }
    // The remaining capacity includes the terminator: "hello" in a buffer of 8 leaves 3, room for
    // two more characters.
    CopyText(TextBuffer{destination.text + length, destination.capacity - length}, source);
}

void AppendText(int32_t capacity, char16_t* destination, const char16_t* source)
{
    AppendText(TextBuffer{destination, capacity}, View(source));
}

// Null and empty text compare as equal. The sign is normalised because the view's compare promises
// no particular magnitude.
int32_t Compare(const char16_t* a, const char16_t* b)
{
    const int c = View(a).compare(View(b));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Equals(const char16_t* a, const char16_t* b)
{
    return View(a) == View(b);
}

// Decided by the case mapping alone, so digits and letters of scripts without case are neither
// lower nor upper.
bool IsLowerLetter(char16_t c)
{
    return SimpleUpperCase(c) != c;
}

bool IsUpperLetter(char16_t c)
{
    return SimpleLowerCase(c) != c;
}

char16_t ToUpperChar(char16_t c)
{
    return SimpleUpperCase(c);
}

char16_t ToLowerChar(char16_t c)
{
    return SimpleLowerCase(c);
}

// Lengths can be compared first because the mapping works one code unit to one.
bool EqualsNoCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (ToUpperChar(a[i]) != ToUpperChar(b[i]))
            return false;
    }
    return true;
}

bool EqualsNoCase(const char16_t* a, const char16_t* b)
{
    return EqualsNoCase(View(a), View(b));
}

// Includes the no-break space, so the scanner also skips it before numbers and ends a %s at it.
bool IsWhiteSpace(char16_t c)
{
    return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

// Null and empty text count as blank.
bool IsBlank(const char16_t* text)
{
    for (const char16_t c : View(text)) {
        if (!IsWhiteSpace(c))
            return false;
    }
    return true;
}

void ToLower(char16_t* text)
{
    for (; text && *text; ++text)
        *text = ToLowerChar(*text);
}

bool Contains(std::u16string_view text, std::u16string_view part)
{
    return text.find(part) != std::u16string_view::npos;
}

// A count of zero or less appends nothing; once the buffer is full, further rounds leave it
// unchanged.
void AppendRepeated(int32_t count, const char16_t* text, TextBuffer buffer)
{
    for (int32_t i = 0; i < count; ++i)
        AppendText(buffer, View(text));
}

void ReplaceAll(TextBuffer buffer, const char16_t* find, const char16_t* replacement)
{
    if (buffer.capacity <= 0 || !buffer.text)
        return;
    constexpr int32_t kAsideCapacity = 2024;
    char16_t aside[kAsideCapacity];
    // The result is rebuilt from the start of the same buffer, so the old text is read from this
    // copy. Inserted text is not searched again, and replacing "a" with "aa" therefore ends.
    CopyText(TextBuffer{aside, kAsideCapacity}, View(buffer.text));
    buffer.text[0] = 0;
    const std::u16string_view what = View(find);
    std::u16string_view rest = View(aside);
    while (!rest.empty()) {
        // An empty search text must not match: it would remove nothing from the rest and the loop
        // would not end.
        if (!what.empty() && rest.substr(0, what.size()) == what) {
            AppendText(buffer, View(replacement));
            rest.remove_prefix(what.size());
        } else {
            AppendText(buffer, rest.substr(0, 1));
            rest.remove_prefix(1);
        }
    }
}

// Keeps a single row of the edit-distance table, where row[j] is the cost of turning the part of a
// read so far into the first j characters of b. "cat" and "CART" are 1 apart.
int32_t NameDistanceNoCase(const char16_t* a, const char16_t* b)
{
    const std::u16string_view x = View(a);
    const std::u16string_view y = View(b);
    std::vector<int32_t> row(y.size() + 1);
    for (size_t j = 0; j <= y.size(); ++j)
        row[j] = static_cast<int32_t>(j);
    for (size_t i = 1; i <= x.size(); ++i) {
        int32_t diagonal = row[0];
        row[0] = static_cast<int32_t>(i);
        for (size_t j = 1; j <= y.size(); ++j) {
            const int32_t above = row[j];
            const int32_t cost = ToUpperChar(x[i - 1]) == ToUpperChar(y[j - 1]) ? 0 : 1;
            // At this point row[j] still holds the previous row's value and row[j - 1] already
            // this row's; diagonal saves the previous row's j - 1 entry, overwritten a step
            // earlier.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + cost});
            diagonal = above;
        }
    }
    return row[y.size()];
}

} // namespace Tarv
