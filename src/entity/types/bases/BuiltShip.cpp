/*
 * Readies a built ship for its owner and derives its scuttle time from its build time.
 */
#include "entity/types/bases/BuiltShip.h"

#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IShipPhysicsDefinition.h"

namespace Tarv {

float BuiltShip::GetScuttleDuration() const
{
    // The constant is used as a plain factor: a build time of 40 and a factor of 0.25 give 10.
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
    // Only switched off here: a ship that can move keeps the range it had.
    if (!canMoveToAttack)
        autoAttackRange = AutoAttackRangeType::None;
    UpdateMesh();
    CreateWeapons();
}

} // namespace Tarv
