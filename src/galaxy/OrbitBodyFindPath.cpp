/*
 * Finds the way from one orbit body to another with an A* search over phase lanes and wormholes.
 * FindPath settles the start, answers from the player's cache where the request allows it, and
 * otherwise runs Search, which takes the open body with the lowest estimated total, gathers its
 * neighbours, refuses edges through CheckEdge and lets Relax record cheaper ways. The working
 * nodes sit on the orbit bodies and are told apart by searchId, so one search must end before
 * another starts. The open list is a binary heap that keeps its room between searches.
 */
#include "galaxy/OrbitBodyFindPath.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/IPlanetConnection.h"
#include "foundation/GameClock.h"
#include "foundation/math/FloatMath.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"

#include <algorithm>

namespace Tarv {

namespace {

// The threat test's strength ratio above which the enemy outmatches.
constexpr float kOutmatchedRatio = 4.0f;

float AtLeastOne(float value)
{
    // The speeds passed through here become divisors in GetCost, so zero or less must not get
    // through.
    return value < 1.0f ? 1.0f : value;
}

const PlayerOrbitBodyInfo* KnowledgeOf(const Entity& body, int32_t playerIndex)
{
    const IOrbitBody* facet = body.GetIOrbitBody();
    // Null covers both an entity that is no orbit body and a body with no info for this player;
    // callers take either as nothing known.
    return facet ? facet->Knowledge().GetPlayerInfo(playerIndex) : nullptr;
}

bool IsBodyExploredBy(const Entity& body, int32_t playerIndex)
{
    const PlayerOrbitBodyInfo* known = KnowledgeOf(body, playerIndex);
    return known && known->isExplored;
}

float ResearchFloat(const Entity* player, ResearchFloatModifier modifier)
{
    const IPlayer* research = player ? player->GetIPlayer() : nullptr;
    return research ? research->GetResearchFloatModifier(modifier) : 0.0f;
}

bool IsWormholeLink(const Entity* connection)
{
    const IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr;
    return link && link->type == PlanetConnectionType::Wormhole;
}

} // namespace

OrbitBodyFindPath::OrbitBodyFindPath()
{
    // The room must be above zero, because Push grows the list by doubling it.
    open_.resize(kOpenListRoom);
}

Entity* OrbitBodyFindPath::ResolveStart(const Request& request) const
{
    if (request.start)
        return request.start;
    // Without a given start the search begins at the body the mover is at now; if there is no such
    // body, the callers answer kNoPath.
    const IChild* child = request.travellingEntity ? request.travellingEntity->GetIChild() : nullptr;
    return child ? child->GetCurrentOrbitBody() : nullptr;
}

int32_t OrbitBodyFindPath::FindPath(EntityList* path, const Request& request)
{
    Entity* start = ResolveStart(request);
    if (!start || !request.goal || !start->GetIOrbitBody() || !request.goal->GetIOrbitBody())
        return Request::kNoPath;
    // The search's own answer for a start that is the goal, without it: the
    // travel check asks this of every mover in its own well every tick.
    if (start == request.goal) {
        if (path)
            path->Clear();
        return Request::kFound;
    }
    const int32_t result = isCacheEnabled && IsCacheable(request) ? FindPathCached(path, request, *start)
                                                                  : Search(path, request, *start);
    // The second run has both flags cleared: with avoidance off it uses the other cache list, and
    // with the retry off it cannot come back here. Its path and result replace the first ones.
    if (result == Request::kBlockedHostile && request.retryWithoutHostileAvoidance) {
        Request again = request;
        again.avoidHostileForces = false;
        again.retryWithoutHostileAvoidance = false;
        return FindPath(path, again);
    }
    return result;
}

bool OrbitBodyFindPath::IsCacheable(const Request& request) const
{
    // The cache lies in what a player knows of the start body, and its items are told apart by
    // goal and hostile avoidance alone. The cost model and the other flags that change the answer
    // must therefore have the one value tested here.
    if (!GetPlayerQueries(request.GetPlayer()) || request.costModel != Request::kTravelTime)
        return false;
    if (!request.allowPhaseGateJumps || !request.allowWormholes || !request.checkExplored ||
        !request.checkGalaxyTravel || request.tradePortBodiesOnly || request.avoidOutmatchingForces)
        return false;
    const Entity* mover = request.travellingEntity;
    // A mover that Search would turn away gets an answer of its own, which must not be shared.
    // Other movers of a player share a path whatever their speed.
    return !mover || (CanEntityMove(*mover) && IsTravellingShip(*mover));
}

int32_t OrbitBodyFindPath::FindPathCached(EntityList* path, const Request& request, Entity& start)
{
    PlayerOrbitBodyInfo* known =
        start.GetIOrbitBody()->Knowledge().GetPlayerInfo(GetPlayerIndexOf(request.GetPlayer()));
    // No info for this player means there is no cache to use, so the way is searched for directly.
    if (!known)
        return Search(path, request, start);
    OrbitBodyFindPathCache& cache = known->pathCache;
    cache.StampFrame(GetGameTick());
    // The same goal can have different ways with and without hostile avoidance, so each kind has
    // its own list.
    OrbitBodyFindPathCache::ItemList& items = cache.lists[request.avoidHostileForces ? 1 : 0];
    for (const OrbitBodyFindPathCache::CacheItem& item : items) {
        if (item.goal == request.goal) {
            if (path)
                *path = item.path;
            return item.result;
        }
    }
    // Refusals are kept as well as paths, so a goal with no way is not searched for again on the
    // next hit. The item's own path is filled even if this caller passed null, since a later one
    // may want it.
    OrbitBodyFindPathCache::CacheItem& item = *items.PushBack(OrbitBodyFindPathCache::CacheItem{});
    item.goal = request.goal;
    item.result = Search(&item.path, request, start);
    if (path)
        *path = item.path;
    return item.result;
}

int32_t OrbitBodyFindPath::FindPathUncached(EntityList* path, const Request& request)
{
    // Neither the shortcut nor the retry of FindPath applies here: a hostile block is returned as
    // it is.
    Entity* start = ResolveStart(request);
    if (!start || !request.goal || !start->GetIOrbitBody() || !request.goal->GetIOrbitBody()) {
        if (path)
            path->Clear();
        return Request::kNoPath;
    }
    return Search(path, request, *start);
}

OrbitBodyFindPath::SpeedFactors OrbitBodyFindPath::ComputeSpeedFactors(const Request& request)
{
    SpeedFactors factors;
    const Entity* player = request.GetPlayer();
    const PlayerQueries* queries = GetPlayerQueries(player);
    // Without a player's figures the factors keep their initial values.
    if (!queries)
        return factors;
    const IShipPhysics* physics = request.travellingEntity ? request.travellingEntity->GetIShipPhysics() : nullptr;
    // The mover's own top speed counts if it has ship physics; otherwise the player's average ship
    // speed is used.
    factors.gravityWellSpeed =
        AtLeastOne(physics ? physics->GetMaxSpeedLinear() : queries->GetAverageShipSpeed());
    const PlayerHyperspaceFigures figures = queries->GetHyperspaceFigures();
    const float inSystem = ResearchFloat(player, ResearchFloatModifier::HyperspaceInSystemSpeedAdjustment);
    const float phaseGate = ResearchFloat(player, ResearchFloatModifier::HyperspaceSpeedPhaseGateAdjustment);
    const float betweenStars = ResearchFloat(player, ResearchFloatModifier::HyperspaceBetweenSystemSpeedAdjustment);
    // The two bonuses are added before they become one factor, not applied one after the other.
    // Lanes between stars use their own research and leave out the in-system bonus.
    factors.phaseGateSpeed = AtLeastOne(figures.baseHyperspaceSpeed * ModifierFactor(inSystem + phaseGate));
    factors.inSystemLaneSpeed = AtLeastOne(figures.baseHyperspaceSpeed * ModifierFactor(inSystem));
    factors.betweenStarsLaneSpeed = AtLeastOne(figures.baseHyperspaceSpeed *
                                               figures.hyperspaceSpeedBetweenStarsMultiplier *
                                               ModifierFactor(betweenStars));
    return factors;
}

float OrbitBodyFindPath::GetCost(const Entity& from, const Entity& to, int32_t costModel, float constantCost,
                                 const SpeedFactors& factors)
{
    if (&from == &to)
        return 0.0f;
    switch (costModel) {
    case Request::kConstant:
        // Relax passes 1 for a step and 0 for an estimate, so under this model the search counts
        // jumps and no estimate steers it.
        return constantCost;
    case Request::kDistance:
        return Vector3Length(EntityPosition(to).GetOffsetTo(EntityPosition(from)));
    case Request::kTravelTime: {
        const float distance = Vector3Length(EntityPosition(to).GetOffsetTo(EntityPosition(from)));
        if (distance <= 0.0f)
            return 0.0f;
        const Entity* connection = from.GetIOrbitBody()->GetConnectionTo(&to);
        if (IsWormholeLink(connection))
            return 0.0f;
        const float wells = GetOrbitBodyExitRadius(from) + GetOrbitBodyExitRadius(to);
        // An estimate between bodies that are not neighbours finds no connection and uses the
        // phase gate speed. That case is tested before the stars, since two stars may have no
        // connection either.
        float laneSpeed = factors.inSystemLaneSpeed;
        if (!connection)
            laneSpeed = factors.phaseGateSpeed;
        else if (from.GetIStar() && to.GetIStar())
            laneSpeed = factors.betweenStarsLaneSpeed;
        // With a distance of 1000, exit radii of 100 and 150, a lane speed of 250 and a well speed
        // of 50, this is 750 / 250 + 250 / 50 = 8. Where the wells overlap, the lane part is held
        // at zero and does not turn negative.
        return std::max(0.0f, distance - wells) / laneSpeed + wells / factors.gravityWellSpeed;
    }
    default:
        return 0.0f;
    }
}

void OrbitBodyFindPath::ResetNode(OrbitBodyPathNode& node) const
{
    // The stamp marks the node as belonging to this search. orbitBody is left alone, since it
    // leads back from the node to its body.
    node.searchId = searchId;
    node.parent = nullptr;
    node.costSoFar = 0.0f;
    node.estimatedTotal = 0.0f;
    node.isOpen = false;
    node.isClosed = false;
}

int32_t OrbitBodyFindPath::Search(EntityList* path, const Request& request, Entity& start)
{
    if (path)
        path->Clear();
    Entity& goal = *request.goal;
    // A start that is the goal needs no travel, so even a mover that cannot move gets kFound from
    // the loop below.
    if (&start != &goal && request.travellingEntity) {
        if (!CanEntityMove(*request.travellingEntity))
            return Request::kCannotMove;
        if (!IsTravellingShip(*request.travellingEntity))
            return Request::kCannotHyperspace;
    }
    int32_t result = Request::kNoPath;
    const SpeedFactors factors = ComputeSpeedFactors(request);
    // A new id makes the nodes of earlier searches stale at once, without a walk over the galaxy.
    // It must change before the first ResetNode, which stamps it.
    ++searchId;
    OrbitBodyPathNode& startNode = start.GetIOrbitBody()->pathNode;
    ResetNode(startNode);
    ResetNode(goal.GetIOrbitBody()->pathNode);
    startNode.estimatedTotal = GetCost(start, goal, request.costModel, 0.0f, factors);
    openCount_ = 0;
    Push(&startNode);
    EntityList neighbours;
    while (openCount_ > 0) {
        OrbitBodyPathNode& current = *PopRoot();
        Entity& body = *current.orbitBody;
        if (&body == &goal) {
            if (path) {
                // The start has no parent and ends the walk, so it is left out: a way from A over
                // B to C gives B, C. PushFront turns the backward walk into travel order.
                for (const OrbitBodyPathNode* node = &current; node->parent; node = node->parent)
                    path->PushFront(node->orbitBody);
            }
            return Request::kFound;
        }
        neighbours.Clear();
        CollectNeighbours(body, request, neighbours);
        for (Entity* neighbour : neighbours) {
            OrbitBodyPathNode& next = neighbour->GetIOrbitBody()->pathNode;
            // At the first meeting in this search, old costs and flags must go before Relax
            // compares against them.
            if (next.searchId != searchId)
                ResetNode(next);
            const int32_t refused = CheckEdge(body, *neighbour, request);
            if (refused != Request::kFound) {
                // If the goal is never reached, the highest refusal code met is the answer, even
                // when its edge led elsewhere.
                result = std::max(result, refused);
                continue;
            }
            Relax(current, next, request, factors);
        }
    }
    return result;
}

void OrbitBodyFindPath::CollectNeighbours(const Entity& body, const Request& request, EntityList& out) const
{
    const IOrbitBody& facet = *body.GetIOrbitBody();
    for (const Entity* connection : facet.PhaseLaneConnections()) {
        Entity* other = connection ? GetConnectionOtherEnd(*connection, body) : nullptr;
        const IOrbitBody* otherBody = other ? other->GetIOrbitBody() : nullptr;
        // Search uses the orbit body facet of what is listed here without a check, so an entity
        // lacking one must stay out.
        if (otherBody && otherBody->isAvailableHyperspaceNode)
            out.PushBack(other);
    }
    if (request.allowWormholes && facet.GetOrbitBodyDefinition().isWormhole) {
        Entity* connection = facet.GetWormholeConnection();
        Entity* other = connection ? GetConnectionOtherEnd(*connection, body) : nullptr;
        const PlayerQueries* player = GetPlayerQueries(request.GetPlayer());
        // This branch needs a player who has travelled the wormhole; the availability flag asked
        // of lane neighbours is not asked here.
        if (other && other != &body && other->GetIOrbitBody() && player && player->HasTravelledWormhole(*connection))
            out.PushBack(other);
    }
    // The player's phase-gate end points in the same system join here once
    // phase gates (buffs) are built.
}

int32_t OrbitBodyFindPath::CheckEdge(const Entity& from, const Entity& to, const Request& request) const
{
    const Entity* player = request.GetPlayer();
    const PlayerQueries* queries = GetPlayerQueries(player);
    const int32_t index = queries ? queries->GetPlayerIndex() : -1;
    // One explored end is enough: an unexplored body may be entered from an explored one, but no
    // edge between two unexplored bodies may be used.
    if (request.checkExplored && !IsBodyExploredBy(from, index) && !IsBodyExploredBy(to, index))
        return Request::kBlockedUnexplored;
    if (request.checkGalaxyTravel && from.GetIStar() && to.GetIStar() &&
        !(queries && queries->GetResearchBoolModifier(ResearchBoolModifier::AllowGalaxyTravel)))
        return Request::kBlockedNoGalaxyTravel;
    // The goal is exempt from the two force checks, so a hostile body can be travelled to but not
    // through.
    const bool passing = &to != &from && &to != request.goal;
    const PlayerOrbitBodyInfo* known = KnowledgeOf(to, index);
    // Judged by what the player last detected and not by the present state; a body with no
    // detected owner is let through here.
    if (request.avoidHostileForces && passing && known && index != -1 && known->lastDetectedPlayerOwnerIndex != -1) {
        const PlayerQueries* owner = GetPlayerQueries(
            to.galaxy ? to.galaxy->GetPlayerEntity(known->lastDetectedPlayerOwnerIndex) : nullptr);
        if (owner && !owner->IsFriendlyToPlayerIndex(index) && known->lastDetectedFleetInfoOfEnemyEntities.HasAnyDps())
            return Request::kBlockedHostile;
    }
    // Stars are exempt, and a ratio of exactly 4 still passes. The ratio is asked for only when
    // the enemy forces have some damage to deal.
    if (request.avoidOutmatchingForces && passing && known && !to.GetIStar() &&
        known->lastDetectedFleetInfoOfEnemyEntities.HasAnyDps() &&
        FleetInfo::GetTimeToDestroyRatio(known->lastDetectedFleetInfoOfOwnedEntities,
                                         known->lastDetectedFleetInfoOfEnemyEntities) > kOutmatchedRatio)
        return Request::kBlockedOutmatched;
    // Unlike the force checks, this holds for the goal too.
    if (request.tradePortBodiesOnly &&
        !(queries && queries->GetOwnedTradePortOrbitBodies().Contains(const_cast<Entity*>(&to))))
        return Request::kBlockedNotTradePort;
    return Request::kFound;
}

void OrbitBodyFindPath::Relax(OrbitBodyPathNode& current, OrbitBodyPathNode& next, const Request& request,
                              const SpeedFactors& factors)
{
    const float cost =
        current.costSoFar + GetCost(*current.orbitBody, *next.orbitBody, request.costModel, 1.0f, factors);
    // An equal cost keeps the parent already there. A closed body reached more cheaply is opened
    // again, which can happen because the estimate may exceed the true cost, for instance where a
    // wormhole costs nothing.
    if ((next.isOpen || next.isClosed) && !(cost < next.costSoFar))
        return;
    next.costSoFar = cost;
    next.isClosed = false;
    next.parent = &current;
    next.estimatedTotal = cost + GetCost(*next.orbitBody, *request.goal, request.costModel, 0.0f, factors);
    if (next.isOpen) {
        // Nodes do not store their place in the heap, so it is looked up. The cost fell and the
        // estimate to the goal is the same, so the node can only rise.
        for (int32_t i = 0; i < openCount_; ++i) {
            if (open_[static_cast<size_t>(i)] == &next) {
                SiftUp(i);
                return;
            }
        }
        return;
    }
    Push(&next);
}

// --- The open list's heap -------------------------------------------------------------

void OrbitBodyFindPath::Push(OrbitBodyPathNode* node)
{
    // Entries from openCount_ on are leftovers, so the count and not the vector's size tells how
    // many are open.
    if (openCount_ == static_cast<int32_t>(open_.size()))
        open_.resize(open_.size() * 2);
    open_[static_cast<size_t>(openCount_)] = node;
    SiftUp(openCount_);
    ++openCount_;
    node->isOpen = true;
}

OrbitBodyPathNode* OrbitBodyFindPath::PopRoot()
{
    // The heap must not be empty here; Search tests openCount_ before each call.
    OrbitBodyPathNode* root = open_[0];
    --openCount_;
    // The last node takes the root's place and sinks from there. If the root was the only node, it
    // is copied onto itself and SiftDown stops at once.
    open_[0] = open_[static_cast<size_t>(openCount_)];
    SiftDown(0);
    root->isClosed = true;
    root->isOpen = false;
    return root;
}

void OrbitBodyFindPath::SiftUp(int32_t index)
{
    while (index > 0) {
        // The parent of 5 is 2, whose children are 5 and 6.
        const int32_t parent = (index - 1) / 2;
        if (!(open_[static_cast<size_t>(parent)]->estimatedTotal > open_[static_cast<size_t>(index)]->estimatedTotal))
            return;
        std::swap(open_[static_cast<size_t>(parent)], open_[static_cast<size_t>(index)]);
        index = parent;
    }
}

void OrbitBodyFindPath::SiftDown(int32_t index)
{
    while (true) {
        const int32_t left = 2 * index + 1;
        if (left >= openCount_)
            return;
        const int32_t right = left + 1;
        int32_t child = left;
        // The smaller child must be the one to rise, or it would end up beneath a greater node.
        // The last parent may have a left child only, hence the bound check.
        if (right < openCount_ &&
            open_[static_cast<size_t>(right)]->estimatedTotal < open_[static_cast<size_t>(left)]->estimatedTotal)
            child = right;
        if (!(open_[static_cast<size_t>(child)]->estimatedTotal < open_[static_cast<size_t>(index)]->estimatedTotal))
            return;
        std::swap(open_[static_cast<size_t>(child)], open_[static_cast<size_t>(index)]);
        index = child;
    }
}

} // namespace Tarv
