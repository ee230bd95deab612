#pragma once
// A particle simulation pinned to an entity: muzzle flashes, hits and
// critical hits, persistent damage, buff visuals, mesh-change flourishes,
// the hyperspace exit flash, engine exhaust and every part of an explosion.
// It follows its owner's render position and orientation at a fixed offset
// and turn, and may carry a sound.
//
// Two modes. One-shot (0) starts its simulation once, plays its sound once
// and ends with the simulation. Kept alive (1) never starts a simulation of
// its own: its owner starts it again and again through the simulation for
// as long as the effect should show (the exhaust does so every frame) and
// switches it off with the stopped flag; it is made even where no view sees
// its owner, and a looping sound follows the owner for as long as it runs.
//
// The seven pools hold the same class; they differ in capacity and in who
// fills them.

#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "media/sound/Sound.h"
#include "particles/effects/EffectBases.h"
#include "particles/effects/EffectParticleSimulation.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class Entity;
class ParticleSimulationDefinitionRef;

// What a creator asks for; copied into the effect.
struct AttachedEffectSpawn {
    ParticleSimulationDefinitionRef* definition = nullptr;
    Entity* owner = nullptr;
    // From the owner's position; turned by the owner when local.
    GalaxyPositionOffset offset;
    // Relative to the owner.
    GalaxyOrientation orientation;
    // Owned by the definition that supplied it; empty for no sound.
    std::u16string_view soundName;
    int32_t mode = 0;
    // Each 1 turns the simulation's flag on.
    int32_t overrideColor = 0;
    int32_t useShipPhysics = 0;
    int32_t useDistanceToTarget = 0;
    // Made even when no view sees the owner.
    bool alwaysCreate = false;
};

// Fills the record; the three flags are cleared, and a kept-alive effect is
// always made.
void InitAttachedEffectParams(AttachedEffectSpawn& spawn, const GalaxyPositionOffset& offset, int32_t mode,
                              ParticleSimulationDefinitionRef* definition, Entity* owner,
                              const GalaxyOrientation& orientation, std::u16string_view soundName);

class AttachedEffect final : public EffectWithStartDelay,
                             public EffectChild,
                             public EffectWithReference,
                             public PooledEffectOf<AttachedEffect> {
public:
    static constexpr int32_t kOneShot = 0;
    static constexpr int32_t kKeptAlive = 1;

    // One per pool. Each gives the new effect, or null when none was made
    // (no view, or the owner seen by none while it may not be made
    // unseen). A parent holds the effect back until the parent is gone.
    static AttachedEffect* CreateWeaponFireEffect(float startDelay, EffectParent* parent,
                                                  const AttachedEffectSpawn& spawn);
    static AttachedEffect* CreateWeaponHitEffect(float startDelay, EffectParent* parent,
                                                 const AttachedEffectSpawn& spawn);
    static AttachedEffect* CreateWeaponCriticalEffect(float startDelay, EffectParent* parent,
                                                      const AttachedEffectSpawn& spawn);
    static AttachedEffect* CreatePersistentDamageEffect(float startDelay, EffectParent* parent,
                                                        const AttachedEffectSpawn& spawn);
    static AttachedEffect* CreateBuffEffect(float startDelay, EffectParent* parent, const AttachedEffectSpawn& spawn);
    static AttachedEffect* CreateExhaustEffect(float startDelay, EffectParent* parent,
                                               const AttachedEffectSpawn& spawn);
    static AttachedEffect* CreateExplosionEffect(float startDelay, EffectParent* parent,
                                                 const AttachedEffectSpawn& spawn);

    AttachedEffect() = default;
    // A kept-alive looping sound fades out on its own; the simulation ends.
    ~AttachedEffect() override;

    // Copies the record and sets the simulation up from it.
    void Init(const AttachedEffectSpawn& record, float delay);

    void Start() override;
    void Advance(float elapsedSeconds) override;
    bool ProcessStarted() override;
    bool IsTiedTo(const Entity& entity) const override { return &entity == spawn.owner; }

    bool IsKeptAlive() const { return spawn.mode == kKeptAlive; }
    // As its owner is drawn again: a started, unstopped effect whose
    // simulation has gone (it ran out unseen, or the particle definitions
    // were reloaded) runs again, its wall-clock stamp renewed, and a
    // looping sound follows the owner.
    void Refresh();

    AttachedEffectSpawn spawn;
    EffectParticleSimulation simulation;
    // Holds sound data only for a kept-alive effect whose sound loops.
    Sound3D sound;
};

// The owner's race's exit flash as the entity leaves hyperspace; nothing
// for an entity without an owner or outside a galaxy.
void PlayHyperspaceExitEffect(Entity& entity);

} // namespace Tarv
