#pragma once
// String-table identifiers made from the names of a table: a prefix and the
// name in capitals ("IDS_TARGETCONSTRAINT_" and "NotSelf" give
// "IDS_TARGETCONSTRAINT_NOTSELF"). A table is built once and keeps its
// texts, so lookups hand out pointers that stay valid.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tarv {

class StringIdTable {
public:
    StringIdTable(std::u16string_view prefix, std::span<const std::u16string_view> names);

    // The identifier of a value; null outside the table.
    const char16_t* Get(int32_t value) const;

private:
    std::vector<std::u16string> ids_;
};

} // namespace Tarv
