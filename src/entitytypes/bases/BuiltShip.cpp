/*
 * Carries a ship from hand-over to removal. Set-up fills its values and makes its abilities and
 * weapons; destruction starts the explosion, and each dying update steps it until the ship can be
 * queued for removal. The same explosion also decides whether the mesh is drawn.
 */
#include "entitytypes/bases/BuiltShip.h"

#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IShipPhysicsDefinition.h"

namespace Tarv {

float BuiltShip::GetScuttleDuration() const
{
    // A build time of 40 with a factor of 0.25 gives 10.
    return buildTime_ * GetGameplayConstants().economy.percOfBuildTimeForScuttleTime;
}

void BuiltShip::SetUpForPlayer(int32_t playerIndex)
{
    SetPlayerIndex(playerIndex, false);
    RestoreToMaximum();
    if (GetMaxHullPoints() <= 0.0f)
        Destroy();
    SetAntiMatter(GetMaxAntiMatter());
    CreateAbilities(false);
    // A ship that cannot move waits for its targets to come.
    canMoveToAttack = GetShipPhysicsDefinition().maxSpeedLinear > 0.0f;
    if (!canMoveToAttack)
        autoAttackRange = AutoAttackRangeType::None;
    // The mesh comes before the weapons because GetWeaponMesh answers whichever mesh is held at
    // that moment.
    UpdateMesh();
    CreateWeapons();
}

void BuiltShip::OnBuiltShipDestroyed(Entity* killer, StatType killKind)
{
    if (playDeathEffects)
        explosion_.Start();
    OnShipDestroyed(killer, killKind, basePrice_);
}

void BuiltShip::UpdateDying(float elapsed)
{
    DestroyWeapons(true);
    bool over = true;
    if (playDeathEffects) {
        const ExplosionEffect::DyingStep step = explosion_.StepDying(elapsed);
        // Without an explosion the ship breaks up once, before it leaves.
        if (step.hideNow && galaxy && !galaxy->IsEntityPendingRemoval(this)) {
            galaxy->SpawnDeathDebris(*this);
            DetachDeathVisuals();
        }
        over = step.over;
    } else {
        DetachDeathVisuals();
    }
    // The pending check keeps a later dying update from queuing the same ship twice.
    if (over && galaxy && !galaxy->IsEntityPendingRemoval(this))
        galaxy->QueueEntityRemoval(this);
}

Mesh* BuiltShip::RefreshMesh()
{
    return explosion_.IsMeshVisible() ? MovingShip::RefreshMesh() : nullptr;
}

bool BuiltShip::IsMeshVisibleInView(int32_t view)
{
    return explosion_.IsMeshVisible() && MovingShip::IsMeshVisibleInView(view);
}

} // namespace Tarv
