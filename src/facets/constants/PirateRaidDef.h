#pragma once
// The tuning of pirate raids: when the galaxy warns and launches, how
// strong a raid grows with the players' planets, cargo ships and bounties,
// and the ships sent at each of five strength tiers. The galaxy's raid
// system reads it; only the data lives here.

#include "archive/ArchiveFields.h"
#include "archive/IndexedLabel.h"
#include "facets/SpawnShips.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class PirateRaidDef final : public ArchivedRecord<PirateRaidDef> {
public:
    static constexpr int32_t kStrengthTierCount = 5;

    float arrivalDelayTime = 0.0f;
    float minSupply = 0.0f;
    float maxSupply = 0.0f;
    float strengthPerOwnedPlanet = 0.0f;
    float strengthPerCargoShip = 0.0f;
    float strengthPerBounty = 0.0f;
    float firstWarningTime = 0.0f;
    float normalWarningTime = 0.0f;
    float minSendRaidTime = 0.0f;
    float maxSendRaidTime = 0.0f;
    FixedArray<float, kStrengthTierCount> raidStrengthThresholds;
    FixedArray<SpawnShips, kStrengthTierCount> raidCompositions;

private:
    friend ArchivedRecord<PirateRaidDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"arrivalDelayTime", arrivalDelayTime);
        fields(u"minSupply", minSupply);
        fields(u"maxSupply", maxSupply);
        fields(u"strengthPerOwnedPlanet", strengthPerOwnedPlanet);
        fields(u"strengthPerCargoShip", strengthPerCargoShip);
        fields(u"strengthPerBounty", strengthPerBounty);
        fields(u"firstWarningTime", firstWarningTime);
        fields(u"normalWarningTime", normalWarningTime);
        fields(u"minSendRaidTime", minSendRaidTime);
        fields(u"maxSendRaidTime", maxSendRaidTime);
        for (int32_t tier = 0; tier < kStrengthTierCount; ++tier)
            fields(IndexedLabel(u"raidStrengthThreshold:", tier).View(), raidStrengthThresholds[tier]);
        for (int32_t tier = 0; tier < kStrengthTierCount; ++tier)
            fields(IndexedLabel(u"pirateRaidComposition:", tier).View(), raidCompositions[tier]);
    }
};
// Read and Write are made in PirateRaidDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PirateRaidDef)

} // namespace Tarv
