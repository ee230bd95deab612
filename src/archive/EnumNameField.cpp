#include "archive/EnumNameField.h"

#include "foundation/ErrorReport.h"

namespace Tarv {

namespace {

// The value found for the text, -1 for none: reported unless "Invalid".
int32_t Converted(int32_t found, std::u16string_view text)
{
    if (found >= 0)
        return found;
    if (text != kInvalidEnumName)
        ReportError(u"Failed to convert '%s' to an enum value.\n", text);
    return kInvalidEnumValue;
}

// One name under its label, converted by `convert` whether or not the
// label was there.
template <class Convert>
bool ReadName(Archive& archive, std::u16string_view label, int32_t& value, EnumNameText* text, Convert convert)
{
    EnumNameText name;
    const bool found = archive.ReadString(label, name.text, kEnumNameCapacity);
    value = convert(name.View());
    if (text)
        *text = name;
    return found;
}

} // namespace

int32_t EnumValueFromName(EnumNames names, std::u16string_view text)
{
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text)
            return static_cast<int32_t>(i);
    }
    return Converted(kInvalidEnumValue, text);
}

int32_t EnumValueFromName(const EnumNameIndex& index, std::u16string_view text)
{
    return Converted(index.Find(text), text);
}

std::u16string_view EnumNameOf(EnumNames names, int32_t value)
{
    if (value < 0 || static_cast<size_t>(value) >= names.size())
        return kInvalidEnumName;
    return names[static_cast<size_t>(value)];
}

const char16_t* EnumNameOrNull(EnumNames names, int32_t value)
{
    if (value < -1 || value >= static_cast<int32_t>(names.size()))
        return nullptr;
    return EnumNameOf(names, value).data();
}

bool ReadEnumField(Archive& archive, std::u16string_view label, EnumNames names, int32_t& value)
{
    EnumNameText text;
    if (!archive.ReadString(label, text.text, kEnumNameCapacity))
        return false;
    value = EnumValueFromName(names, text.View());
    return true;
}

bool ReadEnumName(Archive& archive, std::u16string_view label, EnumNames names, int32_t& value, EnumNameText* text)
{
    return ReadName(archive, label, value, text, [names](std::u16string_view name) {
        return EnumValueFromName(names, name);
    });
}

bool ReadEnumName(Archive& archive, std::u16string_view label, const EnumNameIndex& index, int32_t& value,
                  EnumNameText* text)
{
    return ReadName(archive, label, value, text, [&index](std::u16string_view name) {
        return EnumValueFromName(index, name);
    });
}

void WriteEnumField(Archive& archive, std::u16string_view label, EnumNames names, int32_t value)
{
    // A literal, so written in place with its terminator.
    archive.WriteString(label, EnumNameOf(names, value).data(), kEnumNameCapacity);
}

} // namespace Tarv
