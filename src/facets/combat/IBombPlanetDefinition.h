#pragma once
// The definition part of a ship that can bomb planets: the damage and the
// population killed by one bomb, per bombing level or one value for every
// level, the bombing cycle, range and flight time, and how the bombs look.
// A ship that cannot bomb stores "canBomb" alone.

#include "archive/ArchiveFields.h"
#include "facets/BuffLevelFloatTable.h"
#include "facets/combat/WeaponEffectsDef.h"

#include <cstdint>

namespace Tarv {

class IBombPlanetDefinition : public ArchivedRecord<IBombPlanetDefinition> {
public:
    virtual ~IBombPlanetDefinition() = default;

    bool canBomb = false;
    bool hasBombingLevels = false;
    BuffLevelFloatTable baseDamage;
    BuffLevelFloatTable basePopulationKilled;
    float bombingFreqTime = 0.0f;
    float baseRange = 0.0f;
    float bombTransitTime = 0.0f;
    int32_t bombEffectCount = 0;
    // Degrees: the planet turns the impact point by at most this much.
    float bombEffectAngleVariance = 0.0f;
    WeaponEffectsDef bombEffectsDef;

private:
    friend ArchivedRecord<IBombPlanetDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"canBomb", canBomb);
        if (!canBomb)
            return;
        fields(u"hasBombingLevels", hasBombingLevels);
        ArchiveLevelTable(fields, u"baseDamage", baseDamage, hasBombingLevels);
        ArchiveLevelTable(fields, u"basePopulationKilled", basePopulationKilled, hasBombingLevels);
        fields(u"bombingFreqTime", bombingFreqTime);
        fields(u"baseRange", baseRange);
        fields(u"bombTransitTime", bombTransitTime);
        fields(u"bombEffectCount", bombEffectCount);
        fields(u"bombEffectAngleVariance", bombEffectAngleVariance);
        fields(u"bombEffectsDef", bombEffectsDef);
    }
};
// Read and Write are made in IBombPlanetDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IBombPlanetDefinition)

} // namespace Tarv
