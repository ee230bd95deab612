#pragma once
// The vocabulary of abilities: when the computer may cast one by itself,
// which targets an automatic cast may pick, and why an ability cannot be
// used now. Code tests and indexes the values, so the orders hold.

#include "archive/EnumNameField.h"

namespace Tarv {

#define TARV_AI_USE_TIME_NAMES(X)                                                                                      \
    X(NotInCombat) X(OnlyInCombat) X(Anytime) X(HomingMineDeploymentTime) X(OnlyWithNoOrder)                           \
    X(OnlyWithNoOrderOrAutoAttack) X(OnlyWithNoOrderOrAutoAttackButNotIfTargettingMine) X(OnlyWhenTakingDamage)        \
    X(OnlyWhenBombing) X(OnlyWhenAttackTargetIsInFiringSolutionAndHasAttackOrder) X(OnlyWhenOrbitingEnemyPlanet)       \
    X(OnlyWhenManyTargetsInRange) X(OnlyWhenManyTargetsHaveShieldDamage) X(OnlyWhenManyTargetsHaveHullDamage)          \
    X(OnlyWhenManyTargetsHyperspacingTowardsMyGravityWell) X(OnlyWhenMovingThresholdDistance)
TARV_NAMED_ENUM(AIUseTime, TARV_AI_USE_TIME_NAMES)

#define TARV_AI_USE_TARGET_CONDITION_NAMES(X)                                                                          \
    X(Any) X(HullDamageExceedsAmount) X(ShieldDamageExceedsAmount) X(IsDifferentRoleType) X(IsNotAbilityDisabled)      \
    X(IsNotWeaponDisabled) X(HasAbilityInCooldown)
TARV_NAMED_ENUM(AIUseTargetCondition, TARV_AI_USE_TARGET_CONDITION_NAMES)

// Never stored; each value has its text for the interface.
#define TARV_CAN_USE_ABILITY_STATUS_NAMES(X)                                                                           \
    X(CanUse) X(IsPassive) X(InvalidLevel) X(DisabledByBuffs) X(NotEnoughAntiMatter) X(NotEnoughResources)             \
    X(OwnerNotBuilt) X(CooldownNotExpired) X(ResearchPrerequisitesNotMet) X(IsSquadNotIn3DSpace)                       \
    X(MineIsNotActivated) X(MineLimitReached)
TARV_NAMED_ENUM(CanUseAbilityStatus, TARV_CAN_USE_ABILITY_STATUS_NAMES)

// The string identifier of a status ("IDS_CANUSEABILITYSTATUS_CANUSE");
// null for a value outside the table.
const char16_t* GetCanUseAbilityStatusStringID(CanUseAbilityStatus status);

} // namespace Tarv
