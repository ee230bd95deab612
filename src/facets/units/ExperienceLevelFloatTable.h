#pragma once
// A capital-ship value that grows with the ship's experience level: a start
// value at level 0 and a step per level, both -1 until read.

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

class ExperienceLevelFloatTable final : public ArchivedRecord<ExperienceLevelFloatTable> {
public:
    // In single precision, as every peer computes it.
    float GetValueForLevel(int32_t level) const
    {
        const float step = valueIncreasePerLevel * static_cast<float>(level);
        return startValue + step;
    }

    float startValue = -1.0f;
    float valueIncreasePerLevel = -1.0f;

private:
    friend ArchivedRecord<ExperienceLevelFloatTable>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"StartValue", startValue);
        fields(u"ValueIncreasePerLevel", valueIncreasePerLevel);
    }
};

} // namespace Tarv
