#pragma once
// What an entity and its facets ask of the galaxy that owns it. The galaxy
// answers it; an entity holds it as its galaxy pointer, so the facets reach
// the world they live in without depending on the galaxy itself.
//
// Entities join and leave the galaxy at fixed points of the tick: a created
// entity is found by its id only after the next flush of additions, and an
// entity queued for removal is no longer found at once, though it lives
// until the next flush of removals.

#include "entity/model/EntityType.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;
// facets/constants/GameOptions.h
class GameOptions;

class EntityGalaxyCallback {
public:
    // A new entity of the definition, waiting to join the galaxy; null for
    // a name that names no definition with an entity class. The name keeps
    // its resolved index.
    virtual Entity* CreateEntity(EntityDefName& name) = 0;
    // Queued at most once.
    virtual void QueueEntityRemoval(Entity* entity) = 0;
    virtual bool IsEntityPendingRemoval(const Entity* entity) const = 0;
    // The listed entity with the id; null for none, and for one that is
    // queued for removal or has not joined yet.
    virtual Entity* FindEntityByID(int32_t id) const = 0;
    // The listed entities of a type, in the order they joined.
    virtual const EntityList& EntitiesOfType(EntityType type) const = 0;
    // The entities created since the last flush join; those queued for
    // removal leave.
    virtual void FlushPendingAdds() = 0;
    virtual void FlushPendingRemovals() = 0;

    // The player entity of a player index; null when there is none.
    virtual Entity* GetPlayerEntity(int32_t playerIndex) const = 0;
    // The index of the player this machine controls; -1 for none.
    virtual int32_t GetLocalPlayerIndex() const = 0;
    // An entity changed its owning player from the old index to the one it
    // holds now.
    virtual void OnEntityOwnerChanged(Entity* entity, int32_t oldPlayerIndex) = 0;
    // The options of the game the galaxy runs.
    virtual const GameOptions& GetGameOptions() const = 0;

protected:
    ~EntityGalaxyCallback() = default;
};

} // namespace Tarv
