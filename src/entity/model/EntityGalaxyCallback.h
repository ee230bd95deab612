#pragma once
// What an entity and its facets ask of the galaxy that owns it. The galaxy
// answers it; an entity holds it as its galaxy pointer, so the facets reach
// the world they live in without depending on the galaxy itself.
//
// Entities join and leave the galaxy at fixed points of the tick: a created
// entity is found by its id only after the next flush of additions, and an
// entity queued for removal is no longer found at once, though it lives
// until the next flush of removals.

#include "entity/model/EntityNamer.h"
#include "entity/model/EntityType.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;
class EntityDefName;
// facets/constants/GameOptions.h
class GameOptions;
struct OrbitBodyFindPathRequest;
class TutorialEvents;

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
    // The entries of the player table: indices 0 to the count - 1.
    virtual int32_t GetPlayerCount() const { return 0; }
    // The index of the player this machine controls; -1 for none.
    virtual int32_t GetLocalPlayerIndex() const = 0;
    // An entity changed its owning player from the old index to the one it
    // holds now.
    virtual void OnEntityOwnerChanged(Entity* entity, int32_t oldPlayerIndex) = 0;
    // The options of the game the galaxy runs.
    virtual const GameOptions& GetGameOptions() const = 0;
    // The players' economy step with no time passing, so that their
    // population, rates and slots follow a captured planet or a new module
    // at once rather than at the next second.
    virtual void RefreshPlayerEconomies() {}

    // The debug switch that turns every jump off.
    virtual bool IsHyperspaceDisabled() const { return false; }
    // The orbit-body path finder (facets/movement/OrbitBodyFindPathRequest.h):
    // the result code, and on success the route in the list when one is
    // given.
    virtual int32_t FindOrbitBodyPath(EntityList* /*path*/, const OrbitBodyFindPathRequest& /*request*/) { return 1; }
    // A ship leaves for hyperspace toward the destination, and arrives.
    virtual void OnEnterHyperspace(Entity& /*ship*/, Entity* /*destination*/) {}
    virtual void OnExitHyperspace(Entity& /*ship*/, Entity* /*destination*/) {}
    // Whether the local view sees everything (no local player, a preview).
    virtual bool IsEverythingVisibleToLocalPlayer() const { return true; }
    // Whether the local player's sensors see the entity (true where the
    // local view sees everything).
    virtual bool IsEntityVisibleToLocalPlayer(const Entity& /*entity*/) const { return true; }
    // The simulation frame of the sensors' last detection run.
    virtual int32_t GetDetectionFrame() const { return 0; }
    // The orbit bodies, and the entities with an order queue, in the order
    // they joined; null for none.
    virtual const EntityList* GetOrbitBodies() const { return nullptr; }
    virtual const EntityList* GetOrderedEntities() const { return nullptr; }
    // A buff container received a new buff, which its list takes at the next
    // flush of additions; told once per buff.
    virtual void QueueNewBuffs(Entity& /*owner*/) {}
    // A buff phased the entity out: nothing may keep it as a target or
    // follow it.
    virtual void OnEntityPhasedOut(Entity& /*entity*/) {}
    // The holder came to name the entity (entity/model/EntityNamer.h).
    virtual void OnEntityNamed(EntityNamer /*kind*/, Entity& /*holder*/, const Entity* /*named*/) {}
    // The entity has died: the damage system lets it finish dying and
    // takes it out of the galaxy's lists at the end of the tick.
    virtual void OnEntityDied(Entity& /*entity*/) {}
    // The pieces a dying entity breaks into as its explosion hides it: its
    // damage definition's random pieces of its owner's race, then its own.
    virtual void SpawnDeathDebris(Entity& /*entity*/) {}
    // Whether the galaxy is simulating (not loading or stopped).
    virtual bool IsRunning() const { return false; }
    // Whether the galaxy holds a game: from its making until it is cleared,
    // and not while a saved one is read.
    virtual bool IsActive() const { return false; }
    // The tutorial's record of events (entity/model/TutorialEvents.h);
    // null where nothing records them.
    virtual TutorialEvents* GetTutorialEvents() { return nullptr; }

    // The count of changes to what the players answer about research,
    // alliances and who owns what: any research total or alliance offer
    // written, any owner changed, the player table rebuilt. A cache kept
    // across ticks keeps the count it was filled at and fills anew when the
    // count has moved on. Never 0, which a cache takes for never filled.
    uint32_t GetPlayerFactsGeneration() const { return playerFactsGeneration_; }
    void OnPlayerFactsChanged()
    {
        if (++playerFactsGeneration_ == 0)
            playerFactsGeneration_ = 1;
    }

protected:
    ~EntityGalaxyCallback() = default;

private:
    uint32_t playerFactsGeneration_ = 1;
};

} // namespace Tarv
