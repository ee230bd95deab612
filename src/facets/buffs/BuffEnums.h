#pragma once
// The vocabulary of buffs and abilities: what an instant action does and
// when, what an over-time action does, the float and bool modifiers a buff
// changes on its holder, what ends a buff, and where a weapon-like effect
// lands. Several names occur in two of these enumerations; each is its own
// table. Code tests and indexes the values, so the orders hold.

#include "archive/EnumNameField.h"
#include "facets/BuffModifierTypes.h"

#include <cstdint>

namespace Tarv {

#define TARV_BUFF_INSTANT_ACTION_TYPE_NAMES(X)                                                                         \
    X(ApplyBuffToSelf) X(ApplyBuffToSelfWithFilter) X(ApplyOrRemoveBuffToSelf) X(ApplyTargettedBuffToSelf)             \
    X(ApplyTargettedBuffToSelfNoRange) X(ApplyTargettedBuffToSelfNoFilterNoRange) X(ApplyBuffToTarget)                 \
    X(ApplyBuffToTargetWithEntryVehicles) X(ApplyBuffToTargetWithTravel) X(ApplyBuffToTargetWithTravelNoFilterNoRange) \
    X(ApplyBuffToTargetNoRange) X(ApplyBuffToTargetNoFilterNoRange) X(ApplyBuffToTargetOnWeaponFired)                  \
    X(ApplyBuffToTargetsAtOrbitBody) X(ApplyBuffToTargetsInColumn) X(ApplyBuffToTargetsInRadius)                       \
    X(ApplyBuffToTargetsInRadiusWithTravel) X(ApplyBuffToTargetsInRadiusWithChainTravel)                               \
    X(ApplyBuffToTargetsInRadiusOfTargetWithTravel) X(ApplyBuffToTargetsLinked)                                        \
    X(ApplyBuffToLastSpawnerNoFilterNoRange) X(ApplyBuffToLastSpawnerWithTravelNoFilterNoRange)                        \
    X(ApplyBuffToLocalOrbitBody) X(ApplyBuffToLocalOrbitBodyWithTravel) X(ApplyBuffToIncomingHyperspacers)             \
    X(ApplyImpulseFromSpawner) X(ApplyForceFromSpawner) X(AddPopulationToPlanet) X(AttractDebris)                      \
    X(ChangePlayerIndexToFirstSpawner) X(ColonizePlanet) X(ConvertDamageToAntiMatter) X(ConvertNearbyDebrisToHull)     \
    X(ConvertSquadMembersToMines) X(CreateClonedFrigate) X(CreateFrigate) X(CreateFrigateAtTarget)                     \
    X(CreateSpaceMine) X(CreateSquad) X(CreateStarBase) X(CreateIllusionFighters) X(CreateCannonShell) X(DoDamage)     \
    X(DoDamagePercOfCurrentHull) X(DoDamageToPlanet) X(DoInterrupt) X(DoInterruptUltimate)                             \
    X(ForceAttackFirstSpawner) X(ForceAttackersToRepickAttackTarget) X(InitializeRandomMotion)                         \
    X(InitializeMovementTowardLastSpawner) X(MakeDead) X(PropagateWeaponDamageReceivedToTargetsInRadius)               \
    X(RecordDamage) X(RemoveBuffOfType) X(RemoveAntiMatter) X(RemoveAntiMatterPerc) X(MatchTargetVelocity)             \
    X(ResetPhysicsState) X(RestoreAntiMatter) X(RestoreHullPoints) X(RestoreShieldPoints) X(RetaliateBounty)           \
    X(RetaliateDamage) X(ResurrectCapitalShip) X(SetTauntTargetToLastSpawner) X(StealAntiMatterForFirstSpawner)        \
    X(StealResources) X(Explore) X(PlayAttachedEffect) X(PlayPersistantAttachedEffect)                                 \
    X(PlayPersistantBeamEffect) X(PlayDetachedEffectsInRadius) X(SpawnShipsAtPlanet) X(SpawnResourceExtractors)        \
    X(TeleportTowardsMoveTarget) X(TeleportTowardsTarget) X(TiltUpVectorInTargetDirection)
TARV_NAMED_ENUM(BuffInstantActionType, TARV_BUFF_INSTANT_ACTION_TYPE_NAMES)

// "AlwaysPerform" is the last value, not the first.
#define TARV_INSTANT_ACTION_TRIGGER_TYPE_NAMES(X)                                                                      \
    X(OnAbilityUsed) X(OnChance) X(OnDamageTaken) X(OnDelay) X(OnOwnerDeath) X(OnBuffFinish) X(OnHyperspaceExit)       \
    X(OnWeaponFired) X(AlwaysPerform)
TARV_NAMED_ENUM(InstantActionTriggerType, TARV_INSTANT_ACTION_TRIGGER_TYPE_NAMES)

#define TARV_BUFF_OVER_TIME_ACTION_TYPE_NAMES(X)                                                                       \
    X(DoDamage) X(DoDamageToPlanet) X(DoPercOfMaxDamageToPlanet) X(DoDamageToTarget) X(DoModuleConstruction)           \
    X(DrainAntiMatter) X(DrainAntiMatterAndDoDamage) X(EarnCredits) X(EarnResources) X(RestoreAntiMatter)              \
    X(RestoreShields) X(RestoreHull) X(Magnetize) X(StealPlanetProduction)
TARV_NAMED_ENUM(BuffOverTimeActionType, TARV_BUFF_OVER_TIME_ACTION_TYPE_NAMES)

// The float and bool modifiers a buff changes on its holder are in
// facets/BuffModifierTypes.h, where combat and motion read them too.

#define TARV_FINISH_CONDITION_TYPE_NAMES(X)                                                                            \
    X(AbilityUsed) X(AllOnDelayInstantActionsDone) X(AllPeriodicActionsDone) X(AntiMatterDepleted) X(TimeElapsed)      \
    X(DamageTaken) X(EnterHyperspace) X(ExitHyperspace) X(OutOfRange) X(NoTarget) X(FightersKilled)                    \
    X(FirstSpawnerNoLongerHasBuff) X(LastSpawnerNoLongerHasBuff) X(OwnerChanged) X(OwnerIsFriendlyToFirstSpawner)      \
    X(ResearchNotMet) X(ShieldFailure) X(TargetIsConstructed) X(TargetNoLongerActivelyBeingConstructed)                \
    X(TargetConstructionCannotBeUpdated) X(TargetOwnerIsNeutral) X(TargetOwnerIsFriendly) X(TargetOwnerIsHostile)
TARV_NAMED_ENUM(FinishConditionType, TARV_FINISH_CONDITION_TYPE_NAMES)

#define TARV_WEAPON_EFFECT_IMPACT_OFFSET_TYPE_NAMES(X)                                                                 \
    X(Center) X(CenterOffsetBySpatialRadius) X(RandomMesh) X(RandomSpatialRadius)
TARV_NAMED_ENUM(WeaponEffectImpactOffsetType, TARV_WEAPON_EFFECT_IMPACT_OFFSET_TYPE_NAMES)

// What an instant action aims at; ability use, the computer player and the
// input layer ask it whether to pick a target entity, a place or nothing.
enum class InstantActionTargetKind : int32_t {
    None = 0,
    Entity = 1,
    // The targets around the user.
    AroundUser = 2,
    Location = 3,
};

InstantActionTargetKind GetInstantActionTargetKind(BuffInstantActionType type);
// The actions whose target must lie within the "range" table of their
// definition.
bool IsRangedInstantActionType(BuffInstantActionType type);

} // namespace Tarv
