#include "archive/EnumNameIndex.h"

#include <cstring>
#include <functional>

namespace Tarv {

namespace {

// A whole compare of the code units, after the lengths.
bool SameName(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0;
}

} // namespace

EnumNameIndex::EnumNameIndex(EnumNames names) : names_(names)
{
    size_t size = 4;
    while (size < 2 * names.size())
        size *= 2;
    slots_.assign(size, -1);
    mask_ = size - 1;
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
    for (size_t slot = std::hash<std::u16string_view>{}(text) & mask_;; slot = (slot + 1) & mask_) {
        const int32_t value = slots_[slot];
        if (value < 0 || SameName(names_[static_cast<size_t>(value)], text))
            return value;
    }
}

} // namespace Tarv
