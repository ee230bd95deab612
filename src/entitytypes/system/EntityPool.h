#pragma once
// The one factory through which game code creates an entity from a
// definition name and gives it back. Entities come and go all the time
// (buffs, weapons, fighters, missions, debris), so every entity class but
// four comes from a pool of its class or group of classes; the capacities
// are the sizes of the pools' blocks, and a full pool adds a block, so they
// are not limits of the game and a large galaxy allocates only as it grows.
// Planets, players, research subjects and stars are made on the heap.
//
// Names are resolved through the published entity system (see
// EntitySystem.h); prototypes and the empire-window stock are made by the
// entity system itself, not here.

#include "entity/model/EntityClass.h"
#include "foundation/containers/Pool.h"

#include <array>
#include <cstdint>
#include <memory>

namespace Tarv {

class Entity;
class EntityDefName;

class EntityPool {
public:
    static constexpr int32_t kPoolCount = 23;

    explicit EntityPool(const EntityClassTable& classes = GetEntityClassTable());
    EntityPool(const EntityPool&) = delete;
    EntityPool& operator=(const EntityPool&) = delete;
    virtual ~EntityPool();

    // Allocates every pool's block.
    void InitPools();
    // Frees the blocks; every pooled entity must have been given back.
    void ReleasePools();

    // A new entity of the named definition, not in any galaxy; the caller
    // raises the definition's createdCount. Null for a name that names no
    // loaded definition (reported when the name is set) and for types
    // without an entity class.
    Entity* CreateEntity(EntityDefName& name);
    // Destroys an entity made by CreateEntity and gives its storage back.
    void DestroyEntity(Entity* entity);

    // The pool that serves a type; null for the types made on the heap and
    // those without classes.
    const Pool* PoolOf(EntityType type) const;
    // The entities the pools hold before one adds a block: the most a
    // galaxy of the largest game holds at once.
    int32_t Capacity() const;

private:
    Pool* PoolFor(EntityType type) const;

    const EntityClassTable& classes_;
    std::array<std::unique_ptr<Pool>, kPoolCount> pools_;
};

} // namespace Tarv
