/*
 * Answers yes-or-no questions about an orbit body for one player and uses the answers to search
 * the map along its connections. Apart from IsPlanetAny and IsPlanetUnexplored, each test first
 * requires that the player's record marks the body as explored. CollectMatchingNeighbours does a
 * single step from one body, and the two ring searches repeat it over a frontier until some body
 * matches. Since a step from an unexplored body yields nothing, no search gets past the edge of
 * what the player has explored.
 */
#include "player/knowledge/PlanetPredicates.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/features/CapturableExtractor.h"
#include "facets/planets/state/IPlanet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

namespace Tarv {

namespace {

const PlayerOrbitBodyInfo* RecordOf(const Entity& orbitBody, int32_t playerIndex)
{
    // Null for an entity that is not an orbit body; the tests treat that like a body the player
    // has never explored.
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    return body ? body->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
}

const PlayerQueries* PlayerOf(const Entity& orbitBody, int32_t playerIndex)
{
    return orbitBody.galaxy ? GetPlayerQueries(orbitBody.galaxy->GetPlayerEntity(playerIndex)) : nullptr;
}

bool IsPirateOwned(const Entity& planet)
{
    // Asks the planet for its owner rather than the player's record, and a planet without owner
    // queries is not pirate-owned.
    const PlayerQueries* owner = GetOwnerQueries(planet);
    return owner && owner->IsPirateRaider();
}

} // namespace

bool IsPlanetValid::IsExplored(const Entity& orbitBody) const
{
    const PlayerOrbitBodyInfo* record = RecordOf(orbitBody, playerIndex_);
    return record && record->isExplored;
}

int32_t IsPlanetValid::LastDetectedOwner(const Entity& orbitBody) const
{
    const PlayerOrbitBodyInfo* record = RecordOf(orbitBody, playerIndex_);
    // -1 means either no record or no owner detected. The tests that use it check IsExplored
    // first, so that there it can only mean no owner.
    return record ? record->lastDetectedPlayerOwnerIndex : -1;
}

bool IsPlanetAny::Test(const Entity&) const
{
    return true;
}

bool IsPlanetUnexplored::Test(const Entity& orbitBody) const
{
    return !IsExplored(orbitBody);
}

bool IsPlanetColonizeable::Test(const Entity& orbitBody) const
{
    const IPlanet* planet = orbitBody.GetIPlanet();
    return IsExplored(orbitBody) && planet &&
           planet->GetCanColonizeStatus(playerIndex_, false) == ColonizeStatus::CanColonize;
}

bool IsPlanetResourceCaptureable::Test(const Entity& orbitBody) const
{
    return IsExplored(orbitBody) && orbitBody.GetIPlanet() && HasCapturableExtractor(orbitBody, playerIndex_);
}

bool IsPlanetAttackable::Test(const Entity& orbitBody) const
{
    if (!IsExplored(orbitBody) || !orbitBody.GetIPlanet())
        return false;
    // Hostility is asked about the entity itself, while IsPlanetFriendly and IsPlanetNeutral go by
    // the owner in the record.
    const PlayerQueries* player = PlayerOf(orbitBody, playerIndex_);
    return player && player->IsHostileToEntity(&orbitBody);
}

bool IsPlanetAttackableExcludePirates::Test(const Entity& orbitBody) const
{
    return IsPlanetAttackable(playerIndex_).Test(orbitBody) && !IsPirateOwned(orbitBody);
}

bool IsPlanetAttackableOnlyPirates::Test(const Entity& orbitBody) const
{
    return IsPlanetAttackable(playerIndex_).Test(orbitBody) && IsPirateOwned(orbitBody);
}

bool IsPlanetClearable::Test(const Entity& orbitBody) const
{
    const PlayerOrbitBodyInfo* record = RecordOf(orbitBody, playerIndex_);
    // Does not ask for a planet: any explored body but a star passes while its record lists an
    // attackable enemy.
    return IsExplored(orbitBody) && !orbitBody.GetIStar() && record && !record->attackableEnemyChildren.IsEmpty();
}

bool IsPlanetNeutral::Test(const Entity& orbitBody) const
{
    return IsExplored(orbitBody) && orbitBody.GetIPlayerOwned() && LastDetectedOwner(orbitBody) == -1;
}

bool IsPlanetFriendly::Test(const Entity& orbitBody) const
{
    if (!IsExplored(orbitBody) || !orbitBody.GetIPlayerOwned())
        return false;
    const PlayerQueries* player = PlayerOf(orbitBody, playerIndex_);
    return player && player->IsFriendlyToPlayerIndex(LastDetectedOwner(orbitBody));
}

bool IsPlanetEverColonizable::Test(const Entity& orbitBody) const
{
    const IPlanet* planet = orbitBody.GetIPlanet();
    // Asks the planet alone, without the player index that IsPlanetColonizeable hands on.
    return IsExplored(orbitBody) && planet && planet->IsColonizable();
}

bool IsPlanetNeutralAndEverColonizeable::Test(const Entity& orbitBody) const
{
    return IsPlanetNeutral(playerIndex_).Test(orbitBody) && IsPlanetEverColonizable(playerIndex_).Test(orbitBody);
}

void CollectMatchingNeighbours(const Entity& orbitBody, EntityList& out, EntityList* next,
                               const IsPlanetValid& predicate)
{
    const PlayerOrbitBodyInfo* record = RecordOf(orbitBody, predicate.PlayerIndex());
    const IOrbitBody* body = orbitBody.GetIOrbitBody();
    if (predicate.PlayerIndex() == -1 || !record || !record->isExplored || !body)
        return;
    for (const Entity* connection : body->AllConnections()) {
        Entity* other = connection ? GetConnectionOtherEnd(*connection, orbitBody) : nullptr;
        if (!other || !other->GetIOrbitBody())
            continue;
        // Rejected bodies go into next as well, so that a search can pass through them to reach
        // matches further out.
        if (next)
            next->PushBackUnique(other);
        if (!out.Contains(other) && predicate.Test(*other))
            out.PushBack(other);
    }
}

void CollectFirstMatchingRing(const EntityList& start, int32_t bodyCount, EntityList& out,
                              const IsPlanetValid& predicate, bool excludeVisited)
{
    EntityList frontier = start;
    EntityList visited;
    EntityList next;
    // Without excludeVisited the walk turns back on itself: on a chain A-B-C from A, the second
    // ring is A and C again. This count is then what ends a search without a match; a bodyCount of
    // 2 allows 3 rings.
    int32_t ringsLeft = bodyCount + 1;
    while (!frontier.IsEmpty() && ringsLeft-- > 0) {
        next.Clear();
        for (Entity* body : frontier) {
            CollectMatchingNeighbours(*body, out, &next, predicate);
            visited.PushBackUnique(body);
        }
        // Checked only after the whole ring is walked, so out gets all the matches of that ring.
        // Entries already in out on the call would end the search here after the first ring.
        if (!out.IsEmpty())
            return;
        frontier.Clear();
        for (Entity* body : next) {
            // Being visited keeps a body from being walked again, not from being tested: the start
            // body can still reach out as a neighbour of the first ring.
            if (!out.Contains(body) && !(excludeVisited && visited.Contains(body)))
                frontier.PushBack(body);
        }
    }
}

bool FindNearestAttackablePlanets(const Entity* player, Entity& start, EntityList& out)
{
    const PlayerQueries* queries = GetPlayerQueries(player);
    if (!queries)
        return false;
    const int32_t index = queries->GetPlayerIndex();
    const PlayerOrbitBodyInfo* record = RecordOf(start, index);
    if (!record || !record->isExplored)
        return false;
    const IsPlanetAttackable attackable(index);
    const IsPlanetFriendly friendly(index);
    EntityList visited;
    EntityList frontier;
    frontier.PushBack(&start);
    // Needs no ring count, because a visited body never returns to the frontier and the frontier
    // runs empty in the end.
    while (!frontier.IsEmpty()) {
        EntityList next;
        for (Entity* body : frontier) {
            CollectMatchingNeighbours(*body, out, &next, attackable);
            visited.PushBack(body);
        }
        if (!out.IsEmpty())
            return true;
        frontier.Clear();
        for (Entity* body : next) {
            if (visited.Contains(body))
                continue;
            // A friendly planet is marked as visited without being walked, which closes the way
            // through it. The start body is walked even if it is friendly.
            if (friendly.Test(*body))
                visited.PushBack(body);
            else
                frontier.PushBack(body);
        }
    }
    return false;
}

} // namespace Tarv
