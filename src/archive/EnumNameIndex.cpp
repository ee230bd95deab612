#include "archive/EnumNameIndex.h"

#include <algorithm>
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
    for (size_t slot = std::hash<std::u16string_view>{}(text) & mask_;; slot = (slot + 1) & mask_) {
        const int32_t value = slots_[slot];
        if (value < 0 || SameName(names_[static_cast<size_t>(value)], text))
            return value;
    }
}

} // namespace Tarv
