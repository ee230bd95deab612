#pragma once
// The scenario tests' data (SCENARIO_DATA_DIR: their additions over the
// galaxy tests' data), with the scenario definition, the string table and
// the name pools loaded, for the targets that create galaxies from
// scenarios.

#include "GalaxyDataWorld.h"
#include "files/StringSystem.h"
#include "galaxy/scenario/GalaxyNamesCallback.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "game/NameSystem.h"

namespace Tarv::Fuzz {

class ScenarioDataWorld : public GalaxyDataWorld {
public:
    ScenarioDataWorld() : GalaxyDataWorld(SCENARIO_DATA_DIR, "scenario-data", u"scenario-data")
    {
        GetGalaxyScenarioDef().Load();
        GetStringSystem().Load();
        names.BuildNamePools();
        SetGalaxyNamesCallback(&names);
    }

    NameSystem names;
};

} // namespace Tarv::Fuzz
