#pragma once
// A player a scenario names. A normal player takes a lobby slot; any other
// is a computer-only player of the galaxy (the pirate raiders, the
// insurgents, and the militia that hold neutral planets), whose race the
// record names.

#include "archive/ArchiveFields.h"
#include "galaxy/scenario/GalaxyScenarioMap.h"

#include <cstdint>

namespace Tarv {

class GalaxyScenarioPlayer final : public ArchivedRecord<GalaxyScenarioPlayer> {
public:
    // Neither normal, raiding nor insurgent.
    bool IsMilitia() const { return !isNormalPlayer && !isRaidingPlayer && !isInsurgentPlayer; }

    GalaxyScenarioNameInfo nameInfo;
    // A player type design name of the scenario definition; empty for the
    // slot's own race.
    ScenarioText overrideRaceName;
    int32_t teamIndex = -1;
    int32_t startingCredits = 0;
    int32_t startingMetal = 0;
    int32_t startingCrystal = 0;
    bool isNormalPlayer = false;
    bool isRaidingPlayer = false;
    bool isInsurgentPlayer = false;
    ScenarioText themeGroup;
    int32_t themeIndex = 0;
    ScenarioText pictureGroup;
    int32_t pictureIndex = 0;

private:
    friend ArchivedRecord<GalaxyScenarioPlayer>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(nameInfo);
        fields(u"overrideRaceName", overrideRaceName);
        fields(u"teamIndex", teamIndex);
        fields(u"startingCredits", startingCredits);
        fields(u"startingMetal", startingMetal);
        fields(u"startingCrystal", startingCrystal);
        fields(u"isNormalPlayer", isNormalPlayer);
        fields(u"isRaidingPlayer", isRaidingPlayer);
        fields(u"isInsurgentPlayer", isInsurgentPlayer);
        fields(u"themeGroup", themeGroup);
        fields(u"themeIndex", themeIndex);
        fields(u"pictureGroup", pictureGroup);
        fields(u"pictureIndex", pictureIndex);
    }
};
// Read and Write are made in GalaxyScenarioPlayer.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(GalaxyScenarioPlayer)

using GalaxyScenarioPlayerVector = DynamicVector<GalaxyScenarioPlayer>;

} // namespace Tarv
