/*
 * Flies a cannon shell from its launch to its strike on a planet. Launch places the shell and
 * stores the target, each Update speeds it up and moves it, and Impact applies the buff, shows the
 * hit and queues the shell's removal. The stored target is a plain pointer: Update reads it
 * through GetTargetPlanet, which filters out what is no planet, and ForgetPlanet must clear it
 * when the planet leaves.
 */
#include "facets/spawned/ICannonShell.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/BuffCombatQueries.h"
#include "facets/EntityReferences.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/events/EntityMessages.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/ICannonShellDef.h"
#include "foundation/CheckSum.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSceneCallback.h"
#include "particles/effects/ShieldEffect.h"

#include <algorithm>

namespace Tarv {

namespace {

// The jitter of the impact point about the line from the planet to the
// shell.
constexpr float kImpactJitter = 0.001f;

GalaxyBasis* ModifiableBasisOf(Entity& entity)
{
    ISpatialModification* spatial = entity.GetISpatialModification();
    return spatial ? &spatial->GetModifiableBasis() : nullptr;
}

} // namespace

Entity* ICannonShell::GetTargetPlanet() const
{
    return PlanetInSpaceOrNull(targetPlanet_);
}

void ICannonShell::ForgetStrayTarget()
{
    targetPlanet_ = GetTargetPlanet();
}

void ICannonShell::Launch(Entity* planet, const GalaxyBasis& launchBasis, int32_t playerIndex)
{
    // The cap is not applied here; a starting speed above the maximum is cut at the first Update.
    speed_ = definition_.startingSpeed;
    if (GalaxyBasis* basis = ModifiableBasisOf(owner_))
        basis->AssignOrthonormalized(launchBasis);
    ApplyMesh();
    if (IPlayerOwned* owned = owner_.GetIPlayerOwned())
        owned->SetPlayerIndex(playerIndex, false);
    targetPlanet_ = planet;
    if (planet)
        MoveEntityToParent(owner_, planet);
    // Without a galaxy the local player counts as -1, so a shell of any real player index is
    // announced.
    const int32_t localPlayer = owner_.galaxy ? owner_.galaxy->GetLocalPlayerIndex() : -1;
    if (playerIndex != localPlayer)
        PostEntityMessage(GameEventType::CannonShellDetected, u"IDS_GAMEMESSAGE_CANNONSHELLDETECTED", owner_);
}

void ICannonShell::Update(float elapsed)
{
    Entity* planet = GetTargetPlanet();
    GalaxyBasis* basis = ModifiableBasisOf(owner_);
    // With no planet, Impact only queues the removal. With a planet but no basis to move, the
    // shell strikes at once.
    if (!planet || !basis) {
        Impact(planet);
        return;
    }
    // With speed 10, acceleration 4 and 0.5 elapsed the speed becomes 12, or 11 if the maximum is
    // 11.
    speed_ = std::min(definition_.maxSpeed, speed_ + definition_.acceleration * elapsed);
    const GalaxyPosition& centre = planet->GetISpatial()->GetBasis().position;
    // GetOffsetTo gives the vector from its argument to the object it is called on, so this points
    // from the shell to the centre.
    const Vector3 heading = NormalizedVector3(centre.GetOffsetTo(basis->position));
    basis->position.Add(heading * speed_);
    // A shell that lands on the centre itself has no way on: it strikes
    // there as well as past it.
    const Vector3 after = NormalizedVector3(centre.GetOffsetTo(basis->position));
    // The dot product turns negative once the centre lies behind. A shell 5 away moving 3 per
    // update has 2 left and flies on; the next step takes it 1 past the centre, the direction
    // flips and it strikes.
    if (Dot(after, heading) <= 0.0f)
        Impact(planet);
}

void ICannonShell::Impact(Entity* planet)
{
    if (planet && planet->GetIPlanet()) {
        if (IBuffContainer* buffs = planet->GetIBuffContainer(); buffs && definition_.buffToApplyOnImpact.IsSet()) {
            // The buff is applied from a local copy of the name, not from the definition that the
            // shell only refers to.
            EntityDefName name = definition_.buffToApplyOnImpact;
            IPlayerOwned* owned = owner_.GetIPlayerOwned();
            Entity* player = owner_.galaxy && owned ? owner_.galaxy->GetPlayerEntity(owned->GetPlayerIndex()) : nullptr;
            buffs->ApplyBuff(name, &owner_, player, &owner_, nullptr, 0, 0.0f, 0.0f);
        }
        // Absorption changes only how the hit is shown here: the buff above has been applied
        // either way, and a sum just above 0 counts as much as a large one.
        ShowImpact(*planet, GetBuffModifierSum(*planet, BuffEntityModifierType::PlanetBombingDamageAbsorption) > 0.0f);
    }
    // The pending check keeps a shell from being queued twice if Impact runs again before the
    // removal is carried out.
    if (owner_.galaxy && !owner_.galaxy->IsEntityPendingRemoval(&owner_))
        owner_.galaxy->QueueEntityRemoval(&owner_);
}

// The planet must have an IPlanet, which is used unchecked below; Impact tests for it before
// calling.
void ICannonShell::ShowImpact(Entity& planet, bool absorbed)
{
    const ISpatial* planetSpatial = planet.GetISpatial();
    const ISpatial* shellSpatial = owner_.GetISpatial();
    if (!planetSpatial || !shellSpatial)
        return;
    const Vector3 outward = shellSpatial->GetBasis().position.GetOffsetTo(planetSpatial->GetBasis().position);
    // The draw of the jitter is the simulation's, as the shot's place is.
    const GalaxyPositionOffset impact = planet.GetIPlanet()->GetRandomSurfaceOffset(outward, kImpactJitter, absorbed);
    const Vector3 direction = NormalizedVector3(impact.offset);
    // The surface point has been drawn by now whether or not there is an effect to show, so a
    // missing effect does not shift the random stream. The next sound is taken only when the
    // effect is made.
    if (definition_.planetImpactEffectName.Get() && !planet.IsPendingRemoval()) {
        AttachedEffectSpawn spawn;
        const std::u16string_view sound = definition_.planetImpactSounds.NextSoundID().name.View();
        InitAttachedEffectParams(spawn, impact, AttachedEffect::kOneShot, &definition_.planetImpactEffectName, &planet,
                                 GalaxyOrientation::ConstructFromDirection(GalaxyOrientation::kAbsoluteSpace, direction),
                                 sound);
        AttachedEffect::CreateBuffEffect(0.0f, nullptr, spawn);
    }
    if (absorbed) {
        ShieldEffectSpawn shield;
        shield.entity = &planet;
        shield.impactOffset = impact.ToLocal(planetSpatial->GetBasis().orientation);
        ShieldEffect::Create(0.0f, nullptr, shield);
    }
    // Size and strength must both be above 0; the duration is passed on untested.
    if (definition_.planetImpactCameraShakeMaxSize > 0.0f && definition_.planetImpactCameraShakeStrength > 0.0f)
        GetEffectScene().AddCameraShake(planet, definition_.planetImpactCameraShakeMaxSize,
                                        definition_.planetImpactCameraShakeStrength,
                                        definition_.planetImpactCameraShakeDuration);
}

void ICannonShell::ForgetPlanet(const Entity* planet)
{
    // The pointer is compared but not followed, and another planet leaves the target as it is.
    if (targetPlanet_ == planet)
        targetPlanet_ = nullptr;
}

template <class Fields>
void ICannonShell::ArchiveState(Fields& fields)
{
    fields(u"speed", speed_);
    ArchiveEntityReference(fields, u"targetPlanet", targetPlanet_);
}

TARV_SUMMED_STATE(ICannonShell)

} // namespace Tarv
