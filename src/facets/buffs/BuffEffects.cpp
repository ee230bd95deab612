/*
 * Shows what buff actions look like: one effect attached to the owner, a weapon effect between two
 * entities, or effects scattered about an orbit body. The small or large simulation is picked from
 * the owner's facets. The attached effect takes its place from the owner's mesh points, then fills
 * a spawn record that the effect system turns into an effect. A lasting effect is handed to a
 * BuffReferenceToEffect, and the two then point at each other until the reference stops the effect
 * or hears that it was destroyed.
 */
#include "facets/buffs/BuffEffects.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/buffs/BuffInstantAction.h"
#include "facets/buffs/BuffInstantActionContext.h"
#include "facets/buffs/IBuff.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/buffs/IBuffDef.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/WeaponEffects.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "media/mesh/Mesh.h"
#include "media/scene/SceneEntityCallback.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSounds.h"

namespace Tarv {

namespace {

// Shields show a weapon effect's impact while above this share.
constexpr float kShieldImpactShare = 0.05f;

// Capital ships and planet modules show the large effect.
ParticleSimulationDefinitionRef& EffectFor(const BuffInstantAction& action, const Entity& entity)
{
    // The result refers to the action's own member, not to a copy, so callers pass on the address
    // of the definition's entry.
    auto& info = const_cast<BuffInstantActionState::BuffEffectInfo&>(action.effectInfo);
    // The conditional binds more loosely than the "or", so either facet alone selects the large
    // effect.
    return entity.GetICapitalShip() || entity.GetIPlanetModule() ? info.largeEffectName : info.smallEffectName;
}

// Where an effect sits and how it is turned, both given relative to the entity it is attached to.
struct AttachPlace {
    GalaxyPositionOffset offset;
    GalaxyOrientation orientation;
};

// The first mesh point of the kind on the entity, in the entity's frame;
// its centre with no turn without one.
AttachPlace FirstAttachPoint(const BuffEffectAttachInfo& kind, const Entity& entity)
{
    Vector3 position;
    Matrix3 turn = IdentityMatrix3();
    const IBuffContainer* buffs = entity.GetIBuffContainer();
    // Index 0 asks for the first point of the kind. Without a container the index is -1, which
    // skips the mesh lookup and leaves the centre.
    const int32_t index = buffs ? buffs->GetAttachMeshPointIndex(kind, 0) : -1;
    const Mesh* mesh = index >= 0 ? GetSceneEntities().GetMesh(entity) : nullptr;
    // The index comes from the buff container and the points from the scene's mesh, so the upper
    // bound is checked before the array is read; an index past the end falls back to the centre.
    if (mesh && index < mesh->data.points.Count()) {
        position = mesh->data.points[index].position;
        turn = mesh->data.points[index].orientation;
    }
    AttachPlace place{GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, position), {}};
    place.orientation.space = GalaxyOrientation::kRelativeSpace;
    place.orientation.orientation = turn;
    return place;
}

// The length of a beam: the time of the executing buff's last TimeElapsed
// finish condition at the level; 0 for an ability.
float BeamDuration(const BuffInstantActionContext& context)
{
    const IBuff* buff = context.buffEntity ? context.buffEntity->GetIBuff() : nullptr;
    if (!buff)
        return 0.0f;
    // The loop does not stop at the first match: with TimeElapsed conditions of 5 and then 8
    // seconds the beam lasts 8.
    float duration = 0.0f;
    for (const BuffFinishCondition& condition : buff->Definition().finishConditions) {
        if (condition.conditionType == FinishConditionType::TimeElapsed)
            duration = condition.time.GetValueForLevel(context.level);
    }
    return duration;
}

} // namespace

void BuffReferenceToEffect::Hold(AttachedEffect* effect, const BuffEffectAttachInfo* attachInfo)
{
    // Must come first, as it clears the old link before the new one is stored. The effect passed
    // in must not be the one already held, since it would be marked stopped here. A null effect
    // just releases the old one.
    StopEffects();
    attached_ = effect;
    followsMesh_ = effect && attachInfo;
    if (followsMesh_)
        attachInfo_ = *attachInfo;
    // The back link pairs with attached_; StopEffects clears both sides, so neither is left
    // pointing at the other.
    if (effect)
        effect->holder = this;
}

void BuffReferenceToEffect::FollowMesh()
{
    // Effects held without an attach kind stay where they were spawned.
    if (!attached_ || !followsMesh_ || !attached_->spawn.owner)
        return;
    const AttachPlace place = FirstAttachPoint(attachInfo_, *attached_->spawn.owner);
    attached_->spawn.offset = place.offset;
    attached_->spawn.orientation = place.orientation;
    // The simulation has its own copy of the placement, so changing the spawn record alone would
    // leave the running effect at the old point.
    attached_->simulation.entityOffset = attached_->spawn.offset;
    attached_->simulation.orientation = attached_->spawn.orientation;
}

void BuffReferenceToEffect::StopEffects()
{
    if (!attached_)
        return;
    // The effect is marked and unlinked while attached_ still reaches it. Clearing its holder
    // matters because the destructor also comes through here, after which this reference no longer
    // exists.
    attached_->stopped = true;
    attached_->holder = nullptr;
    attached_ = nullptr;
    followsMesh_ = false;
}

void BuffReferenceToEffect::OnEffectDestroyed(EffectWithReference* part)
{
    // The cast compares both pointers as the same base type. A part that is not the held effect,
    // such as one replaced earlier, leaves the current link alone. The effect itself is not
    // written to, as it is going away.
    if (attached_ && part == static_cast<EffectWithReference*>(attached_)) {
        attached_ = nullptr;
        followsMesh_ = false;
    }
}

void PlayInstantActionEffect(const BuffInstantAction& action, const BuffInstantActionContext& context,
                             bool persistent)
{
    Entity* owner = context.owner;
    if (!owner || owner->GetIFighter())
        return;
    ParticleSimulationDefinitionRef& effect = EffectFor(action, *owner);
    // Without a simulation the sound is skipped as well.
    if (!effect.Get())
        return;
    const AttachPlace place = FirstAttachPoint(action.effectInfo.effectAttachInfo, *owner);
    const GalaxyPositionOffset& offset = place.offset;
    const std::u16string_view sound = action.effectInfo.soundID.name.View();
    if (!owner->IsPendingRemoval()) {
        AttachedEffectSpawn spawn;
        InitAttachedEffectParams(spawn, offset, AttachedEffect::kOneShot, &effect, owner, place.orientation, sound);
        AttachedEffect* made = AttachedEffect::CreateBuffEffect(0.0f, nullptr, spawn);
        // Only a lasting effect is held, and with its attach kind, so that FollowMesh can move it
        // later. Without an effect reference in the context it is spawned but not held.
        if (persistent && context.effects)
            context.effects->Hold(made, &action.effectInfo.effectAttachInfo);
    }
    // Outside the removal test, so a one-shot sound still plays for an owner pending removal. A
    // lasting effect passes its sound only through the spawn record.
    if (!persistent && !sound.empty())
        PlayEffectSoundAtEntity(*owner, sound, offset);
}

void PlayInstantActionWeaponEffect(const BuffInstantAction& action, const BuffInstantActionContext& context,
                                   Entity& from, Entity& to, float delay, const Vector3& origin)
{
    if (!action.hasWeaponEffects)
        return;
    WeaponEffectRequest request;
    request.effects = &action.weaponEffectsDef;
    request.owner = &from;
    request.target = &to;
    const IDamage* damage = to.GetIDamage();
    const WeaponEffectImpactOffsetType impact = action.weaponEffectImpactOffsetType;
    // These two kinds can strike hull or shields; the other two aim at a point instead.
    const bool onSurface = impact == WeaponEffectImpactOffsetType::CenterOffsetBySpatialRadius ||
                           impact == WeaponEffectImpactOffsetType::RandomMesh;
    request.hullHit = onSurface && damage && action.canWeaponEffectHitHull;
    // Both hit flags can be set together. With both allowed, a shield share of 0.5 sets both,
    // while 0.05 or less leaves only the hull hit.
    request.shieldHit = onSurface && damage && action.canWeaponEffectHitShields &&
                        damage->GetShieldFraction() > kShieldImpactShare;
    // Off the surface: the centre, or a random point within the target's
    // radius.
    request.aimedAtPoint = !onSurface;
    // A random direction is scaled by a random part of the radius: a draw of 0.25 with radius 200
    // aims 50 from the centre. For Center, or without a spatial facet, aimedPoint keeps its
    // default.
    if (impact == WeaponEffectImpactOffsetType::RandomSpatialRadius && to.GetISpatial())
        request.aimedPoint = PresentationRandom().GetRandomUnitVector() *
                             (PresentationRandom().NextFloat() * to.GetISpatial()->GetRadius());
    request.muzzleOffset = origin;
    request.delay = delay;
    request.travelSpeed = action.travelSpeed;
    request.duration = action.weaponEffectsDef.weaponType == WeaponType::Beam ? BeamDuration(context) : 0.0f;
    SpawnWeaponEffects(request);
}

void PlayDetachedEffects(const BuffInstantAction& action, const BuffInstantActionContext& context)
{
    Entity* owner = context.owner;
    Entity* body = GetEntityOrbitBody(owner);
    if (!owner || !body || !owner->GetISpatial() || !body->GetISpatial())
        return;
    ParticleSimulationDefinitionRef& effect = EffectFor(action, *owner);
    if (!effect.Get())
        return;
    const Vector3 fromBody =
        owner->GetISpatial()->GetBasis().position.GetOffsetTo(body->GetISpatial()->GetBasis().position);
    const float range = action.range.GetValueForLevel(context.level);
    const std::u16string_view sound = action.effectInfo.soundID.name.View();
    // One facing serves the whole batch; only the places differ.
    const GalaxyOrientation facing = GalaxyOrientation::ConstructFromDirection(GalaxyOrientation::kAbsoluteSpace,
                                                                              fromBody);
    // A count of zero or less shows nothing.
    for (int32_t i = 0; i < action.effectCount; ++i) {
        const float distance = PresentationRandom().NextFloat() * range;
        const Vector3 direction = PresentationRandom().GetRandomUnitVector();
        // Each effect has its own draws: with range 1000 and a draw of 0.5 it lies 500 from the
        // scatter's middle, in a random direction.
        const GalaxyPositionOffset place(GalaxyPositionOffset::kGalaxySpace, fromBody + direction * distance);
        if (!body->IsPendingRemoval()) {
            AttachedEffectSpawn spawn;
            InitAttachedEffectParams(spawn, place, AttachedEffect::kOneShot, &effect, body, facing, sound);
            // Starts are staggered by index: a delay of 0.2 starts the first three at 0, 0.2 and
            // 0.4.
            AttachedEffect::CreateBuffEffect(static_cast<float>(i) * action.effectDelay, nullptr, spawn);
        }
        if (!sound.empty())
            PlayEffectSoundAtEntity(*body, sound, place);
    }
}

} // namespace Tarv
