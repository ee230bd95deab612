/*
 * Builds what is seen and heard when a weapon fires. SpawnWeaponEffects checks the request, draws
 * whether the burst has a critical hit, and then lets a BurstSchedule decide shot by shot which
 * effects are due. SpawnShot creates them, travel effect before impacts, because a missile or
 * projectile becomes the parent its impacts are tied to. WeaponVolleyAim supplies the hit point
 * when the request has no aimed point of its own. The random choices made here draw from
 * PresentationRandom.
 */
#include "facets/combat/WeaponEffects.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/WeaponEffectsDef.h"
#include "facets/movement/ILinearVelocity.h"
#include "facets/movement/ISpatial.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/BeamEffect.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/LinearPathEffect.h"
#include "particles/effects/MissileEffect.h"
#include "particles/effects/ShieldEffect.h"
#include "particles/simulation/ParticleSimulationDefinition.h"

#include <algorithm>

namespace Tarv {

namespace {

// A shot with no hit point of its mesh lands here, in the target's frame.
const Vector3 kDefaultHitOffset{100.0f, 0.0f, 0.0f};
// A shield impact shows again after this much burst time.
constexpr float kShieldImpactPeriod = 2.0f;
// Floor for the definition's own respawn time, so a zero there does not sound the muzzle on every
// shot of a fast burst.
constexpr float kLeastMuzzleSoundRespawn = 0.1f;

// An index of n from one presentation draw.
int32_t DrawIndex(int32_t n)
{
    // With n = 4 a draw of 0.6 gives 2.4, cut to index 2. The min below keeps a product that
    // reaches n inside the range. n must be at least 1, since 0 would give -1; callers test their
    // counts first.
    const auto index = static_cast<int32_t>(PresentationRandom().NextFloat() * static_cast<float>(n));
    return std::min(n - 1, index);
}

// Marks the offset as local to an entity, so it means nothing until applied to that entity's
// position and orientation.
GalaxyPositionOffset InFrame(const Vector3& offset)
{
    return {GalaxyPositionOffset::kLocalSpace, offset};
}

// Where the shot lands on the target, in its frame.
Vector3 HitOffsetOf(const WeaponEffectRequest& request)
{
    // An explicit point wins over the volley's aim, and the fixed default serves when there is
    // neither.
    if (request.aimedAtPoint)
        return request.aimedPoint;
    return request.aim ? request.aim->HitOffset() : kDefaultHitOffset;
}

// The missile or projectile the shot's impact waits for; null for a beam.
EffectParent* SpawnTravel(const WeaponEffectRequest& request, const WeaponEffectsDef& effects, float delay)
{
    const GalaxyPositionOffset muzzle = InFrame(request.muzzleOffset);
    const GalaxyPositionOffset hit = InFrame(HitOffsetOf(request));
    switch (effects.weaponType) {
    case WeaponType::Beam: {
        BeamEffectSpawn beam;
        beam.glowTextureName = effects.beamGlowTextureName.View();
        beam.coreTextureName = effects.beamCoreTextureName.View();
        beam.glowColor = effects.beamGlowColor;
        beam.coreColor = effects.beamCoreColor;
        beam.width = effects.beamWidth;
        beam.shooter = request.owner;
        beam.sourceOffset = muzzle;
        beam.target = request.target;
        beam.targetOffset = hit;
        beam.duration = request.duration;
        beam.tilingRate = effects.beamTilingRate;
        beam.soundName = effects.beamEffectSounds.NextSoundID().name.View();
        BeamEffect::Create(delay, beam);
        // With no travel effect to wait for, SpawnShot times the impact by the shot's own delay.
        return nullptr;
    }
    case WeaponType::Missile: {
        MissileEffectSpawn missile;
        missile.definition = const_cast<ParticleSimulationDefinitionRef*>(&effects.missileTravelEffectName);
        missile.shooter = request.owner;
        missile.target = request.target;
        missile.sourceOffset = muzzle;
        missile.targetOffset = hit;
        missile.startTurningDistance = effects.missileStartTurningDistance;
        missile.slowTurnRate = effects.missileSlowTurnRate;
        missile.maxSlowTurnTime = effects.missileMaxSlowTurnTime;
        missile.speed = request.travelSpeed;
        return MissileEffect::Create(delay, missile);
    }
    case WeaponType::Projectile: {
        const ISpatial* from = request.owner ? request.owner->GetISpatial() : nullptr;
        const ISpatial* to = request.target ? request.target->GetISpatial() : nullptr;
        // The speed is a divisor below, so zero or less must leave here. The shot then has no
        // travel effect, and its impact is timed like a beam's.
        if (!from || !to || request.travelSpeed <= 0.0f)
            return nullptr;
        // The shot leads a moving target by its flight time.
        const GalaxyBasis& source = from->GetBasis();
        const GalaxyBasis& goal = to->GetBasis();
        const GalaxyPosition start = muzzle.Apply(source.position, source.orientation);
        GalaxyPosition end = hit.Apply(goal.position, goal.orientation);
        // Flight time is measured to where the target is now, plus the wait before launch, during
        // which the target also moves. At distance 2000, speed 500 and delay 0.5 it is 4.5, so a
        // target moving at 100 is led by 450.
        const float flight = Vector3Length(end.GetOffsetTo(start)) / request.travelSpeed + delay;
        if (const ILinearVelocity* velocity = request.target->GetILinearVelocity())
            end = end.Offset(velocity->GetLinearVelocity() * flight);
        LinearPathEffectSpawn path;
        path.definition = const_cast<ParticleSimulationDefinitionRef*>(&effects.projectileTravelEffectName);
        // The path ends one projectile length short, so the projectile's
        // head stops at the hit point.
        if (const ParticleSimulationDefinition* travel = path.definition->Get())
            end = end.Offset(NormalizedVector3(start.GetOffsetTo(end)) * travel->length);
        path.shooter = request.owner;
        path.target = request.target;
        path.startOffset = muzzle;
        // A galaxy position fixed at this moment, which is why the lead is worked out above. The
        // missile is given the target and an offset in its frame instead.
        path.destination = end;
        path.speed = request.travelSpeed;
        return LinearPathEffect::Create(delay, path);
    }
    default:
        return nullptr;
    }
}

// An attached effect on the entity at the offset, turned as the muzzle is
// (no turn), with the sound.
AttachedEffectSpawn AttachedAt(Entity* entity, const Vector3& offset, ParticleSimulationDefinitionRef& definition,
                               std::u16string_view sound)
{
    AttachedEffectSpawn spawn;
    GalaxyOrientation turn;
    turn.space = GalaxyOrientation::kRelativeSpace;
    InitAttachedEffectParams(spawn, InFrame(offset), AttachedEffect::kOneShot, &definition, entity, turn, sound);
    return spawn;
}

// One of the gameplay constants' critical-hit effects with one of its
// sounds, and the lasting damage it leaves.
void SpawnCritical(const WeaponEffectRequest& request, const Vector3& hit, float delay, EffectParent* parent)
{
    // The caller must have a target, since it is used without a test; SpawnWeaponEffects has
    // checked it by then.
    DamageData& constants = GetGameplayConstants().damage;
    const int32_t effectCount = constants.criticalHitEffectNames.Count();
    const int32_t soundCount = constants.criticalHitSounds.Count();
    // Effect and sound are drawn separately, so any pairing can come up. An empty list is not
    // drawn from, because DrawIndex(0) would index at -1.
    ParticleSimulationDefinitionRef* effect =
        effectCount > 0 ? &constants.criticalHitEffectNames[DrawIndex(effectCount)] : nullptr;
    const std::u16string_view sound =
        soundCount > 0 ? constants.criticalHitSounds[DrawIndex(soundCount)].name.View() : std::u16string_view();
    if (effect && !request.target->IsPendingRemoval())
        AttachedEffect::CreateWeaponCriticalEffect(delay, parent, AttachedAt(request.target, hit, *effect, sound));
    // Asked for even when the critical effect list is empty or the target is pending removal.
    if (IDamage* damage = request.target->GetIDamage())
        damage->SpawnPersistentDamageEffect(delay, parent, hit);
}

// Muzzle, travel, hit, shield impact and critical of one shot.
void SpawnShot(const WeaponEffectRequest& request, const BurstShot& shot)
{
    // Owner, target and effects are used without a null test; SpawnWeaponEffects returns early if
    // one is missing.
    auto& effects = const_cast<WeaponEffectsDef&>(*request.effects);
    if (effects.muzzleEffectName.Get() && !request.owner->IsPendingRemoval()) {
        const std::u16string_view sound =
            shot.muzzleSound ? effects.muzzleSounds.NextSoundID().name.View() : std::u16string_view();
        // The muzzle effect has no parent, as it belongs to the moment of firing and waits for
        // nothing.
        AttachedEffect::CreateWeaponFireEffect(
            shot.delay, nullptr, AttachedAt(request.owner, request.muzzleOffset, effects.muzzleEffectName, sound));
    }
    // Must come before the impacts, which need the parent it returns.
    EffectParent* parent = SpawnTravel(request, effects, shot.delay);
    // Under a missile or projectile the impact waits for it to arrive.
    const float impactDelay = parent ? 0.0f : shot.delay;
    const Vector3 hit = HitOffsetOf(request);
    if (shot.hitEffect && effects.hitEffectName.Get() && !request.target->IsPendingRemoval()) {
        const std::u16string_view sound = effects.hitHullEffectSounds.NextSoundID().name.View();
        AttachedEffect::CreateWeaponHitEffect(impactDelay, parent,
                                              AttachedAt(request.target, hit, effects.hitEffectName, sound));
    }
    if (shot.shieldImpact) {
        ShieldEffectSpawn impact;
        impact.entity = request.target;
        impact.impactOffset = hit;
        impact.soundName = effects.hitShieldsEffectSounds.NextSoundID().name.View();
        ShieldEffect::Create(impactDelay, parent, impact);
    }
    if (shot.critical)
        SpawnCritical(request, hit, shot.delay, parent);
}

// Gives BurstSchedule the gap between hit effects. Without a definition it is 0, which makes the
// effect due on each shot, but SpawnShot tests the same definition and then creates none.
float HitEffectLifetime(const WeaponEffectsDef& effects)
{
    const ParticleSimulationDefinition* definition =
        const_cast<ParticleSimulationDefinitionRef&>(effects.hitEffectName).Get();
    return definition ? definition->TotalLifeTime : 0.0f;
}

} // namespace

// Starts a new volley: the zeroed offset is only a placeholder until PickHitPoint runs.
void WeaponVolleyAim::Init(Entity* owner, Entity* target, int32_t shotCount, bool synchronized)
{
    owner_ = owner;
    target_ = target;
    shotCount_ = shotCount;
    synchronized_ = synchronized;
    needsNewHitPoint_ = true;
    hitOffset_ = {};
}

void WeaponVolleyAim::PickHitPoint(bool)
{
    // A synchronized volley keeps its first point until Init is called again; otherwise the point
    // is set on each call.
    if (synchronized_ && !needsNewHitPoint_)
        return;
    needsNewHitPoint_ = false;
    hitOffset_ = kDefaultHitOffset;
}

float GetCriticalHitChance(float hullFraction)
{
    // Full hull gives 0.05, half hull 0.125 and no hull 0.25. Above a hull fraction of 0.8 the
    // floor of 0.05 takes over.
    return std::max(0.05f, 0.25f * (1.0f - hullFraction));
}

BurstSchedule::BurstSchedule(const WeaponEffectsDef& effects, float delay, float hitEffectLifetime, bool shieldHit,
                             bool muzzleSound, int32_t criticalShot)
    : effects_(effects), delay_(delay), hitEffectLifetime_(hitEffectLifetime), shieldHit_(shieldHit),
      muzzleSound_(muzzleSound), criticalShot_(criticalShot)
{
}

// Fills in the next shot and returns true, or returns false and leaves the argument untouched once
// the burst is spent. A burst count of zero or less yields no shot.
bool BurstSchedule::Next(BurstShot& one)
{
    if (shot_ >= effects_.burstCount)
        return false;
    const float soundRespawn = std::max(kLeastMuzzleSoundRespawn, effects_.muzzleSoundMinRespawnTime);
    const bool first = shot_ == 0;
    // Shot 3 with a burst delay of 0.2 and a starting delay of 0.5 begins at 1.1.
    one.delay = static_cast<float>(shot_) * effects_.burstDelay + delay_;
    // Burst time leaves out the starting delay, as only gaps matter here. With a lifetime of 0.5
    // and a burst delay of 0.2, shot 0 shows the effect, the shots at 0.2 and 0.4 skip it, and the
    // one at 0.6 shows it again.
    one.hitEffect = first || burstTime_ - lastHit_ >= hitEffectLifetime_;
    one.shieldImpact = shieldHit_ && (first || burstTime_ - lastShield_ >= kShieldImpactPeriod);
    one.muzzleSound = muzzleSound_ && (first || burstTime_ - lastSound_ >= soundRespawn);
    one.critical = shot_ == criticalShot_;
    // Each mark moves only when its effect is due, so gaps run from the last one shown. Moving it
    // on every shot would keep a fast burst from ever showing a second.
    lastHit_ = one.hitEffect ? burstTime_ : lastHit_;
    lastShield_ = one.shieldImpact ? burstTime_ : lastShield_;
    lastSound_ = one.muzzleSound ? burstTime_ : lastSound_;
    // Advanced after the decisions, so each shot is judged at its own time.
    burstTime_ += effects_.burstDelay;
    ++shot_;
    return true;
}

void SpawnWeaponEffects(const WeaponEffectRequest& request)
{
    // A request that hit neither hull nor shield still goes on if it was aimed at a point, so such
    // a shot can be seen.
    if (!request.effects || !request.owner || !request.target ||
        (!request.hullHit && !request.shieldHit && !request.aimedAtPoint))
        return;
    // Without a local view nothing can be seen.
    if (GetEffectScene().GetViewCount() == 0)
        return;
    const WeaponEffectsDef& effects = *request.effects;
    bool critical = false;
    if (request.hullHit) {
        // One draw for the whole burst, not one per shot, so a longer burst is no likelier to have
        // a critical. A pure shield hit never has one.
        if (const IDamage* damage = request.target->GetIDamage())
            critical = PresentationRandom().NextFloat() < GetCriticalHitChance(damage->GetHullFraction());
    }
    // Drawn whether or not the critical came up; the result is dropped for -1, which matches no
    // shot, if it did not.
    const int32_t criticalShot = effects.burstCount > 0 ? DrawIndex(effects.burstCount) : -1;
    BurstSchedule burst(effects, request.delay, HitEffectLifetime(effects), request.shieldHit, request.muzzleSound,
                        critical ? criticalShot : -1);
    // One object serves the whole burst, since Next rewrites each field that SpawnShot reads.
    BurstShot shot;
    while (burst.Next(shot))
        SpawnShot(request, shot);
}

} // namespace Tarv
