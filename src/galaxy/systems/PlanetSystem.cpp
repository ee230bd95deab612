/*
 * Steps the planets, then rebuilds from nothing their lists of players who detect hyperspace
 * arrivals. Detection comes last, so it reads the owners as this pass's steps left them, a planet
 * that has just lost its owner included. The lists live in the buff containers of the bodies, and
 * the owner's research decides whether a planet's neighbours are reached as well.
 */
#include "galaxy/systems/PlanetSystem.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IScuttle.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IShipBuilder.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

namespace {

void AddDetector(Entity* body, Entity* player)
{
    IBuffContainer* buffs = body ? body->GetIBuffContainer() : nullptr;
    // One player can reach the same body several times, as its owner and from each connected
    // planet, so repeats are dropped here.
    if (buffs && !buffs->ProxyHyperspaceDetectorPlayers().Contains(player))
        buffs->ProxyHyperspaceDetectorPlayers().PushBack(player);
}

} // namespace

void PlanetSystem::Update(EntityGalaxyCallback& galaxy, const EntityList& planets, float dt)
{
    // A planet's step may queue removals (entry vehicles) and a scuttled
    // planet loses its owner, but none adds or removes a planet: the list
    // holds still during the walk.
    for (Entity* planet : planets) {
        if (IPlanet* facet = planet->GetIPlanet())
            facet->Update(dt);
        if (IShipBuilder* builder = planet->GetIShipBuilder())
            builder->Update(dt);
        if (IScuttle* scuttle = planet->GetIScuttle())
            scuttle->Update();
    }
    RefreshHyperspaceDetectors(galaxy, planets);
}

void PlanetSystem::RefreshHyperspaceDetectors(EntityGalaxyCallback& galaxy, const EntityList& planets)
{
    // Clearing needs a walk of its own: done inside the filling loop, it would wipe what an
    // earlier planet had just added to a neighbour later in the list.
    for (Entity* planet : planets) {
        if (IBuffContainer* buffs = planet->GetIBuffContainer())
            buffs->ProxyHyperspaceDetectorPlayers().Clear();
    }
    for (Entity* planet : planets) {
        const int32_t owner = GetEntityPlayerIndex(planet);
        Entity* player = owner != -1 ? galaxy.GetPlayerEntity(owner) : nullptr;
        const PlayerQueries* queries = GetPlayerQueries(player);
        if (!queries)
            continue;
        if (queries->GetResearchBoolModifier(ResearchBoolModifier::HyperspaceDetectionOneJump))
            AddDetector(planet, player);
        if (!queries->GetResearchBoolModifier(ResearchBoolModifier::HyperspaceDetectionTwoJumps))
            continue;
        // The farther research covers the planet itself even without the nearer one; with both,
        // this second call adds nothing.
        AddDetector(planet, player);
        if (const IOrbitBody* body = planet->GetIOrbitBody()) {
            // For a planet A connected to B and C, the owner of A ends up listed at all three,
            // wherever they have buff containers.
            for (const Entity* connection : body->AllConnections())
                AddDetector(GetConnectionOtherEnd(*connection, *planet), player);
        }
    }
}

void PlanetSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    // Nothing here checks the frame: each run advances the planets by 0.5 s, so whoever schedules
    // the pass must keep that rhythm.
    Update(galaxy, galaxy.EntitiesOfType(EntityType::Planet), kTimeStep);
}

} // namespace Tarv
