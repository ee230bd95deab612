#pragma once
// Enumerations stored by name. A file names a value by the text of its
// name, so files stay readable and survive renumbering. Names compare
// exactly (case-sensitive) against the table, in value order; "Invalid"
// stands for -1 silently, and any other unknown text gives -1 with a
// report. Writing stores the value's name ("Invalid" for a value outside
// the table).

#include "archive/Archive.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

using EnumNames = std::span<const std::u16string_view>;

constexpr int32_t kInvalidEnumValue = -1;
inline constexpr std::u16string_view kInvalidEnumName = u"Invalid";
// The capacity of the text read for a stored enumeration.
constexpr int32_t kEnumNameCapacity = 256;

int32_t EnumValueFromName(EnumNames names, std::u16string_view text);
std::u16string_view EnumNameOf(EnumNames names, int32_t value);

// False, with the value unchanged, when the archive cannot supply the text.
bool ReadEnumField(Archive& archive, std::u16string_view label, EnumNames names, int32_t& value);
void WriteEnumField(Archive& archive, std::u16string_view label, EnumNames names, int32_t value);

} // namespace Tarv
