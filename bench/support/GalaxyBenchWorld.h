#pragma once
// The definitions of the galaxy tests (tests/data/galaxy), loaded once for
// every galaxy benchmark of the binary, with the entity pools they draw
// on, and the entities made from them.

#include "entity/system/EntityPool.h"
#include "entity/system/EntitySystem.h"
#include "files/DataFileSystem.h"
#include "facets/ResearchEnums.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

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

// Players of the test race in the first count slots, slot 0 the local
// player, each able to travel between stars.
inline void PlacePlayers(Galaxy& galaxy, int32_t count)
{
    PlayerSystem& players = galaxy.Players();
    for (int32_t slot = 0; slot < count; ++slot)
        players.SetNormalPlayer(slot, MakeEntity(galaxy, u"PlayerSurveyor"));
    players.localPlayerIndex = 0;
    players.RebuildPlayerTable();
    for (int32_t slot = 0; slot < count; ++slot) {
        PlayerFacet& player = *GetPlayerFacet(players.GetPlayer(slot));
        player.alliance.ResetAllianceTable(count);
        player.research.currentTotals.bools[static_cast<int32_t>(ResearchBoolModifier::AllowGalaxyTravel)] = true;
    }
}

} // namespace Tarv::BenchKit
