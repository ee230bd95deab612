/*
 * Converts between enumeration values and stored names by plain table search: reading takes text
 * from the archive and then looks it up, writing looks up the name first.
 */
#include "archive/EnumNames.h"

#include "archive/Archive.h"
#include "foundation/ErrorReport.h"
#include "foundation/FixedString.h"

namespace Tarv {

int32_t EnumValueFromName(EnumNameTable names, std::u16string_view text)
{
    // The table is searched before "Invalid" is considered, so a table that lists that name itself
    // yields its index.
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text)
            return static_cast<int32_t>(i);
    }
    if (text != kInvalidEnumName)
        ReportError(u"Failed to convert '%s' to an enum value.\n", text);
    return -1;
}

std::u16string_view EnumNameFromValue(EnumNameTable names, int32_t value)
{
    if (value < 0 || static_cast<size_t>(value) >= names.size())
        return kInvalidEnumName;
    return names[static_cast<size_t>(value)];
}

bool ReadEnumName(Archive& archive, std::u16string_view label, EnumNameTable names, int32_t& value)
{
    FixedString<kEnumNameCapacity> name;
    const bool read = archive.ReadString(label, name.text, kEnumNameCapacity);
    if (!read)
        name.Clear();
    // Assigned even after a failed read, so the caller's old value is lost unless it kept a copy.
    value = EnumValueFromName(names, name.View());
    return read;
}

void WriteEnumName(Archive& archive, std::u16string_view label, EnumNameTable names, int32_t value)
{
    // The archive takes terminated text.
    const FixedString<kEnumNameCapacity> name(EnumNameFromValue(names, value));
    archive.WriteString(label, name.c_str(), kEnumNameCapacity);
}

} // namespace Tarv
