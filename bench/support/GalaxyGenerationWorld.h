#pragma once
// The scenario tests' definitions and scenario definition (tests/data/
// scenario over tests/data/galaxy), loaded once for the benchmarks that
// generate galaxies, and the helpers their random maps are written with.

#include "entitytypes/system/EntityPool.h"
#include "entitytypes/system/EntitySystem.h"
#include "files/DataFileSystem.h"
#include "galaxy/scenario/GalaxyScenarioDef.h"
#include "galaxy/scenario/GalaxySetup.h"

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace Tarv::BenchKit {

class GalaxyGenerationWorld {
public:
    GalaxyGenerationWorld()
    {
        // The scenario data first, whatever other benchmarks added before.
        DataFileSystem& files = GetDataFileSystem();
        files.RemoveBaseRoot(u"" GALAXY_DATA_DIR);
        files.AddBaseRoot(u"" SCENARIO_DATA_DIR);
        files.AddBaseRoot(u"" GALAXY_DATA_DIR);
        EntitySystem* previous = GetEntitySystem();
        definitions.LoadAll();
        pool.InitPools();
        SetEntitySystem(&definitions);
        GetGalaxyScenarioDef().Load();
        SetEntitySystem(previous);
    }

    EntitySystem definitions;
    EntityPool pool;
};

inline GalaxyGenerationWorld& TheGalaxyGenerationWorld()
{
    static GalaxyGenerationWorld world;
    return world;
}

inline GalaxyScenarioRandomizer::RadiusRange Range(float low, float high)
{
    GalaxyScenarioRandomizer::RadiusRange range;
    range.minPercentage = low;
    range.maxPercentage = high;
    return range;
}

inline GalaxyScenarioRandomizer::PlanetGroup Exactly(int32_t count, std::initializer_list<std::u16string_view> types)
{
    GalaxyScenarioRandomizer::PlanetGroup group;
    group.minCount = group.maxCount = count;
    for (const std::u16string_view type : types)
        group.planetTypes.PushBack(ScenarioText(type));
    return group;
}

} // namespace Tarv::BenchKit
