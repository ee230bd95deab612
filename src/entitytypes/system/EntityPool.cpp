#include "entitytypes/system/EntityPool.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"

#include <algorithm>

namespace Tarv {

namespace {

constexpr int32_t kHeap = -1;

// Objects per pool, in pool order.
constexpr std::array<int32_t, EntityPool::kPoolCount> kPoolCapacities = {
    5815,  // Ability
    10000, // Buff
    25,    // CannonShell
    160,   // CapitalShip
    250,   // EntryVehicle
    3750,  // Frigate
    1000,  // the seven missions
    1050,  // the six orbital modules
    5000,  // Debris
    19605, // Weapon
    100,   // EmpireWindowNode
    3000,  // Squad
    15000, // Fighter
    105,   // PlanetBonus
    315,   // PlanetConnection
    315,   // ResourceAsteroid
    420,   // PipCloud
    25,    // Quest
    3910,  // Fleet
    3910,  // Formation
    10500, // SpaceMine
    125,   // StarBase
    1125,  // StarBaseUpgrade
};

// The pool of each type, in type order.
constexpr std::array<int32_t, kEntityTypeCount> kPoolOfType = {
    0,     // Ability
    1,     // Buff
    10,    // EmpireWindowNode
    12,    // Fighter
    11,    // Squad
    8,     // Debris
    9,     // Weapon
    2,     // CannonShell
    3,     // CapitalShip
    4,     // EntryVehicle
    18,    // Fleet
    19,    // Formation
    5,     // Frigate
    6,     // MissionAttackPlanet
    6,     // MissionCaptureResources
    6,     // MissionColonize
    6,     // MissionBuildStarBase
    6,     // MissionBuildMines
    6,     // MissionExplore
    6,     // MissionRaid
    16,    // PipCloud
    kHeap, // Planet
    13,    // PlanetBonus
    14,    // PlanetConnection
    7,     // PlanetModuleHangarDefense
    7,     // PlanetModuleShipFactory
    7,     // PlanetModuleStandard
    7,     // PlanetModuleTradePort
    7,     // PlanetModuleRefinery
    kHeap, // PlanetModuleSpaceMine: no classes
    kHeap, // PlanetModuleUserAbilityModule: no classes
    7,     // PlanetModuleWeaponDefense
    kHeap, // Player
    17,    // Quest
    kHeap, // ResearchSubject
    15,    // ResourceAsteroid
    20,    // SpaceMine
    kHeap, // Star
    21,    // StarBase
    22,    // StarBaseUpgrade
};

int32_t PoolIndexOf(EntityType type)
{
    const int32_t index = TypeIndex(type);
    return index < 0 || index >= kEntityTypeCount ? kHeap : kPoolOfType[static_cast<size_t>(index)];
}

} // namespace

EntityPool::EntityPool(const EntityClassTable& classes) : classes_(classes)
{
    // A pool that serves a group takes the size of the group's largest class.
    std::array<int32_t, kPoolCount> sizes{};
    std::array<int32_t, kPoolCount> alignments{};
    alignments.fill(1);
    for (int32_t type = 0; type < kEntityTypeCount; ++type) {
        const int32_t pool = kPoolOfType[static_cast<size_t>(type)];
        if (pool == kHeap)
            continue;
        const EntityClass& entityClass = classes_[static_cast<size_t>(type)];
        sizes[static_cast<size_t>(pool)] = std::max(sizes[static_cast<size_t>(pool)], entityClass.entitySize);
        alignments[static_cast<size_t>(pool)] =
            std::max(alignments[static_cast<size_t>(pool)], entityClass.entityAlignment);
    }
    for (size_t pool = 0; pool < pools_.size(); ++pool)
        pools_[pool] = std::make_unique<Pool>(sizes[pool], kPoolCapacities[pool], alignments[pool]);
}

EntityPool::~EntityPool() = default;

void EntityPool::InitPools()
{
    for (const std::unique_ptr<Pool>& pool : pools_)
        pool->Init();
}

void EntityPool::ReleasePools()
{
    for (const std::unique_ptr<Pool>& pool : pools_)
        pool->Destroy();
}

Pool* EntityPool::PoolFor(EntityType type) const
{
    if (!EntityTypeHasClasses(type) || !classes_[static_cast<size_t>(TypeIndex(type))].constructEntity)
        return nullptr;
    const int32_t pool = PoolIndexOf(type);
    return pool == kHeap ? nullptr : pools_[static_cast<size_t>(pool)].get();
}

const Pool* EntityPool::PoolOf(EntityType type) const
{
    return PoolFor(type);
}

int32_t EntityPool::Capacity() const
{
    int32_t capacity = 0;
    for (const std::unique_ptr<Pool>& pool : pools_)
        capacity += pool->Capacity();
    return capacity;
}

Entity* EntityPool::CreateEntity(EntityDefName& name)
{
    EntitySystem* system = GetEntitySystem();
    EntityDef* definition = system ? system->FindDefinition(name) : nullptr;
    if (!definition)
        return nullptr;
    const EntityType type = definition->entityType;
    if (!EntityTypeHasClasses(type))
        return nullptr;
    const EntityClass& entityClass = classes_[static_cast<size_t>(TypeIndex(type))];
    if (Pool* pool = PoolFor(type))
        return entityClass.constructEntity(pool->Allocate(), *definition);
    if (PoolIndexOf(type) == kHeap && entityClass.createEntity)
        return entityClass.createEntity(*definition);
    return nullptr;
}

void EntityPool::DestroyEntity(Entity* entity)
{
    if (!entity || !EntityTypeHasClasses(entity->definition->entityType))
        return;
    Pool* pool = PoolFor(entity->definition->entityType);
    if (!pool) {
        delete entity;
        return;
    }
    // The storage starts at the most derived object, whichever base the
    // entity is seen through.
    void* storage = dynamic_cast<void*>(entity);
    entity->~Entity();
    pool->Free(storage);
}

} // namespace Tarv
