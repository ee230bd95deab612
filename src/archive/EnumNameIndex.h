#pragma once
// A name table's values found by name through a hashed table made once,
// for the tables read often: a search in value order compares the text
// with every name before a late one (or an unknown text) is found. The
// answers are the search's: exact, case-sensitive, the first of equal names.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace Tarv {

using EnumNames = std::span<const std::u16string_view>;

class EnumNameIndex {
public:
    // The slots a table of that many names takes: a power of two, at
    // least twice the names, so a search ends at a free slot soon.
    static constexpr size_t SlotCount(size_t names)
    {
        size_t slots = 4;
        while (slots < 2 * names)
            slots *= 2;
        return slots;
    }

    // The names and the slots (SlotCount of them) must outlive the index.
    // The slots are the caller's, so an index made once can live in static
    // storage: made from the heap in the middle of some work, it would count
    // as memory that work kept.
    EnumNameIndex(EnumNames names, std::span<int32_t> slots);

    // The value of the first name equal to the text; -1 when none is.
    int32_t Find(std::u16string_view text) const;

private:
    EnumNames names_;
    // Values by hashed name, -1 for a free slot.
    std::span<int32_t> slots_;
    size_t mask_ = 0;
};

} // namespace Tarv
