#pragma once
// A value per ability or buff level: three floats for levels 0 to 2, each
// under "Level:%d". Frigate and bombing definitions may instead give one
// value for every level (ArchiveLevelTable).

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class BuffLevelFloatTable final : public ArchivedRecord<BuffLevelFloatTable> {
public:
    static constexpr int32_t kLevelCount = 3;

    // 0 for a level the table does not hold (below 0 or above 2).
    float GetValueForLevel(int32_t level) const
    {
        return level >= 0 && level < kLevelCount ? values[level] : 0.0f;
    }

    FixedArray<float, kLevelCount> values;

private:
    friend ArchivedRecord<BuffLevelFloatTable>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"Level:0", values[0]);
        fields(u"Level:1", values[1]);
        fields(u"Level:2", values[2]);
    }
};
// Read and Write are made in BuffLevelFloatTable.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(BuffLevelFloatTable)

// A table under its label: nested, level by level, when the definition has
// levels; else one value, which reading gives every level and writing takes
// from level 0.
template <class Fields>
void ArchiveLevelTable(Fields& fields, std::u16string_view label, BuffLevelFloatTable& table, bool perLevel)
{
    if (perLevel) {
        fields(label, table);
        return;
    }
    float value = table.values[0];
    fields(label, value);
    if constexpr (Fields::kReading) {
        for (float& level : table.values)
            level = value;
    }
}

} // namespace Tarv
