/*
 * Builds the letter table once, on first use, and looks it up both ways: by position for a label,
 * by linear search for a typed character.
 */
#include "ui/debug/DebugKeyLetters.h"

namespace Tarv {

namespace {

const DebugKeyLetters& KeyLetterTable()
{
    static const DebugKeyLetters table = [] {
        DebugKeyLetters built;
        BuildDebugKeyLetters(built);
        return built;
    }();
    return table;
}

} // namespace

void BuildDebugKeyLetters(DebugKeyLetters& table)
{
    table.Clear();
    // The order of the three loops fixes the indices: 'a' is 0, 'A' is 26, '0' is 52 and '9' is
    // 61.
    for (char16_t c = u'a'; c <= u'z'; ++c)
        table.PushBack(c);
    for (char16_t c = u'A'; c <= u'Z'; ++c)
        table.PushBack(c);
    for (char16_t c = u'0'; c <= u'9'; ++c)
        table.PushBack(c);
}

char16_t DebugKeyLetter(int32_t index)
{
    const DebugKeyLetters& table = KeyLetterTable();
    return index >= 0 && index < table.Count() ? table[index] : u' ';
}

int32_t DebugKeyLetterIndex(char16_t letter)
{
    const DebugKeyLetters& table = KeyLetterTable();
    for (int32_t i = 0; i < table.Count(); ++i) {
        if (table[i] == letter)
            return i;
    }
    return -1;
}

} // namespace Tarv
