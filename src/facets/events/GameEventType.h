/*
 * Defines the kinds of game event from a single X-macro list, so that one edit to the list reaches
 * each use of it. The list holds only names: whoever expands it passes a one-argument macro, which
 * is applied to the names in turn. TARV_NAMED_ENUM takes the enum's name and that list together,
 * so enumerators and spellings come from the same source and cannot drift apart. Position and
 * spelling both matter to data outside the code, so moving or renaming an entry is a change of
 * behaviour even where everything still compiles.
 */
#pragma once
// The kinds of game event, in value order. Race definitions name one sound
// per kind under the kind's name, so the names are spelled exactly as files
// hold them ("Abitrary" included).

#include "archive/EnumNameField.h"

namespace Tarv {

// Applies X to each name with nothing in between: given a macro F, the result starts
// F(AllianceCeaseFireBroken) F(AllianceCeaseFireFormed), so F has to bring its own commas. The
// backslashes join the lines into one, so a // comment inside would swallow the names after it,
// and a name added below the last line needs a backslash on the line before it. A name inserted
// ahead of AllianceCeaseFireFormed, now second, makes it third and moves all later ones along too.
// Capitals differ between names (PlayerStarbaseLost but StarBaseUpgradeAlreadyMaxLevel,
// HasAntimatter but HasAntiMatterShortage) and must not be evened out.
#define TARV_GAME_EVENT_TYPE_NAMES(X)                                                                                  \
    X(AllianceCeaseFireBroken) X(AllianceCeaseFireFormed) X(AllianceCeaseFireOffered) X(AllianceOtherBroken)           \
    X(AllianceOtherFormed) X(AllianceOtherOffered) X(AllyBackUpArrived) X(AllyBackUpEnRoute)                           \
    X(AllyCapitalShipLost) X(AllyFleetArrived) X(AllyPlanetLost) X(AllyPlanetUnderAttack)                              \
    X(AllyRequestAttackPlanet) X(AllyRequestDefendPlanet) X(AllyUnitUnderAttack) X(BountyAllDepleted)                  \
    X(BountyIncreasedOther) X(BountyIncreasedPlayer) X(BuyNoCommand) X(BuyNoCredits) X(BuyNoMetal) X(BuyNoCrystal)     \
    X(BuyNoFrigateFactory) X(BuyNoCapitalShipFactory) X(BuyNoAvailableShipSlots) X(BuyNoAvailableCapitalShipSlots)     \
    X(CannonShellDetected) X(CannonUnderConstruction) X(ColonizePlanetAlreadyOwned)                                    \
    X(ColonizePlanetNotColonizable) X(ColonizePlanetAlreadyBeingColonized) X(ColonizeNeedPrerequisiteResearch)         \
    X(ColonizePlanetHasTakeoverCulture) X(ColonizePlanetHasDebuff) X(ColonizePlanetBlockedByEnemyStarBase)             \
    X(PirateFleetArrived) X(PirateRaidImminent) X(PirateRaidLaunched) X(HostileFleetArrived)                           \
    X(HostileFleetEnRoute) X(HostilePlanetDestroyed) X(ModuleComplete) X(MoveCannotTravelBetweenPlanets)               \
    X(NoValidPath) X(NoValidPathObserved) X(NoValidPathBetweenStars) X(NoValidPathDueToBuff) X(Ping)                   \
    X(PlanetUpgradeAlreadyMaxLevel) X(PlanetUpgradeComplete) X(PlanetUpgradeMaxLevelQueued) X(NewPlanetDiscovered)     \
    X(ArtifactDiscovered) X(ArtifactDiscoveredOther) X(BonusDiscovered) X(NothingDiscovered)                           \
    X(LaunchSquadsDisabledByDebuff) X(PlayerBackUpArrived) X(PlayerCapitalShipCreated) X(PlayerCapitalShipLost)        \
    X(PlayerStarbaseLost) X(PlayerFleetArrived) X(PlayerFleetArrivedToFleetBeacon) X(PlayerFleetDeparted)              \
    X(PlayerFrigateCreated) X(PlayerPlanetColonized) X(PlayerCapitalPlanetChanged) X(PlayerPlanetLost)                 \
    X(PlayerPlanetLostToCulture) X(PlayerPlanetSoonLostToCulture) X(PlayerPlanetUnderAttack)                           \
    X(PlayerReceivedResourcesFromAlly) X(PlayerUnitUnderAttack) X(PlayerCapitalShipShieldsDown)                        \
    X(PlayerCapitalShipHullSeverelyDamaged) X(AchievementCompleted) X(QuestAdded) X(QuestCompleted) X(QuestFailed)     \
    X(ResearchComplete) X(ResearchAlreadyMaxLevel) X(ResearchMaxLevelQueued) X(ResearchNotEnoughPointsInTier)          \
    X(ResearchNeedMoreLabModules) X(ResearchNeedPrerequisite) X(MoreModuleSlotsNeeded) X(SpaceMineLimitReached)        \
    X(StarBaseUpgradeNotEnoughUpgradePoints) X(StarBaseUpgradeAlreadyMaxLevel) X(StarBaseUpgradeMaxLevelQueued)        \
    X(InvalidModulePlacementPosition) X(AbilityUpgradeAlreadyMaxLevel) X(AbilityUpgradeRequiresHigherLevel)            \
    X(AbilityUpgradeNoUnspentPoints) X(ShipUpgradeAlreadyMaxLevel) X(ShipUpgradeAlreadyQueuedMaxLevel)                 \
    X(UseAbilityCooldownNotExpired) X(UseAbilityDisabledByDebuff) X(UseAbilityNoAntimatter)                            \
    X(UseAbilityNoUndockedSquadMembers) X(UseAbilityNotEnoughRoomForStarBase)                                          \
    X(UseAbilityCannotUseAbitraryLocationOnEntity) X(UseAbilityTooManyStarBases) X(UseAbilityMineIsNotActivated)       \
    X(UseAbilityTargetNotInRange) X(UseAbilityNoValidObjectType) X(UseAbilityPhaseSpaceTarget)                         \
    X(UseAbilityNormalSpaceTarget) X(UseAbilityUnmetConstraintCanBeCaptured)                                           \
    X(UseAbilityUnmetConstraintCanHaveFighters) X(UseAbilityUnmetConstraintCanHaveShields)                             \
    X(UseAbilityUnmetConstraintCanSpreadWeaponDamage) X(UseAbilityUnmetConstraintCanPhaseDodge)                        \
    X(UseAbilityUnmetConstraintHasAbilityWithCooldown) X(UseAbilityUnmetConstraintHasAntimatter)                       \
    X(UseAbilityUnmetConstraintHasPhaseMissiles) X(UseAbilityUnmetConstraintHasPopulation)                             \
    X(UseAbilityUnmetConstraintHasEnergyWeapons) X(UseAbilityUnmetConstraintHasHullDamage)                             \
    X(UseAbilityUnmetConstraintHasShieldDamage) X(UseAbilityUnmetConstraintHasAntiMatterShortage)                      \
    X(UseAbilityUnmetConstraintHasWeapons) X(UseAbilityUnmetConstraintIsCargoShip)                                     \
    X(UseAbilityUnmetConstraintIsExplored) X(UseAbilityUnmetConstraintIsResourceExtractor)                             \
    X(UseAbilityUnmetConstraintIsMovingToLocalOrbitBody) X(UseAbilityUnmetConstraintIsPsi)                             \
    X(UseAbilityUnmetConstraintLinkedCargoShip) X(UseAbilityUnmetConstraintLinkedSquad)                                \
    X(UseAbilityUnmetConstraintNotSelf) X(UseAbilityUnmetConstraintWithinSolarSystem)                                  \
    X(UseAbilityUnmetConstraintModuleUnderConstruction)                                                                \
    X(UseAbilityUnmetConstraintModuleIsActivelyBeingConstructed)                                                       \
    X(UseAbilityUnmetConstraintModuleNotActivelyBeingConstructed) X(UseAbilityUnmetOwnerLinked)                        \
    X(UseAbilityUnmetOwnerPlayer) X(UseAbilityUnmetOwnerFriendly) X(UseAbilityUnmetOwnerHostile)                       \
    X(UseAbilityUnmetOwnerNoOwner) X(GameStart) X(CapitalShipLevelUp) X(AttackTargetInvalidWithNoReason)               \
    X(AttackTargetInvalidAsNotDamagableDueToBuffs) X(AttackTargetInvalidAsNotEnemy)                                    \
    X(AttackTargetInvalidAsCantFireAtFighters) X(AttackTargetInvalidAsCantMoveAndTargetNotInRange)                     \
    X(AttackTargetInvalidAsCantMoveToTarget) X(AttackTargetInvalidAsCanOnlyAttackStructures)                           \
    X(AttackTargetInvalidAsMustBeInSameOrbitWell) X(AttackTargetInvalidAsNoWeaponsToBombPlanet)                        \
    X(AttackTargetInvalidAsPlanetCantBeBombed) X(ScuttleShipStarted) X(ScuttleShipStopped) X(ScuttlePlanetStarted)     \
    X(ScuttlePlanetStopped) X(MarketBoom) X(MarketCrash) X(PlayerCultureFlippedEnemyPlanet)
// The list is handed over by its bare name. A function-like macro expands only when a parenthesis
// follows it, so TARV_NAMED_ENUM receives the name itself and can apply it to a macro of its own
// choosing; with (X) written here, the names would arrive already wrapped in an X this header does
// not define. The names have to be distinct identifiers, as an enum cannot declare an enumerator
// twice. The expansion stands inside namespace Tarv, while the list macro obeys no namespace and
// stays defined for whatever includes this header.
TARV_NAMED_ENUM(GameEventType, TARV_GAME_EVENT_TYPE_NAMES)

} // namespace Tarv
