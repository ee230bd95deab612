#pragma once
// The definitions of the galaxy tests (tests/data/galaxy), loaded once for
// every galaxy benchmark of the binary, with the entity pools they draw
// on, and the entities made from them.

#include "entity/system/EntityPool.h"
#include "entity/system/EntitySystem.h"
#include "files/DataFileSystem.h"
#include "galaxy/Galaxy.h"

#include <string_view>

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

// A new entity of the named definition, joining the galaxy at its next
// flush.
inline Entity* MakeEntity(Galaxy& galaxy, std::u16string_view name)
{
    EntityDefName definition(name);
    return galaxy.CreateEntity(definition);
}

} // namespace Tarv::BenchKit
