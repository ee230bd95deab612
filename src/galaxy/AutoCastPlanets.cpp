/*
 * Filters a galaxy's orbit bodies down to the planets an automatic cast may aim at, keeping the
 * galaxy's order. One search gives planets the owner's player has not explored, the other gives
 * explored planets that are hostile to the player. Both append to the caller's list without
 * clearing it, and add nothing when the galaxy or the player is lacking.
 */
#include "galaxy/AutoCastPlanets.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/UnitRoutines.h"

#include <cstdint>

namespace Tarv {

namespace {

// The planet must have an orbit body facet; both callers test for it first.
bool IsPlanetExploredBy(const Entity& planet, int32_t playerIndex)
{
    return planet.GetIOrbitBody()->Knowledge().IsExploredBy(playerIndex);
}

// Another capital ship or frigate of the player makes for the body.
bool IsClaimedByAnother(const Entity& owner, int32_t playerIndex, const Entity& body)
{
    const EntityList* ordered = owner.galaxy->GetOrderedEntities();
    if (!ordered)
        return false;
    for (const Entity* ship : *ordered) {
        // The owner is passed over, so a planet it is already heading for still counts as free to
        // it.
        if (ship && ship != &owner && (ship->GetICapitalShip() || ship->GetIFrigate()) &&
            GetEntityPlayerIndex(ship) == playerIndex && IsFinalTargetOf(*ship, body))
            return true;
    }
    return false;
}

// The galaxy's planets in the order they joined; null for none.
const EntityList* PlanetsOf(const Entity& entity)
{
    return entity.galaxy ? entity.galaxy->GetOrbitBodies() : nullptr;
}

} // namespace

void FindUnexploredPlanets(EntityList& out, const Entity& owner, bool reachableOnly, bool includeClaimed)
{
    const EntityList* bodies = PlanetsOf(owner);
    const int32_t player = GetEntityPlayerIndex(&owner);
    const IMove* move = owner.GetIMove();
    // A missing move facet matters just for reachableOnly, so an owner that cannot move can still
    // ask for every unexplored planet.
    if (!bodies || player == -1 || (reachableOnly && !move))
        return;
    for (Entity* body : *bodies) {
        if (!body || !body->GetIPlanet() || !body->GetIOrbitBody() || IsPlanetExploredBy(*body, player))
            continue;
        // Each claim test may walk all ordered entities, so it runs after the cheaper tests have
        // dropped explored bodies and those that are not planets.
        if (!includeClaimed && IsClaimedByAnother(owner, player, *body))
            continue;
        if (reachableOnly && move->CheckCanMoveTo(body, false, false) != IMove::kCanMove)
            continue;
        out.PushBack(body);
    }
}

void CollectCannonTargetPlanets(EntityList& out, const Entity& player)
{
    const EntityList* bodies = PlanetsOf(player);
    const IPlayer* facet = player.GetIPlayer();
    if (!bodies || !facet)
        return;
    for (Entity* body : *bodies) {
        if (body && body->GetIPlanet() && body->GetIOrbitBody() && IsPlanetExploredBy(*body, facet->GetPlayerIndex()) &&
            facet->IsHostileToEntity(body))
            out.PushBack(body);
    }
}

} // namespace Tarv
