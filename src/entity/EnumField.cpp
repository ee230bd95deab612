#include "entity/EnumField.h"

#include "foundation/ErrorReport.h"

namespace Tarv {

int32_t EnumFromName(std::span<const std::u16string_view> names, std::u16string_view text)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text)
            return static_cast<int32_t>(i);
    }
    if (text != kInvalidEnumName)
        ReportError(u"Failed to convert '%s' to an enum value.\n", text);
    return -1;
}

std::u16string_view EnumName(std::span<const std::u16string_view> names, int32_t value)
{
    if (value < 0 || static_cast<size_t>(value) >= names.size())
        return kInvalidEnumName;
    return names[static_cast<size_t>(value)];
}

bool ReadEnumName(Archive& archive, std::u16string_view label, std::span<const std::u16string_view> names,
                  int32_t& value, EnumNameText* text)
{
    EnumNameText name;
    const bool found = archive.ReadString(label, name.text, kEnumNameCapacity);
    value = EnumFromName(names, name.View());
    if (text)
        *text = name;
    return found;
}

void WriteEnumName(Archive& archive, std::u16string_view label, std::span<const std::u16string_view> names,
                   int32_t value)
{
    const EnumNameText name(EnumName(names, value));
    archive.WriteString(label, name.text, kEnumNameCapacity);
}

} // namespace Tarv
