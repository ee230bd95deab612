/*
 * Reads an enumeration's stored name and converts it to its number.
 */
#include "entity/EnumField.h"

namespace Tarv {

bool ReadEnumName(Archive& archive, std::u16string_view label, std::span<const std::u16string_view> names,
                  int32_t& value, EnumNameText* text)
{
    EnumNameText name;
    const bool found = archive.ReadString(label, name.text, kEnumNameCapacity);
    value = EnumValueFromName(names, name.View());
    if (text)
        *text = name;
    // Set before the conversion, so an unknown name under a present label still gives true.
    return found;
}

} // namespace Tarv
