/*
 * Runs particle effects that follow an entity, with an optional sound. A caller fills a spawn
 * record through InitAttachedEffectParams, adjusts its switches and passes it to the factory for
 * the wanted pool, which creates the effect and copies the record into its simulation. From then
 * on the mode decides: a one-shot effect starts its simulation in Start and is over when that
 * stops running, while a kept-alive one is started by Refresh, carries a looping sound along and
 * lasts until it is stopped.
 */
#include "particles/effects/AttachedEffect.h"

#include "media/scene/SceneEntityCallback.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/EffectSounds.h"
#include "particles/effects/EffectSystem.h"

namespace Tarv {

namespace {

// Gives null without an owner, which the later steps dereference unchecked, and also when the
// effect system creates nothing. Visibility is judged by the owner unless the record asks for
// creation in any view.
template <class Pool>
AttachedEffect* CreateAttachedIn(Pool& pool, float startDelay, EffectParent* parent, const AttachedEffectSpawn& spawn)
{
    if (!spawn.owner)
        return nullptr;
    const EffectVisibility visibility =
        spawn.alwaysCreate ? EffectVisibility::AnyView() : EffectVisibility::Of(*spawn.owner);
    AttachedEffect* effect = GetEffectSystem().Create<AttachedEffect>(pool, visibility, parent);
    if (effect)
        effect->Init(spawn, startDelay);
    return effect;
}

} // namespace

void InitAttachedEffectParams(AttachedEffectSpawn& spawn, const GalaxyPositionOffset& offset, int32_t mode,
                              ParticleSimulationDefinitionRef* definition, Entity* owner,
                              const GalaxyOrientation& orientation, std::u16string_view soundName)
{
    spawn.definition = definition;
    spawn.owner = owner;
    spawn.offset = offset;
    spawn.orientation = orientation;
    spawn.soundName = soundName;
    spawn.mode = mode;
    // Every call resets the switches, so a caller that wants one sets it afterwards.
    spawn.overrideColor = 0;
    spawn.useShipPhysics = 0;
    spawn.useDistanceToTarget = 0;
    // A kept-alive effect is created even when its owner is out of view, as it may outlast that
    // moment; a one-shot depends on the owner's visibility.
    spawn.alwaysCreate = mode == AttachedEffect::kKeptAlive;
}

// The seven factories from here to CreateExplosionEffect differ only in the pool they draw from.
AttachedEffect* AttachedEffect::CreateWeaponFireEffect(float startDelay, EffectParent* parent,
                                                       const AttachedEffectSpawn& spawn)
{
    return CreateAttachedIn(GetEffectSystem().attachedWeaponsFire, startDelay, parent, spawn);
}

AttachedEffect* AttachedEffect::CreateWeaponHitEffect(float startDelay, EffectParent* parent,
                                                      const AttachedEffectSpawn& spawn)
{
    return CreateAttachedIn(GetEffectSystem().attachedWeaponsHit, startDelay, parent, spawn);
}

AttachedEffect* AttachedEffect::CreateWeaponCriticalEffect(float startDelay, EffectParent* parent,
                                                           const AttachedEffectSpawn& spawn)
{
    return CreateAttachedIn(GetEffectSystem().attachedWeaponsCritical, startDelay, parent, spawn);
}

AttachedEffect* AttachedEffect::CreatePersistentDamageEffect(float startDelay, EffectParent* parent,
                                                             const AttachedEffectSpawn& spawn)
{
    return CreateAttachedIn(GetEffectSystem().attachedPersistentDamage, startDelay, parent, spawn);
}

AttachedEffect* AttachedEffect::CreateBuffEffect(float startDelay, EffectParent* parent,
                                                 const AttachedEffectSpawn& spawn)
{
    return CreateAttachedIn(GetEffectSystem().attachedBuff, startDelay, parent, spawn);
}

AttachedEffect* AttachedEffect::CreateExhaustEffect(float startDelay, EffectParent* parent,
                                                    const AttachedEffectSpawn& spawn)
{
    return CreateAttachedIn(GetEffectSystem().attachedExhaust, startDelay, parent, spawn);
}

AttachedEffect* AttachedEffect::CreateExplosionEffect(float startDelay, EffectParent* parent,
                                                      const AttachedEffectSpawn& spawn)
{
    return CreateAttachedIn(GetEffectSystem().attachedExplosion, startDelay, parent, spawn);
}

// A loop that still holds a voice is faded out rather than left without an effect to update it.
AttachedEffect::~AttachedEffect()
{
    if (sound.data && sound.HoldsVoice())
        GetSoundSystem().FadeOutDetached(sound);
}

void AttachedEffect::Init(const AttachedEffectSpawn& record, float delay)
{
    startDelay = delay;
    spawn = record;
    simulation.entity = spawn.owner;
    simulation.entityOffset = spawn.offset;
    simulation.orientation = spawn.orientation;
    simulation.keptAlive = IsKeptAlive();
    // Only the value 1 turns a switch on; 2 counts as off, just like 0.
    simulation.overrideParticleColor = spawn.overrideColor == 1;
    simulation.useShipPhysics = spawn.useShipPhysics == 1;
    simulation.useDistanceToTarget = spawn.useDistanceToTarget == 1;
    if (IsKeptAlive() && !spawn.soundName.empty()) {
        SoundDataPool::SoundData* data = GetSoundSystem().soundData.FindSound(spawn.soundName, false);
        // Only a looping sound is kept in the effect. For any other, sound.data stays unset and
        // Start plays it once by name.
        if (data && data->isLooping)
            sound.data = data;
    }
}

void AttachedEffect::Start()
{
    // The simulation is started here for a one-shot only. A kept-alive effect just begins its
    // sound, as a loop when Init found one and as a single play otherwise.
    if (!IsKeptAlive()) {
        if (spawn.definition)
            simulation.controller.StartIfReady(*spawn.definition, 0.0f);
        PlayEffectSoundAtEntity(*spawn.owner, spawn.soundName, spawn.offset);
    } else if (sound.data) {
        UpdateEffectSoundAtEntity(*spawn.owner, sound, spawn.offset);
    } else {
        PlayEffectSoundAtEntity(*spawn.owner, spawn.soundName, spawn.offset);
    }
}

void AttachedEffect::Advance(float)
{
    // The loop is updated on each advance so that it stays with the moving owner.
    if (IsKeptAlive() && sound.data)
        UpdateEffectSoundAtEntity(*spawn.owner, sound, spawn.offset);
}

void AttachedEffect::Refresh()
{
    // An effect not yet started or already stopped is left alone; otherwise a refresh would start
    // its simulation early or again.
    if (!started || stopped)
        return;
    if (spawn.definition)
        simulation.Start(*spawn.definition);
    if (sound.data)
        UpdateEffectSoundAtEntity(*spawn.owner, sound, spawn.offset);
}

// True once the effect is over. A kept-alive effect ignores whether its simulation runs, so a
// pause in the particles does not end it.
bool AttachedEffect::ProcessStarted()
{
    return IsKeptAlive() ? stopped : !simulation.IsRunning();
}

// Plays the exit effect the scene names for the entity, once, and does nothing if the scene has
// none.
void PlayHyperspaceExitEffect(Entity& entity)
{
    ParticleSimulationDefinitionRef* definition = nullptr;
    std::u16string_view soundName;
    if (!GetEffectScene().GetHyperspaceExitEffect(entity, definition, soundName))
        return;
    AttachedEffectSpawn spawn;
    GalaxyOrientation identity;
    identity.space = GalaxyOrientation::kRelativeSpace;
    // A zero local offset and an unturned relative orientation place the effect at the entity's
    // own origin, facing as it does.
    InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, Vector3{}),
                             AttachedEffect::kOneShot, definition, &entity, identity, soundName);
    if (GetSceneEntities().IsInGalaxy(entity))
        AttachedEffect::CreateBuffEffect(0.0f, nullptr, spawn);
}

} // namespace Tarv
