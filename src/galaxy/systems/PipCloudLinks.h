#pragma once
// The pip clouds of fleets, planets and stars as the galaxy makes and lets
// go of their owners: four clouds (one per kind) made with a new fleet or
// orbit body, taking the ids after it, queued for removal when it leaves,
// and a loaded fleet's members filed in its clouds again.

#include "foundation/containers/ListKinds.h"

namespace Tarv {

class Entity;
class EntityGalaxyCallback;

// A fleet or orbit body holding a container gets its clouds, owned by it.
void CreateOwnedPipClouds(EntityGalaxyCallback& galaxy, Entity& entity);
// As an entity leaves the galaxy: an owner's clouds are queued to go with
// it and no cloud of the galaxy's names it any longer, and a cloud that
// goes first leaves its owner's container.
void ReleasePipCloudLinks(Entity& entity, const EntityList& pipClouds);
// Every member of the fleet in the cloud of its kind.
void RebuildFleetPipClouds(Entity& fleet);
// After a load, whose references are outside data: an owner keeps only
// the clouds that name it, in the slots of their kinds; a cloud whose
// owner does not hold it names no owner.
void RepairOwnedPipClouds(Entity& entity);
void RepairPipCloudOwner(Entity& cloud);

} // namespace Tarv
