#pragma once
// The entity reference map of one saved-game read. Saved state refers to
// entities by id, and an entity may name one that is read after it, so
// nothing is looked up while reading: the galaxy registers each entity with
// its id as it creates it, every reader of a reference queues the slot to
// fill with the id it read, and once the whole game is read the slots are
// filled at once and the map is discarded.
//
// The map lives only between CreateEntityUIDMap and DestroyEntityUIDMap;
// outside that window there is none, and a reference read then stays null.
// The slots are filled in queue order, each with the first entity registered
// under its id: the map serves one read.

#include "entity/model/ArchivableEntityPtrArray.h"
#include "foundation/containers/DynamicVector.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Tarv {

class Entity;

class EntityUIDMap final : public EntityFixUpQueue {
public:
    struct UIDInfo {
        Entity* entity = nullptr;
        int32_t id = -1;
    };
    struct FixupInfo {
        Entity** slot = nullptr;
        int32_t id = -1;
    };

    // Registers {null, -1} first, so that -1 names no entity.
    EntityUIDMap();

    void Register(Entity* entity, int32_t id);
    void QueueFixUp(Entity** slot, int32_t id) override;
    // Fills every queued slot, in queue order, with the first entity
    // registered under its id, or null when none is.
    void ResolveFixups();
    // The slots queued in the `bytes` at `from`, a growable array's storage
    // that has moved to `to`, are now those at the same places there.
    void MoveFixUps(const void* from, size_t bytes, const void* to);

    const DynamicVector<UIDInfo>& Registered() const { return registered_; }
    const DynamicVector<FixupInfo>& Fixups() const { return fixups_; }

    // Back to what a new map holds, the lists' storage kept.
    void Clear();

private:
    // False, resolving nothing, where the ids do not suit a table by id.
    bool ResolveByTable();
    void ResolveBySearch();

    DynamicVector<UIDInfo> registered_;
    DynamicVector<FixupInfo> fixups_;
    // The first entity registered under each id (shifted by one; null past
    // the ids), or the ids in order: made by each ResolveFixups, kept for
    // the next.
    std::vector<Entity*> firstById_;
    std::vector<std::pair<int32_t, int32_t>> byId_;
};

// A fresh map (replacing one left over), published until destroyed. The
// storage of the last map destroyed serves the next: reads come one after
// another (the sections of a saved game, a fuzz target's thousands a
// second), and each grew its lists afresh.
EntityUIDMap& CreateEntityUIDMap();
void DestroyEntityUIDMap();
// The map of the read under way, or null.
EntityUIDMap* GetEntityUIDMap();

// While it lives, the map of the read under way is set aside: references
// read then queue nothing and stay null. For the state of an entity that is
// read only to be dropped.
class EntityUIDMapSetAside {
public:
    EntityUIDMapSetAside();
    ~EntityUIDMapSetAside();
    EntityUIDMapSetAside(const EntityUIDMapSetAside&) = delete;
    EntityUIDMapSetAside& operator=(const EntityUIDMapSetAside&) = delete;

private:
    std::unique_ptr<EntityUIDMap> held_;
};

} // namespace Tarv
