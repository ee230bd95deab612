#pragma once
// The definitions of the galaxy tests (tests/data/galaxy), loaded once for
// every galaxy benchmark of the binary, with the entity pools they draw
// on.

#include "entity/system/EntityPool.h"
#include "entity/system/EntitySystem.h"
#include "files/DataFileSystem.h"

namespace Tarv::BenchKit {

class GalaxyBenchWorld {
public:
    GalaxyBenchWorld()
    {
        GetDataFileSystem().AddBaseRoot(u"" GALAXY_DATA_DIR);
        definitions.LoadAll();
        SetEntitySystem(&definitions);
        pool.InitPools();
    }

    EntitySystem definitions;
    EntityPool pool;
};

inline GalaxyBenchWorld& TheGalaxyBenchWorld()
{
    static GalaxyBenchWorld world;
    return world;
}

} // namespace Tarv::BenchKit
