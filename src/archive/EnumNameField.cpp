/*
 * Stores enumerations as text: writing looks up the name of a value, and reading turns a name back
 * into its position in the list. Reading either scans the names in order or probes an
 * EnumNameIndex, a hash table over slots the caller provides; both ways the first of equal names
 * wins. Either result passes through Converted, which reports text that matches no name.
 */
#include "archive/EnumNameField.h"

#include "foundation/ErrorReport.h"

#include <algorithm>
#include <cstring>
#include <functional>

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

// A whole compare of the code units, after the lengths.
bool SameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

} // namespace

// The slots stay the caller's storage, so they must outlive the index and number at least
// SlotCount. Masking wraps a probe correctly only for a power of two: 8 slots give mask 7, so slot
// 7 is followed by 0.
EnumNameIndex::EnumNameIndex(EnumNames names, std::span<int32_t> slots)
    : names_(names), slots_(slots.first(SlotCount(names.size()))), mask_(slots_.size() - 1)
{
    std::fill(slots_.begin(), slots_.end(), -1);
    // In value order, so that of equal names the first holds the slot.
    for (size_t value = 0; value < names.size(); ++value) {
        if (Find(names[value]) >= 0)
            continue;
        size_t slot = std::hash<std::u16string_view>{}(names[value]) & mask_;
        while (slots_[slot] >= 0)
            slot = (slot + 1) & mask_;
        slots_[slot] = static_cast<int32_t>(value);
    }
}

int32_t EnumNameIndex::Find(std::u16string_view text) const
{
    // Nothing else bounds this loop, so at least one slot must stay -1 or a search for an unknown
    // name never ends. It steps as the constructor does, so a stored name is met before a free
    // slot.
    for (size_t slot = std::hash<std::u16string_view>{}(text) & mask_;; slot = (slot + 1) & mask_) {
        const int32_t value = slots_[slot];
        if (value < 0 || SameName(names_[static_cast<size_t>(value)], text))
            return value;
    }
}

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
    // With 3 names, -1 gives the invalid name, while -2 and 3 give null. The size is cast to
    // signed because an unsigned compare would turn -1 into a huge value.
    if (value < -1 || value >= static_cast<int32_t>(names.size()))
        return nullptr;
    return EnumNameOf(names, value).data();
}

bool ReadEnumField(Archive& archive, std::u16string_view label, EnumNames names, int32_t& value)
{
    EnumNameText text;
    // Unlike ReadEnumName, a missing label leaves `value` untouched. Unknown text still answers
    // true, with the invalid value stored.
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
