#pragma once
// The pool capacities of the list kinds used across the system. Each owner
// declares its kind next to its element type as
//     PooledList<Element, capacity, Tag, flag>
// with the capacity below; the pool's blocks hold one node more than the
// capacity, so that N elements and one list's sentinel fit, and a full pool
// adds a block. Kinds that share an element type and capacity but must not
// share nodes (the attached-effect kinds) use distinct tags. The effect
// kinds use flag 0, all others flag 1.

#include "foundation/containers/List.h"

#include <cstdint>

namespace Tarv::ListCapacity {

constexpr int32_t kEntityPointers = 500000;
constexpr int32_t kConstEntityPointers = 9999;
constexpr int32_t kInts = 9999;
constexpr int32_t kMoveSegments = 10000;
constexpr int32_t kOrderSegments = 10000;
constexpr int32_t kFindPathCacheItems = 10000;
constexpr int32_t kCollisionBubbles = 4035;
constexpr int32_t kShipRequests = 3750;
constexpr int32_t kFormationImposters = 1500;
constexpr int32_t kParticlePointers = 46000;
constexpr int32_t kEmitterParticlesPointers = 20000;
constexpr int32_t kInfoCardCacheInfos = 150;
constexpr int32_t kAttachedWeaponFireEffects = 2000;
constexpr int32_t kAttachedWeaponHitEffects = 2000;
constexpr int32_t kAttachedBuffEffects = 1000;
constexpr int32_t kAttachedExhaustEffects = 1000;
constexpr int32_t kAttachedExplosionEffects = 200;
constexpr int32_t kAttachedPersistentDamageEffects = 200;
constexpr int32_t kAttachedWeaponCriticalEffects = 200;
constexpr int32_t kBeamEffects = 1000;
constexpr int32_t kLinearPathEffects = 1000;
constexpr int32_t kMissileEffects = 1000;
constexpr int32_t kShieldEffects = 1000;
constexpr int32_t kTrailEffects = 250;

} // namespace Tarv::ListCapacity

namespace Tarv {

class Entity;

using IntList = PooledList<int32_t, ListCapacity::kInts>;
// Entities by pointer: the camera's visibility lists, the draw lists.
using EntityList = PooledList<Entity*, ListCapacity::kEntityPointers, Entity>;

} // namespace Tarv
