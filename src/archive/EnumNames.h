#pragma once
// Enumerations stored by name. A value is written as its name; a name reads
// back by exact, case-sensitive comparison with the names in value order
// (the first equal one wins). "Invalid" names -1 and reads as -1 silently;
// any other name that matches nothing is reported and reads as -1, so a
// file naming a value this build does not know never yields one out of
// range.

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

class Archive;

// The names of the values 0, 1, 2, ... in order.
using EnumNameTable = std::span<const std::u16string_view>;

inline constexpr std::u16string_view kInvalidEnumName = u"Invalid";
// The capacity of the string an enumeration is stored in.
inline constexpr int32_t kEnumNameCapacity = 256;

int32_t EnumValueFromName(EnumNameTable names, std::u16string_view text);
// "Invalid" for -1 and for any value the table does not name.
std::u16string_view EnumNameFromValue(EnumNameTable names, int32_t value);

// The name stored under label, converted. A name that cannot be read
// converts as the empty text (-1, reported). Answers whether it was read.
bool ReadEnumName(Archive& archive, std::u16string_view label, EnumNameTable names, int32_t& value);
void WriteEnumName(Archive& archive, std::u16string_view label, EnumNameTable names, int32_t value);

} // namespace Tarv
