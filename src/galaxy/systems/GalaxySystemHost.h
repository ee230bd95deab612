#pragma once
// What the galaxy's systems ask of the galaxy that holds them beyond what
// every entity may ask of it: the spatial entities, the orbit system and the
// pip-cloud containers, and taking a dead entity out of the lists. The
// systems reach the galaxy only through it, so they sit below the galaxy.

#include "entity/model/EntityGalaxyCallback.h"
#include "foundation/containers/ListKinds.h"

namespace Tarv {

class Entity;
class OrbitSystem;
class PipCloudContainerSystem;

class GalaxySystemHost : public EntityGalaxyCallback {
public:
    // The entities with a spatial facet, in the order they joined.
    virtual const EntityList& SpatialEntities() const = 0;
    virtual OrbitSystem& Orbits() = 0;
    virtual PipCloudContainerSystem& PipClouds() = 0;
    // The entity leaves the lists: for good with fullRemoval, or it has just
    // died and leaves those a dead entity does not stay in.
    virtual void UnregisterEntity(Entity* entity, bool fullRemoval) = 0;
    // The entities about to leave, one after the other, as one batch: each
    // leaving reaches only the holders that may name it. False (and no
    // batch) while another batch is under way. Ending a batch of removals
    // for good makes every holder forget what of it it came to name.
    virtual bool BeginRemovalBatch(const EntityList& entities) = 0;
    virtual void EndRemovalBatch(bool fullRemoval) = 0;

protected:
    ~GalaxySystemHost() = default;
};

} // namespace Tarv
