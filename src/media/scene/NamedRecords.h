#pragma once
// Named records of the scene's data files (templates, groups) are found by
// exact, case-sensitive comparison of their "name".

#include "foundation/containers/DynamicVector.h"

#include <string_view>

namespace Tarv {

// The first record of exactly that name, else null.
template <class Record, int32_t Flag>
const Record* FindRecordByName(const DynamicVector<Record, Flag>& records, std::u16string_view name)
{
    for (const Record& record : records) {
        if (record.name == name)
            return &record;
    }
    return nullptr;
}

} // namespace Tarv
