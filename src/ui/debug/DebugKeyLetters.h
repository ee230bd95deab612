#pragma once
// The key letters that label the entries of the debug menus and the
// profiler card: 'a' to 'z', 'A' to 'Z', then '0' to '9'. Entry i is
// labelled with letter i; from the 63rd entry on an entry has a blank, and
// typing a letter chooses the entry it labels.

#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

inline constexpr int32_t kDebugKeyLetterCount = 62;

using DebugKeyLetters = FixedVector<char16_t, 100>;

void BuildDebugKeyLetters(DebugKeyLetters& table);
// The letter of entry i; a blank from the 63rd entry on.
char16_t DebugKeyLetter(int32_t index);
// The entry the letter labels; -1 for a character that labels none.
int32_t DebugKeyLetterIndex(char16_t letter);

} // namespace Tarv
