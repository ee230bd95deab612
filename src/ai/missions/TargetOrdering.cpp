/*
 * Decides which of two targets a player takes first, shuffles entity lists and measures paths
 * between orbit bodies. The ordering rests on what the player last detected at each planet, not on
 * the present state there, apart from the home stage and the owner, which are read from the planet
 * itself.
 */
#include "ai/missions/TargetOrdering.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IMission.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/PlanetUpgradeDef.h"
#include "facets/planets/PlanetUpgradePath.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>

namespace Tarv {

namespace {

const PlayerOrbitBodyInfo* KnownTargetRecord(const Entity& planet, int32_t playerIndex)
{
    const IOrbitBody* body = planet.GetIOrbitBody();
    return body ? body->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
}

// Without a record the result is 0, so a planet the player knows nothing about ranks like one with
// no enemies.
float KnownEnemyDps(const Entity& planet, int32_t playerIndex)
{
    const PlayerOrbitBodyInfo* record = KnownTargetRecord(planet, playerIndex);
    return record ? record->lastDetectedFleetInfoOfEnemyEntities.GetTotalDps() : 0.0f;
}

float KnownMaxPopulation(const Entity& planet, int32_t playerIndex)
{
    const PlayerOrbitBodyInfo* record = KnownTargetRecord(planet, playerIndex);
    return record ? record->lastDetectedMaxPopulation : 0.0f;
}

// The current stage of the planet's Home path marks a home planet.
bool IsTargetHomePlanetStage(const Entity& planet)
{
    IPlanet* facet = const_cast<Entity&>(planet).GetIPlanet();
    const PlanetUpgrade* upgrade = facet ? facet->GetPlanetUpgrade() : nullptr;
    return upgrade && upgrade->GetPath(PlanetUpgradePathType::Home).GetCurrentStageDef().isHomePlanet;
}

bool IsPirateOwnedTarget(const Entity& planet)
{
    const PlayerQueries* owner = GetOwnerQueries(planet);
    return owner && owner->IsPirateRaider();
}

} // namespace

// True when y goes before x; note that y comes first in the parameters. A null, the same entity
// twice or a pirate-owned y gives false.
bool TargetGoesBefore(int32_t playerIndex, int32_t attackType, const Entity* y, const Entity* x)
{
    if (!y || !x || y == x || IsPirateOwnedTarget(*y))
        return false;
    // For defence a home planet goes first. With neither at a home stage, the larger last detected
    // population wins: 120 goes before 80, and equal values give false.
    if (attackType == AttackObjective::kDefendPlanet)
        return IsTargetHomePlanetStage(*y) ||
               (!IsTargetHomePlanetStage(*x) && KnownMaxPopulation(*x, playerIndex) < KnownMaxPopulation(*y, playerIndex));
    // For every other objective the weaker known defence goes first: y at 50 goes before x at 200.
    return KnownEnemyDps(*x, playerIndex) > KnownEnemyDps(*y, playerIndex);
}

void ShuffleEntities(EntityList& list)
{
    EntityList shuffled;
    RandomStream& random = GetCore().SynchronisedRandom();
    while (!list.IsEmpty()) {
        const int32_t n = list.Count();
        // Picks one of the remaining entities with equal chance. With 3 left and a draw of 0.5,
        // 1.5 is cut to 1, the second entry; the min keeps a product of n inside the list.
        const int32_t drawn = std::min(static_cast<int32_t>(random.NextFloat() * static_cast<float>(n)), n - 1);
        auto it = list.Begin();
        for (int32_t i = 0; i < drawn; ++i)
            ++it;
        shuffled.PushBack(*it);
        // Each entity moves over exactly once, so the result holds the same entries, duplicates
        // included, in a new order.
        list.Erase(it);
    }
    list.Swap(shuffled);
}

int32_t PathLengthBetween(PlayerFacet& player, Entity& start, Entity& goal, bool avoidHostileForces, EntityList& path)
{
    EntityGalaxyCallback* galaxy = player.Self().galaxy;
    // Emptied first, so entries from an earlier search are not left in the caller's list when
    // there is no galaxy.
    path.Clear();
    if (!galaxy)
        return -1;
    OrbitBodyFindPathRequest request;
    request.start = &start;
    request.goal = &goal;
    request.player = &player.Self();
    request.ApplyPlayerTravelFlags();
    // Set after the travel flags, so the caller's choice stands whatever they put there.
    request.avoidHostileForces = avoidHostileForces;
    // Anything but kFound gives -1, which keeps a failed search apart from a length of 0.
    if (galaxy->FindOrbitBodyPath(&path, request) != OrbitBodyFindPathRequest::kFound)
        return -1;
    return path.Count();
}

} // namespace Tarv
