/*
 * Answers a planner's questions about its territory by running path searches from the player's
 * owned planets and keeping the best or first result. FindPath searches under the player's own
 * travel rules, while the hop counts build a separate request with the travel checks off. The ring
 * and border searches hand the walk to shared helpers and gather what comes back. Nothing is
 * remembered between calls, so an answer holds only for the planets owned at that moment.
 */
#include "ai/player/TargetSearches.h"

#include "ai/missions/TargetOrdering.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "player/PlayerSystem.h"

#include <algorithm>

namespace Tarv {

namespace {

const PlayerOrbitBodyInfo* SearchRecord(const Entity& body, int32_t playerIndex)
{
    const IOrbitBody* facet = body.GetIOrbitBody();
    return facet ? facet->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
}

// Goes by the fleet last recorded for this player, so a planet without a record counts as not
// threatened.
bool IsKnownThreatened(const Entity& planet, int32_t playerIndex)
{
    const PlayerOrbitBodyInfo* record = SearchRecord(planet, playerIndex);
    return record && record->lastDetectedFleetInfoOfEnemyEntities.HasAnyDps();
}

} // namespace

// With no galaxy this returns before path is cleared, so callers may read path only after kFound.
int32_t TargetSearches::FindPath(EntityList& path, Entity* start, Entity* goal, bool checkExplored) const
{
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    if (!galaxy)
        return OrbitBodyFindPathRequest::kNoPath;
    OrbitBodyFindPathRequest request;
    request.start = start;
    request.goal = goal;
    request.player = &player_.Self();
    request.checkExplored = checkExplored;
    path.Clear();
    return galaxy->FindOrbitBodyPath(&path, request);
}

bool TargetSearches::IsPlanetReachable(Entity& target) const
{
    const bool checkExplored = !player_.ai.isPirateRaider && !player_.ai.isRebel;
    EntityList path;
    for (Entity* planet : player_.entities.ownedPlanets) {
        // One path found is enough, so the order of the owned planets affects the cost but not the
        // answer.
        if (FindPath(path, planet, &target, checkExplored) == OrbitBodyFindPathRequest::kFound)
            return true;
    }
    return false;
}

Entity* TargetSearches::FindNearestOwnedPlanet(Entity& entity, EntityList* outPath, bool ignoreHostile,
                                               bool includeThreatened) const
{
    // A body is its own goal; anything else is sought through the body it is at, and an entity at
    // none gets null.
    Entity* goal = entity.GetIOrbitBody() ? &entity : GetEntityOrbitBody(&entity);
    if (!player_.Self().galaxy || !goal)
        return nullptr;
    return FindNearestByPath(player_, player_.entities.ownedPlanets, *goal, !ignoreHostile, outPath,
                             [&](Entity& planet) {
                                 return includeThreatened || !IsKnownThreatened(planet, player_.index);
                             });
}

int32_t TargetSearches::GetPathHopsFromOwnedPlanets(Entity& target) const
{
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    int32_t best = kNoPath;
    EntityList path;
    for (Entity* planet : player_.entities.ownedPlanets) {
        // Paths of 4, 2 and 3 bodies take best to 4, then 2, where it stays; a count of 1 would
        // end the loop early.
        if (!galaxy || best <= 1)
            break;
        OrbitBodyFindPathRequest request;
        request.start = planet;
        request.goal = &target;
        request.costModel = OrbitBodyFindPathRequest::kConstant;
        request.allowPhaseGateJumps = false;
        // With this check off, unexplored bodies do not lengthen or block the count.
        request.checkExplored = false;
        request.checkGalaxyTravel = false;
        path.Clear();
        if (galaxy->FindOrbitBodyPath(&path, request) == OrbitBodyFindPathRequest::kFound)
            best = std::min(best, path.Count());
    }
    return best;
}

int32_t TargetSearches::GetPathHopsToPlayer(int32_t playerIndex) const
{
    const PlayerFacet* other = player_.GetOtherPlayer(playerIndex);
    int32_t best = kNoPath;
    if (!other)
        return best;
    // Each planet of the other player starts a search from each owned one: 5 owned against 8
    // theirs is up to 40 path searches, fewer when a count of 1 turns up.
    for (Entity* planet : other->entities.ownedPlanets) {
        if (best <= 1)
            break;
        best = std::min(best, GetPathHopsFromOwnedPlanets(*planet));
    }
    return best;
}

void TargetSearches::CollectTargetPlanets(EntityList& out, const IsPlanetValid& predicate, bool excludeVisited) const
{
    // Without excluding the visited a ring may come round again: the rings
    // end after as many as there are bodies.
    const EntityList* bodies = player_.Self().galaxy ? player_.Self().galaxy->GetOrbitBodies() : nullptr;
    if (bodies)
        CollectFirstMatchingRing(player_.entities.ownedPlanets, bodies->Count(), out, predicate, excludeVisited);
}

void TargetSearches::CollectBorderPlanets(EntityList& borderPlanets, EntityList& neighbours) const
{
    EntityList found;
    for (Entity* planet : player_.entities.ownedPlanets) {
        found.Clear();
        if (!FindNearestAttackablePlanets(&player_.Self(), *planet, found) || found.IsEmpty())
            continue;
        // Each owned planet is visited once and needs no duplicate check, but two border planets
        // can share a neighbour, which must be listed once.
        borderPlanets.PushBack(planet);
        for (Entity* neighbour : found)
            neighbours.PushBackUnique(neighbour);
    }
}

} // namespace Tarv
