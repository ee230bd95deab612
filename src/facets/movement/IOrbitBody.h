#pragma once
// Planets and stars as the nodes of the galaxy's graph: the connections
// (phase lanes and wormholes) that touch the body, the ships jumping toward
// it, what every player knows of it, the path finder's record of it, and
// the placement of new objects around it. The connections themselves are
// entities (PlanetConnection); the body lists them when the galaxy is
// built.
//
// The pip-cloud container has its place in the saved state: the body's
// own block, or an empty one for a body without it.

#include "facets/FacetState.h"
#include "facets/planets/OrbitBodyCultureInfo.h"
#include "foundation/containers/ListKinds.h"
#include "foundation/math/Matrix3.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class Archivable;

class Entity;
class IOrbitBodyDefinition;
class OrbitBodyKnowledgeCallback;
class RandomStream;

// The path finder's record of one body, so a search allocates nothing per
// node. A record whose stamp is not the current search's counts as
// untouched; nothing is ever cleared in bulk. Not saved.
struct OrbitBodyPathNode {
    Entity* orbitBody = nullptr;
    int32_t searchId = -1;
    OrbitBodyPathNode* parent = nullptr;
    float costSoFar = 0.0f;
    float estimatedTotal = 0.0f;
    bool isOpen = false;
    bool isClosed = false;
};

class IOrbitBody : public ArchivedFacetState<IOrbitBody> {
public:
    IOrbitBody(Entity& owner, const IOrbitBodyDefinition& definition, OrbitBodyKnowledgeCallback& knowledge);
    IOrbitBody(const IOrbitBody&) = delete;
    IOrbitBody& operator=(const IOrbitBody&) = delete;
    virtual ~IOrbitBody() = default;

    // Lists the connection (a phase lane also among the phase lanes).
    void AddConnection(Entity* connection);
    // The first connection whose other end is the body; null for none.
    Entity* GetConnectionTo(const Entity* body) const;
    Entity* GetWormholeConnection() const;
    // After a load, once the connections' ends are orbit bodies: the lists
    // keep only connections from the body to another end (the phase lanes
    // only phase lanes), the incoming ships only those in hyperspace. An
    // entity listed otherwise would be named after it had gone.
    void DropStrayLinks(const EntityList& shipsInHyperspace);
    // Null unless the body is a wormhole; then the other end of its first
    // wormhole connection.
    Entity* GetWormholeDestination() const;
    // The larger of the exit radius less the outer margin and the body's
    // radius plus the inner margin.
    float GetPlacementRadius(float innerMargin, float outerMargin) const;
    bool IsExploredByLocalPlayer() const;
    // Whether the body shows a mesh ships can run into; the mesh facet
    // answers it once it is built.
    virtual bool HasMesh() const = 0;

    // Placement (the random numbers come from the caller's stream).
    bool IsPositionClear(const GalaxyPosition& position, float clearance, const Entity* excluded,
                         bool skipShips) const;
    bool IsPlacementValid(const GalaxyPosition& position, float clearance, float minimum, float maximum) const;
    static GalaxyPosition RandomPointAroundBody(RandomStream& random, const Entity& body, float radiusFraction,
                                                float minimum, float maximum);
    static GalaxyPosition RandomPointAtFraction(RandomStream& random, const Entity& body, float fractionLow,
                                                float fractionHigh, float minimum, float maximum);
    bool FindPlacementPosition(const GalaxyPosition& start, GalaxyPosition& out, RandomStream& random,
                               float clearance, float minimum, float maximum, float stepLow, float stepHigh) const;

    const IOrbitBodyDefinition& GetOrbitBodyDefinition() const { return definition_; }
    OrbitBodyKnowledgeCallback& Knowledge() const { return knowledge_; }
    const EntityList& AllConnections() const { return allConnections_; }
    const EntityList& PhaseLaneConnections() const { return phaseLaneConnections_; }
    EntityList& IncomingHyperspacers() { return incomingHyperspacers_; }

    OrbitBodyPathNode pathNode;
    OrbitBodyCultureInfo cultureInfo;
    // The reference axes of placement, set when the galaxy is built.
    Matrix3 initialRot{};
    // The path finder routes only through available bodies.
    bool isAvailableHyperspaceNode = true;
    // The block of the body's pip clouds, which the planet or star keeps;
    // an empty block without one.
    Archivable* pipCloudBlock = nullptr;

private:
    friend ArchivedFacetState<IOrbitBody>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    const IOrbitBodyDefinition& definition_;
    Entity& owner_;
    EntityList allConnections_;
    EntityList phaseLaneConnections_;
    EntityList incomingHyperspacers_;
    OrbitBodyKnowledgeCallback& knowledge_;
};

// The other end of a connection seen from a body; null when the body is
// neither end.
Entity* GetConnectionOtherEnd(const Entity& connection, const Entity& body);
// The body's definition's "hyperspaceExitRadius" and "moveAreaRadius".
float GetOrbitBodyExitRadius(const Entity& body);
float GetOrbitBodyMoveAreaRadius(const Entity& body);
// The body has a mesh to run into, or is a wormhole.
bool IsOrbitBodySolid(const Entity& body);

// The signed culture of both ends of every phase lane toward the player,
// over the number of lanes, within -1 to 1; 0 for a player outside the ten
// slots or a body without lanes.
float GetAverageConnectionCulture(const Entity& body, int32_t playerIndex);
// What the entity's owner gains from its culture where the entity is: its
// average connection culture at the entity's orbit body times the amount
// per culture, when both are above 0; else 0.
float GetOwnerCultureBonus(const Entity& entity, float perCulture);

// Each entity whose orbit body is the body.
void AddEntitiesAtOrbitBody(EntityList& out, const EntityList& entities, const Entity* body);
// The orbit bodies of the entities, each once.
void AddOrbitBodiesOfEntities(EntityList& out, const EntityList& entities);

} // namespace Tarv
