/*
 * Builds the identifiers in the order of the names, so a value is simply the position of its name
 * and a lookup does no text work.
 */
#include "files/StringIdTable.h"

#include "foundation/text/WideString.h"

namespace Tarv {

StringIdTable::StringIdTable(std::u16string_view prefix, std::span<const std::u16string_view> names)
{
    ids_.reserve(names.size());
    for (const std::u16string_view name : names) {
        std::u16string& id = ids_.emplace_back(prefix);
        // Only the name is put in capitals; the prefix stays as given.
        for (const char16_t c : name)
            id.push_back(ToUpperChar(c));
    }
}

const char16_t* StringIdTable::Get(int32_t value) const
{
    if (value < 0 || static_cast<size_t>(value) >= ids_.size())
        return nullptr;
    return ids_[static_cast<size_t>(value)].c_str();
}

} // namespace Tarv
