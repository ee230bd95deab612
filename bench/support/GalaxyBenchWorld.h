#pragma once
// The definitions of the galaxy tests (tests/data/galaxy), loaded once for
// every galaxy benchmark of the binary, with the entity pools they draw
// on, and the entities made from them.

#include "entity/model/Entity.h"
#include "entitytypes/system/EntityPool.h"
#include "entitytypes/Planet.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "entitytypes/system/EntitySystem.h"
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

// A star at the position.
inline Entity* PlaceStarAt(Galaxy& galaxy, const GalaxyPosition& position)
{
    Entity* star = MakeEntity(galaxy, u"StarYellow");
    star->GetISpatialModification()->GetModifiableBasis().position = position;
    return star;
}

// An entity at the body's position plus the offset, as its child.
inline Entity* PlaceNear(Galaxy& galaxy, std::u16string_view name, Entity& body, const Vector3& offset)
{
    Entity* entity = MakeEntity(galaxy, name);
    entity->GetISpatialModification()->GetModifiableBasis().position =
        body.GetISpatial()->GetBasis().position.Offset(offset);
    body.GetIParent()->AddChild(entity);
    return entity;
}

// A planet at the star with its mesh.
inline Entity* PlacePlanetNear(Galaxy& galaxy, Entity& star, const Vector3& offset)
{
    Entity* planet = PlaceNear(galaxy, u"PlanetTerran", star, offset);
    static_cast<Planet*>(planet)->ApplyMesh();
    return planet;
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
        player.research.SetCurrentTotal(ResearchBoolModifier::AllowGalaxyTravel, true);
    }
}

} // namespace Tarv::BenchKit
