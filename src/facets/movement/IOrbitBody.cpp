/*
 * Holds what a ship-orbited body knows of its surroundings: the connections that leave it, the
 * ships on their way in, and the free places around it. Connections enter through AddConnection,
 * which sorts phase lanes into a second list. The lookups and DropStrayLinks judge a connection by
 * GetConnectionOtherEnd, and the culture average divides by the length of the lane list, so the
 * two lists have to agree. A placement search tests a start point, moves it step by step, then
 * falls back to random points, drawing from the caller's random stream throughout. The free
 * functions at the end accept entities that are no orbit bodies.
 */
#include "facets/movement/IOrbitBody.h"

#include "archive/ArchiveFields.h"
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerLookup.h"
#include "facets/PlayerQueries.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBodyDefinition.h"
#include "facets/movement/IParent.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/IPlanetConnection.h"
#include "foundation/CheckSum.h"
#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"

#include <algorithm>

namespace Tarv {

namespace {

// Together these bound a search at 50 validity tests, each of which may walk the body's child
// lists. Changing them also changes how many numbers a failing search takes from the random
// stream.
constexpr int32_t kNudgeTries = 25;
constexpr int32_t kRandomTries = 25;

// An empty block at the place of a member the body does not have.
using AbsentMember = EmptyRecord<>;

bool IsWormholeConnection(const Entity* connection)
{
    const IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr;
    return link && link->type == PlanetConnectionType::Wormhole;
}

} // namespace

IOrbitBody::IOrbitBody(Entity& owner, const IOrbitBodyDefinition& definition, OrbitBodyKnowledgeCallback& knowledge)
    : definition_(definition), owner_(owner), knowledge_(knowledge)
{
    pathNode.orbitBody = &owner;
}

// Null means that the entity is no connection, that the body is at neither end, or that the far
// end is empty. Callers here use it as the test for whether a connection belongs to a body.
Entity* GetConnectionOtherEnd(const Entity& connection, const Entity& body)
{
    const IPlanetConnection* link = connection.GetIPlanetConnection();
    if (!link)
        return nullptr;
    if (link->endPointA == &body)
        return link->endPointB;
    if (link->endPointB == &body)
        return link->endPointA;
    return nullptr;
}

// A null entry is stored too, which is why the walks over these lists test each pointer. Nothing
// looks for duplicates: a phase lane added twice would count twice in GetAverageConnectionCulture.
void IOrbitBody::AddConnection(Entity* connection)
{
    allConnections_.PushBack(connection);
    const IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr;
    if (link && link->type == PlanetConnectionType::PhaseLane)
        phaseLaneConnections_.PushBack(connection);
}

// With several connections to the same body, the first in list order wins. A null body finds
// nothing, even if some connection has an empty far end.
Entity* IOrbitBody::GetConnectionTo(const Entity* body) const
{
    for (Entity* connection : allConnections_) {
        if (connection && body && GetConnectionOtherEnd(*connection, owner_) == body)
            return connection;
    }
    return nullptr;
}

void IOrbitBody::DropStrayLinks(const EntityList& shipsInHyperspace)
{
    const auto fromBody = [this](const Entity* connection) {
        return connection && GetConnectionOtherEnd(*connection, owner_) != nullptr;
    };
    KeepEntities(allConnections_, fromBody);
    KeepEntities(phaseLaneConnections_, [&fromBody](const Entity* connection) {
        // fromBody has to run first: it is true only for an entity that has an IPlanetConnection,
        // which the dereference after it relies on.
        return fromBody(connection) && connection->GetIPlanetConnection()->type == PlanetConnectionType::PhaseLane;
    });
    KeepEntities(incomingHyperspacers_, [&shipsInHyperspace](const Entity* ship) {
        return ship && shipsInHyperspace.Contains(const_cast<Entity*>(ship));
    });
}

Entity* IOrbitBody::GetWormholeConnection() const
{
    for (Entity* connection : allConnections_) {
        if (IsWormholeConnection(connection))
            return connection;
    }
    return nullptr;
}

// The definition decides first: a body not defined as a wormhole gives null here even when
// GetWormholeConnection would find a connection.
Entity* IOrbitBody::GetWormholeDestination() const
{
    if (!definition_.isWormhole)
        return nullptr;
    const Entity* connection = GetWormholeConnection();
    return connection ? GetConnectionOtherEnd(*connection, owner_) : nullptr;
}

// The inner bound wins when the two cross, so the result never falls below the surface plus its
// margin. With exit radius 10000, body radius 1500 and inner margin 500, an outer margin of 2000
// gives 8000, while 9000 gives 2000 rather than 1000.
float IOrbitBody::GetPlacementRadius(float innerMargin, float outerMargin) const
{
    const float outer = definition_.hyperspaceExitRadius - outerMargin;
    const float inner = owner_.GetISpatial()->GetRadius() + innerMargin;
    return std::max(outer, inner);
}

bool IOrbitBody::IsExploredByLocalPlayer() const
{
    const EntityGalaxyCallback* galaxy = owner_.galaxy;
    if (!galaxy || galaxy->IsEverythingVisibleToLocalPlayer())
        return true;
    const int32_t local = galaxy->GetLocalPlayerIndex();
    // An index of -1 means no local player; testing it first keeps it from reaching the knowledge
    // lookup.
    return local == -1 || knowledge_.IsExploredBy(local);
}

bool IOrbitBody::IsPositionClear(const GalaxyPosition& position, float clearance, const Entity* excluded,
                                 bool skipShips) const
{
    const IParent* parent = owner_.GetIParent();
    if (!parent)
        return true;
    const auto blocks = [&](const Entity* candidate) {
        if (!candidate || candidate == excluded)
            return false;
        // Star bases share a list with the ships, so ships are told apart by their facets and a
        // base still blocks when ships are skipped.
        if (skipShips && (candidate->GetICapitalShip() || candidate->GetIFrigate()))
            return false;
        // The gap runs to the candidate's surface, and touching is allowed: a candidate of radius
        // 200 at distance 700 leaves 500, so a clearance of 500 fits and 501 is blocked.
        const float gap = GetEntityDistanceToPosition(*candidate, position, false) -
                          candidate->GetISpatial()->GetRadius();
        return clearance > gap;
    };
    // The planet's modules join these once modules are built.
    for (const IParent::ListIndex list : {IParent::kCapitalShipsFrigatesAndStarBases, IParent::kResourceAsteroids}) {
        if (list == IParent::kResourceAsteroids && !owner_.GetIPlanet())
            continue;
        for (const Entity* candidate : parent->List(list)) {
            if (blocks(candidate))
                return false;
        }
    }
    return true;
}

// Both bounds are inclusive. The minimum is what keeps a place off the body itself, since
// IsPositionClear looks only at the body's children.
bool IOrbitBody::IsPlacementValid(const GalaxyPosition& position, float clearance, float minimum,
                                  float maximum) const
{
    const float distance = GetEntityDistanceToPosition(owner_, position, false);
    if (distance < minimum || distance > maximum)
        return false;
    return IsPositionClear(position, clearance, nullptr, false);
}

// Despite its name, radiusFraction is a length added to the minimum; callers here pass a share of
// maximum - minimum. A body without the orbit facet has a zero reference direction, so the result
// is its own position.
GalaxyPosition IOrbitBody::RandomPointAroundBody(RandomStream& random, const Entity& body, float radiusFraction,
                                                 float minimum, float maximum)
{
    const float distance = minimum + std::min(radiusFraction, maximum);
    const float angle = random.NextFloatInRange(0.0f, 360.0f) * static_cast<float>(kRadiansPerDegree);
    const IOrbitBody* facet = body.GetIOrbitBody();
    const Vector3 reference = facet ? facet->initialRot.Row(2) : Vector3{};
    Matrix3 turn;
    MakeAxisAngleMatrix(turn, body.GetISpatial()->GetBasis().orientation.Row(1), angle);
    const Vector3 direction = RotateVector3(reference, turn);
    return EntityPosition(body).Offset(direction * distance);
}

GalaxyPosition IOrbitBody::RandomPointAtFraction(RandomStream& random, const Entity& body, float fractionLow,
                                                 float fractionHigh, float minimum, float maximum)
{
    // This draw comes before the angle's; swapping them would give other points from the same
    // stream. For bounds 1000 and 5000, fractions 0.25 to 0.75 and r = 0.5, the length is 4000 *
    // 0.5 = 2000, and the point lies at distance 3000.
    const float r = random.NextFloat();
    const float fraction = (maximum - minimum) * (fractionLow + r * (fractionHigh - fractionLow));
    return RandomPointAroundBody(random, body, fraction, minimum, maximum);
}

// out is written only on success. How many random numbers are used depends on how many tries fail
// and on where they fail.
bool IOrbitBody::FindPlacementPosition(const GalaxyPosition& start, GalaxyPosition& out, RandomStream& random,
                                       float clearance, float minimum, float maximum, float stepLow,
                                       float stepHigh) const
{
    GalaxyPosition candidate = start;
    for (int32_t i = 0; i < kNudgeTries; ++i) {
        if (IsPlacementValid(candidate, clearance, minimum, maximum)) {
            out = candidate;
            return true;
        }
        const Vector3 toBody = EntityPosition(owner_).GetOffsetTo(candidate);
        const float gap = Vector3Length(toBody);
        Vector3 direction;
        if (gap > maximum) {
            direction = NormalizedVector3(toBody);
        } else if (gap < minimum) {
            direction = -NormalizedVector3(toBody);
        } else {
            // In range but blocked: step sideways in the plane of the body's initial axes. The two
            // draws are separate statements because C++ does not fix the order of operands within
            // one expression. The direction is not normalized, so a = 0.5, b = 0 turns a step of
            // 400 into 200.
            const float a = random.NextFloatInRange(-1.0f, 1.0f);
            const float b = random.NextFloatInRange(-1.0f, 1.0f);
            direction = initialRot.Row(0) * a + initialRot.Row(2) * b;
        }
        const float r = random.NextFloat();
        candidate.Add(direction * (stepLow + r * (stepHigh - stepLow)));
    }
    // The start point no longer matters here: a place found now may be on the far side of the
    // body.
    for (int32_t i = 0; i < kRandomTries; ++i) {
        const float r = random.NextFloat();
        candidate = RandomPointAroundBody(random, owner_, (maximum - minimum) * r, minimum, maximum);
        if (IsPlacementValid(candidate, clearance, minimum, maximum)) {
            out = candidate;
            return true;
        }
    }
    return false;
}

template <class Fields>
void IOrbitBody::ArchiveState(Fields& fields)
{
    fields.SummedAs(u"initialRot", initialRot, SumEachFloat{});
    ArchiveEntityReferences(fields, u"allConnections", allConnections_);
    ArchiveEntityReferences(fields, u"phaseLaneConnections", phaseLaneConnections_);
    ArchiveEntityReferences(fields, u"incomingHyperspacers", incomingHyperspacers_);
    fields(u"playerOrbitBodyInfo", knowledge_);
    // The block's presence picks the branch when reading as well, so a body that has one must own
    // it before its state is loaded. Either way the label keeps its place in the sequence.
    if (pipCloudBlock) {
        fields.NotSummed(u"pipCloudContainer", *pipCloudBlock);
    } else {
        AbsentMember pipCloudContainer;
        fields.NotSummed(u"pipCloudContainer", pipCloudContainer);
    }
    fields.NotSummed(u"cultureInfo", cultureInfo);
    fields(u"isAvailableHyperspaceNode", isAvailableHyperspaceNode);
}

TARV_SUMMED_STATE(IOrbitBody)

float GetOrbitBodyExitRadius(const Entity& body)
{
    // Zero also stands for an entity that is no orbit body, so a caller cannot tell that from a
    // radius defined as zero.
    const IOrbitBody* facet = body.GetIOrbitBody();
    return facet ? facet->GetOrbitBodyDefinition().hyperspaceExitRadius : 0.0f;
}

float GetOrbitBodyMoveAreaRadius(const Entity& body)
{
    const IOrbitBody* facet = body.GetIOrbitBody();
    return facet ? facet->GetOrbitBodyDefinition().moveAreaRadius : 0.0f;
}

bool IsOrbitBodySolid(const Entity& body)
{
    const IOrbitBody* facet = body.GetIOrbitBody();
    // A wormhole counts as solid even without a mesh.
    return facet && (facet->HasMesh() || facet->GetOrbitBodyDefinition().isWormhole);
}

// Appends without clearing out, which must not be the list being walked. A null body collects the
// entities that have no orbit body.
void AddEntitiesAtOrbitBody(EntityList& out, const EntityList& entities, const Entity* body)
{
    for (Entity* entity : entities) {
        if (entity && GetEntityOrbitBody(entity) == body)
            out.PushBack(entity);
    }
}

void AddOrbitBodiesOfEntities(EntityList& out, const EntityList& entities)
{
    for (const Entity* entity : entities) {
        // Uniqueness covers what out held before the call, so several lists can be gathered into
        // one.
        if (Entity* body = GetEntityOrbitBody(entity))
            out.PushBackUnique(body);
    }
}

float GetAverageConnectionCulture(const Entity& body, int32_t playerIndex)
{
    const IOrbitBody* orbitBody = body.GetIOrbitBody();
    const int32_t lanes = orbitBody ? orbitBody->PhaseLaneConnections().Count() : 0;
    // The lane count is also zero for an entity that is no orbit body, so this guards both the
    // division and the dereference of orbitBody below.
    if (!IsNormalPlayerIndex(playerIndex) || lanes == 0)
        return 0.0f;
    const IPlayer* player = GetPlayerAtIndex(body, playerIndex);
    const PlayerQueries* queries = player ? player->GetQueries() : nullptr;
    float sum = 0.0f;
    for (const Entity* connection : orbitBody->PhaseLaneConnections()) {
        if (const IPlanetConnection* link = connection ? connection->GetIPlanetConnection() : nullptr)
            sum += link->playerCultureInfoFromA.GetSignedCulture(queries) +
                   link->playerCultureInfoFromB.GetSignedCulture(queries);
    }
    // Both directions of a lane are added, so one lane can pass 1 and needs the clamp: 0.9 + 0.8
    // gives 1. Two lanes summing to 0.8 and -0.2 average 0.3. An entry that is no connection adds
    // nothing but still counts in the divisor.
    return std::clamp(sum / static_cast<float>(lanes), -1.0f, 1.0f);
}

float GetOwnerCultureBonus(const Entity& entity, float perCulture)
{
    // Without the research there is no bonus: the owner and the orbit body
    // (a walk up the parents) are looked for only behind it.
    if (!(perCulture > 0.0f))
        return 0.0f;
    const int32_t player = GetEntityPlayerIndex(&entity);
    const Entity* body = GetEntityOrbitBody(&entity);
    if (player == -1 || !body)
        return 0.0f;
    const float culture = GetAverageConnectionCulture(*body, player);
    // Hostile culture gives no bonus rather than a penalty: culture 0.3 at 0.5 per culture yields
    // 0.15, and -0.3 yields 0.
    return culture > 0.0f ? culture * perCulture : 0.0f;
}

} // namespace Tarv
