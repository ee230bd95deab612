#pragma once
// One value per normal player (indices 0 to 9): bounties placed on each
// player, and the like. Stored as "playerCount" (always 10) and that many
// "value" entries; a stored count above 10 is reported and its surplus read
// and dropped, so the fields after it stay in step.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

constexpr int32_t kNormalPlayerCount = 10;

// Whether an index names a normal player.
constexpr bool IsNormalPlayerIndex(int32_t index)
{
    return index >= 0 && index < kNormalPlayerCount;
}

template <class T>
class PerNormalPlayerArray final : public ArchivedRecord<PerNormalPlayerArray<T>> {
public:
    T& operator[](int32_t index) { return values[index]; }
    const T& operator[](int32_t index) const { return values[index]; }

    FixedArray<T, kNormalPlayerCount> values;

private:
    friend ArchivedRecord<PerNormalPlayerArray<T>>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"playerCount", u"value", values);
    }
};

using BoolPerNormalPlayerArray = PerNormalPlayerArray<bool>;
using IntPerNormalPlayerArray = PerNormalPlayerArray<int32_t>;
using FloatPerNormalPlayerArray = PerNormalPlayerArray<float>;

} // namespace Tarv
