#pragma once
// A name table's values found by name through a hashed table made once,
// for the tables read often: a search in value order compares the text
// with every name before a late one (or an unknown text) is found. The
// answers are the search's: exact, case-sensitive, the first of equal names.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace Tarv {

using EnumNames = std::span<const std::u16string_view>;

class EnumNameIndex {
public:
    // The names must outlive the index (name tables are static).
    explicit EnumNameIndex(EnumNames names);

    // The value of the first name equal to the text; -1 when none is.
    int32_t Find(std::u16string_view text) const;

private:
    EnumNames names_;
    // Values by hashed name, -1 for a free slot; at most half are used, so
    // a search ends at a free slot soon.
    std::vector<int32_t> slots_;
    size_t mask_ = 0;
};

} // namespace Tarv
