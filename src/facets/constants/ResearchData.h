#pragma once
// The research part of the gameplay constants: how many research labs each
// of the eight research tiers needs, and how rebellions strike at each
// rebellion level (the ships they send from the player's own research).

#include "archive/ArchiveFields.h"
#include "archive/IndexedLabel.h"
#include "facets/SpawnShips.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class RebellionInfo final : public ArchivedRecord<RebellionInfo> {
public:
    float minTimeBetweenAttacks = 0.0f;
    float maxTimeBetweenAttacks = 0.0f;
    float arrivalDelayTime = 0.0f;
    SpawnShipsWithInternalFleetPoints spawnShips;

private:
    friend ArchivedRecord<RebellionInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"minTimeBetweenAttacks", minTimeBetweenAttacks);
        fields(u"maxTimeBetweenAttacks", maxTimeBetweenAttacks);
        fields(u"arrivalDelayTime", arrivalDelayTime);
        fields(u"spawnShips", spawnShips);
    }
};
// Read and Write are made in ResearchData.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(RebellionInfo)

class ResearchData final : public ArchivedRecord<ResearchData> {
public:
    static constexpr int32_t kTierCount = 8;
    static constexpr int32_t kMaxRebellionInfos = 3;

    // The labs a tier needs; 0 for a tier outside the table.
    int32_t GetTierLabCount(int32_t tier) const { return tier >= 0 && tier < kTierCount ? tierLabCounts[tier] : 0; }
    // The rebellion of a rebellion level (1 and up); null where the file
    // gives none.
    const RebellionInfo* GetRebellionInfo(int32_t rebellionLevel) const
    {
        const int32_t index = rebellionLevel - 1;
        return index >= 0 && index < rebellionInfos.Count() ? &rebellionInfos[index] : nullptr;
    }

    FixedArray<int32_t, kTierCount> tierLabCounts;
    FixedVector<RebellionInfo, kMaxRebellionInfos> rebellionInfos;

private:
    friend ArchivedRecord<ResearchData>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (int32_t tier = 0; tier < kTierCount; ++tier)
            fields(IndexedLabel(u"tierLabCount-", tier).View(), tierLabCounts[tier]);
        fields(u"rebellionInfoCount", u"rebellionInfo", rebellionInfos);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(ResearchData)

} // namespace Tarv
