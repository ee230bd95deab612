#pragma once
// The resource asteroids a planet type is given when a planet of it is set
// up: the widest angle off the planet's forward axis they are placed at
// (radians, stored as they are), how many at most over all kinds, and for
// each of the four kinds (owned metal and crystal, neutral metal and
// crystal) how many, and the extraction and refinery figures each one gets.

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

class PlanetResourceAsteroidSetupInfo final : public ArchivedRecord<PlanetResourceAsteroidSetupInfo> {
public:
    int32_t minCount = 0;
    int32_t maxCount = 0;
    float extractionRate = 0.0f;
    float refineryRate = 0.0f;
    int32_t maxRefineryCount = 0;

private:
    friend ArchivedRecord<PlanetResourceAsteroidSetupInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"minCount", minCount);
        fields(u"maxCount", maxCount);
        fields(u"extractionRate", extractionRate);
        fields(u"refineryRate", refineryRate);
        fields(u"maxRefineryCount", maxRefineryCount);
    }
};
// Read and Write are made in PlanetResourceSetupInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlanetResourceAsteroidSetupInfo)

class PlanetResourceSetupInfo final : public ArchivedRecord<PlanetResourceSetupInfo> {
public:
    float asteroidSpawnAngleVariance = 0.0f;
    int32_t totalMaxResourceAsteroids = 0;
    PlanetResourceAsteroidSetupInfo metalResourceAsteroidSetup;
    PlanetResourceAsteroidSetupInfo crystalResourceAsteroidSetup;
    PlanetResourceAsteroidSetupInfo neutralMetalResourceAsteroidSetup;
    PlanetResourceAsteroidSetupInfo neutralCrystalResourceAsteroidSetup;

private:
    friend ArchivedRecord<PlanetResourceSetupInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"asteroidSpawnAngleVariance", asteroidSpawnAngleVariance);
        fields(u"totalMaxResourceAsteroids", totalMaxResourceAsteroids);
        fields(u"metalResourceAsteroidSetup", metalResourceAsteroidSetup);
        fields(u"crystalResourceAsteroidSetup", crystalResourceAsteroidSetup);
        fields(u"neutralMetalResourceAsteroidSetup", neutralMetalResourceAsteroidSetup);
        fields(u"neutralCrystalResourceAsteroidSetup", neutralCrystalResourceAsteroidSetup);
    }
};
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlanetResourceSetupInfo)

} // namespace Tarv
