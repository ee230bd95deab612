/*
 * Turns lists of names into enumerations by the X-macro pattern: each list macro applies its
 * parameter X to one name after another, and TARV_NAMED_ENUM receives the enumeration's name
 * together with that list. A list is thus the single place where a value is added, renamed or
 * moved, and its order alone decides the numbers. The lists are independent of each other, so
 * equal or similar names in two of them need not share a number. The list macros stay defined
 * after the header ends, so their names must remain unique in every source that includes it.
 */
#pragma once
// The vocabulary of definition and saved-state files: every enumeration that
// a record stores by name, its values in order from 0. Code tests and
// indexes these values, so the orders hold also where they look unsorted.

#include "archive/EnumNameField.h"

namespace Tarv {

// Damage and weapons.

#define TARV_DAMAGE_TYPE_NAMES(X) X(ENERGY) X(PHYSICAL)
// ENERGY is 0 and PHYSICAL is 1, so a name put between them would make PHYSICAL 2 and shift
// whatever is indexed by it; renaming one changes the word that records store. Numbers don't carry
// over between enumerations: None is 0 in AutoAttackRangeType, 1 in UseCostType and 2 in
// MeshCriteriaType, and CapitalShip is 0 in ArmorType while CAPITALSHIP is 7 in AttackType. Names
// repeat across lists, so qualify them with their enumeration. In a list of several lines, a line
// comment ahead of the closing backslash would swallow the next line's names too.
TARV_NAMED_ENUM(DamageType, TARV_DAMAGE_TYPE_NAMES)

#define TARV_DAMAGE_AFFECT_TYPE_NAMES(X) X(AFFECTS_ONLY_HULL) X(AFFECTS_ONLY_SHIELDS) X(AFFECTS_SHIELDS_AND_HULL)
TARV_NAMED_ENUM(DamageAffectType, TARV_DAMAGE_AFFECT_TYPE_NAMES)

#define TARV_DAMAGE_APPLY_TYPE_NAMES(X) X(BACKLOADED) X(OVERTIME)
TARV_NAMED_ENUM(DamageApplyType, TARV_DAMAGE_APPLY_TYPE_NAMES)

#define TARV_ATTACK_TYPE_NAMES(X)                                                                                      \
    X(ANTIVERYLIGHT) X(ANTILIGHT) X(ANTIMEDIUM) X(ANTIHEAVY) X(ANTIVERYHEAVY) X(ANTIMODULE) X(COMPOSITE)               \
    X(CAPITALSHIP) X(CAPITALABILITY)
TARV_NAMED_ENUM(AttackType, TARV_ATTACK_TYPE_NAMES)

#define TARV_WEAPON_CLASS_TYPE_NAMES(X)                                                                                \
    X(AUTOCANNON) X(BEAM) X(CAPITALABILITY) X(CHAOSBOLT) X(DART) X(FLASHBEAM) X(GAUSS) X(ION) X(LASERTECH)             \
    X(LASERPSI) X(MISSILE) X(PHASEMISSILE) X(PLANETBOMBARDMENT) X(PLASMA) X(PULSEGUN) X(SPIRITBLADE) X(WAVE)
TARV_NAMED_ENUM(WeaponClassType, TARV_WEAPON_CLASS_TYPE_NAMES)

#define TARV_ARMOR_TYPE_NAMES(X) X(CapitalShip) X(VeryLight) X(Light) X(Medium) X(Heavy) X(VeryHeavy) X(Module)
TARV_NAMED_ENUM(ArmorType, TARV_ARMOR_TYPE_NAMES)

#define TARV_WEAPON_TYPE_NAMES(X) X(Beam) X(Missile) X(Projectile)
TARV_NAMED_ENUM(WeaponType, TARV_WEAPON_TYPE_NAMES)

// The four arcs a weapon's muzzles are sorted into, by the side they face.
#define TARV_WEAPON_BANK_NAMES(X) X(FRONT) X(BACK) X(LEFT) X(RIGHT)
TARV_NAMED_ENUM(WeaponBank, TARV_WEAPON_BANK_NAMES)

#define TARV_FIRE_CONSTRAINT_TYPE_NAMES(X) X(CanAlwaysFire) X(Research) X(StarBaseUpgradeLevel)
TARV_NAMED_ENUM(FireConstraintType, TARV_FIRE_CONSTRAINT_TYPE_NAMES)

#define TARV_FIRING_ALIGNMENT_TYPE_NAMES(X) X(Default) X(BroadSide) X(TiltForward)
TARV_NAMED_ENUM(FiringAlignmentType, TARV_FIRING_ALIGNMENT_TYPE_NAMES)

// Abilities and buffs.

#define TARV_LEVEL_SOURCE_TYPE_NAMES(X)                                                                                \
    X(Intrinsic) X(FixedLevel0) X(ResearchWithBase) X(ResearchWithoutBase) X(StarBaseUpgradeLevel)
TARV_NAMED_ENUM(LevelSourceType, TARV_LEVEL_SOURCE_TYPE_NAMES)

#define TARV_USE_COST_TYPE_NAMES(X) X(AntiMatter) X(None) X(Passive) X(Resources)
TARV_NAMED_ENUM(UseCostType, TARV_USE_COST_TYPE_NAMES)

// Also the events of a unit's voice-like sounds.
#define TARV_ORDER_ACKNOWLEDGEMENT_TYPE_NAMES(X)                                                                       \
    X(ONATTACKORDERISSUED) X(ONCREATION) X(ONGENERALORDERISSUED) X(ONSELECTED) X(ONSTARTPHASEJUMP)
TARV_NAMED_ENUM(OrderAcknowledgementType, TARV_ORDER_ACKNOWLEDGEMENT_TYPE_NAMES)

#define TARV_HYPERSPACE_SPAWN_TYPE_NAMES(X) X(FleetBeacon) X(PirateRaid) X(Rebellion)
TARV_NAMED_ENUM(HyperspaceSpawnType, TARV_HYPERSPACE_SPAWN_TYPE_NAMES)

#define TARV_WEAPON_EFFECT_ORIGIN_TYPE_NAMES(X) X(Targetter) X(Target)
TARV_NAMED_ENUM(WeaponEffectOriginType, TARV_WEAPON_EFFECT_ORIGIN_TYPE_NAMES)

#define TARV_EFFECT_POINT_SPAWN_TYPE_NAMES(X) X(CompletelyRandom) X(RandomFromUp)
TARV_NAMED_ENUM(EffectPointSpawnType, TARV_EFFECT_POINT_SPAWN_TYPE_NAMES)

#define TARV_ON_REAPPLY_DUPLICATE_TYPE_NAMES(X) X(PrioritizeOldBuffs) X(PrioritizeNewBuffs)
TARV_NAMED_ENUM(OnReapplyDuplicateType, TARV_ON_REAPPLY_DUPLICATE_TYPE_NAMES)

#define TARV_BUFF_STACKING_LIMIT_TYPE_NAMES(X) X(ForAllPlayers) X(PerPlayer)
TARV_NAMED_ENUM(BuffStackingLimitType, TARV_BUFF_STACKING_LIMIT_TYPE_NAMES)

#define TARV_BUFF_EXCLUSIVITY_FOR_A_I_TYPE_NAMES(X) X(ExclusiveForAllPlayers) X(ExclusivePerPlayer) X(NotExclusive)
TARV_NAMED_ENUM(BuffExclusivityForAIType, TARV_BUFF_EXCLUSIVITY_FOR_A_I_TYPE_NAMES)

#define TARV_ACTION_COUNT_TYPE_NAMES(X) X(Infinite) X(Finite)
TARV_NAMED_ENUM(ActionCountType, TARV_ACTION_COUNT_TYPE_NAMES)

#define TARV_BUFF_EFFECT_ATTACH_TYPE_NAMES(X) X(Above) X(Aura) X(Center) X(Ability)
TARV_NAMED_ENUM(BuffEffectAttachType, TARV_BUFF_EFFECT_ATTACH_TYPE_NAMES)

// Targeting.

#define TARV_AUTO_ATTACK_RANGE_TYPE_NAMES(X) X(None) X(LocalArea) X(GravityWell)
TARV_NAMED_ENUM(AutoAttackRangeType, TARV_AUTO_ATTACK_RANGE_TYPE_NAMES)

#define TARV_TARGET_OWNERSHIP_TYPE_NAMES(X) X(Player) X(Allied) X(Friendly) X(Enemy) X(NoOwner)
TARV_NAMED_ENUM(TargetOwnershipType, TARV_TARGET_OWNERSHIP_TYPE_NAMES)

#define TARV_TARGET_OBJECT_TYPE_NAMES(X)                                                                               \
    X(CapitalShip) X(Frigate) X(Fighter) X(Planet) X(PlanetModule) X(PlaceHolderPlanetModule) X(SpaceMine)             \
    X(PlaceHolderSpaceMine) X(Star) X(StarBase)
TARV_NAMED_ENUM(TargetObjectType, TARV_TARGET_OBJECT_TYPE_NAMES)

#define TARV_TARGET_SPACE_TYPE_NAMES(X) X(Normal) X(Phase)
TARV_NAMED_ENUM(TargetSpaceType, TARV_TARGET_SPACE_TYPE_NAMES)

#define TARV_TARGET_CONSTRAINT_TYPE_NAMES(X)                                                                           \
    X(NotSelf) X(LinkedSquad) X(LinkedCargoShip) X(CanBeCaptured) X(CanBeJumpBlocked) X(CanPhaseDodge)                 \
    X(CanHaveFighters) X(CanHaveShields) X(CanSpreadWeaponDamage) X(HasAbilityWithCooldown) X(HasAntiMatterPool)       \
    X(HasPhaseMissiles) X(HasPopulation) X(HasEnergyWeapons) X(HasHullDamage) X(HasShieldDamage)                       \
    X(HasAntiMatterShortage) X(HasWeapons) X(IsCargoShip) X(IsColonizable) X(IsExplored) X(IsResourceExtractor)        \
    X(IsMovingToLocalOrbitBody) X(IsPsi) X(WithinCurrentSolarSystem) X(ModuleUnderConstruction)                        \
    X(IsActivelyBeingConstructed) X(NotActivelyBeingConstructed)
TARV_NAMED_ENUM(TargetConstraintType, TARV_TARGET_CONSTRAINT_TYPE_NAMES)

// Ships, squads, fleets and missions.

#define TARV_CAPITAL_SHIP_ROLE_TYPE_NAMES(X) X(COLONY)
TARV_NAMED_ENUM(CapitalShipRoleType, TARV_CAPITAL_SHIP_ROLE_TYPE_NAMES)

#define TARV_FRIGATE_ROLE_TYPE_NAMES(X)                                                                                \
    X(Scout) X(Light) X(Lrm) X(AntiFighter) X(AntiModule) X(Carrier) X(Heavy) X(Support) X(Colony) X(Siege)            \
    X(ModuleConstructor) X(Cargo) X(Raider) X(StarBaseConstructor) X(AntiMine) X(ResourceCapturer) X(MineLayer)
TARV_NAMED_ENUM(FrigateRoleType, TARV_FRIGATE_ROLE_TYPE_NAMES)

#define TARV_SQUAD_ROLE_TYPE_NAMES(X) X(Combat) X(Bomber) X(MineLayer)
TARV_NAMED_ENUM(SquadRoleType, TARV_SQUAD_ROLE_TYPE_NAMES)

#define TARV_STAT_COUNT_TYPE_NAMES(X)                                                                                  \
    X(AllSquads) X(AllFighters) X(AllFrigates) X(AllCapitalShips) X(AllModules) X(AllTacticalModules)                  \
    X(AllCivilianModules) X(AllStarbases) X(AllMines) X(SquadCombat) X(SquadBomber) X(SquadMineLayer)                  \
    X(FighterCombat) X(FighterBomber) X(FighterMineLayer) X(FrigateConstructor) X(FrigateSpawnedByAbility)             \
    X(FrigateStarBaseConstructor) X(FrigateColony) X(FrigateAntiFighter) X(FrigateAntiModule) X(FrigateCarrier)        \
    X(FrigateHeavy) X(FrigateLight) X(FrigateLongRange) X(FrigateTradeShip) X(FrigateRefineryShip)                     \
    X(FrigateScout) X(FrigateSiege) X(FrigateUtility0) X(FrigateUtility1) X(FrigateMineLayer)                          \
    X(CapitalShipBattleship) X(CapitalShipCarrier) X(CapitalShipUtility0) X(CapitalShipUtility1)                       \
    X(CapitalShipUtility2) X(ModuleCannon) X(ModuleCapitalShipFactory) X(ModuleFrigateFactory)                         \
    X(ModuleCombatLab) X(ModuleNonCombatLab) X(ModuleCultureCenter) X(ModuleCrystalExtractor)                          \
    X(ModuleMetalExtractor) X(ModuleHangarDefense) X(ModulePointDefense) X(ModuleRepair) X(ModuleJumpBlocker)          \
    X(ModuleTradePort) X(ModuleRefinery) X(ModuleUtility) X(StarBase)
TARV_NAMED_ENUM(StatCountType, TARV_STAT_COUNT_TYPE_NAMES)

#define TARV_COHESION_RANGE_TYPE_NAMES(X) X(None) X(Near) X(Far)
TARV_NAMED_ENUM(CohesionRangeType, TARV_COHESION_RANGE_TYPE_NAMES)

#define TARV_MISSION_TYPE_NAMES(X)                                                                                     \
    X(AttackPlanet) X(CaptureResources) X(Colonize) X(BuildStarBase) X(BuildMines) X(Explore) X(Raid)
TARV_NAMED_ENUM(MissionType, TARV_MISSION_TYPE_NAMES)

#define TARV_CARGO_TYPE_NAMES(X) X(TradeCredits) X(RefineryResources)
TARV_NAMED_ENUM(CargoType, TARV_CARGO_TYPE_NAMES)

#define TARV_ROTATE_FACING_TYPE_NAMES(X) X(None) X(TowardsOrbitBody) X(AwayFromOrbitBody)
TARV_NAMED_ENUM(RotateFacingType, TARV_ROTATE_FACING_TYPE_NAMES)

// Planets, stars and modules.

#define TARV_PLANET_TYPE_NAMES(X) X(Asteroid) X(Desert) X(Ice) X(Terran) X(Volcanic) X(Uncolonizable)
TARV_NAMED_ENUM(PlanetType, TARV_PLANET_TYPE_NAMES)

// The six lines a planet is upgraded along.
#define TARV_PLANET_UPGRADE_PATH_TYPE_NAMES(X)                                                                         \
    X(Population) X(CivilianModules) X(TacticalModules) X(Home) X(ArtifactLevel) X(Infrastructure)
TARV_NAMED_ENUM(PlanetUpgradePathType, TARV_PLANET_UPGRADE_PATH_TYPE_NAMES)

#define TARV_PLANET_CONNECTION_TYPE_NAMES(X) X(PhaseLane) X(Wormhole)
TARV_NAMED_ENUM(PlanetConnectionType, TARV_PLANET_CONNECTION_TYPE_NAMES)

#define TARV_PLANET_MODULE_ROLE_TYPE_NAMES(X)                                                                          \
    X(FRIGATEFACTORY) X(CAPITALSHIPFACTORY) X(CULTURE) X(TRADEPORT) X(REFINERY) X(CRYSTALEXTRACTOR)                    \
    X(METALEXTRACTOR) X(JUMPBLOCKER) X(WEAPONDEFENSE) X(HANGARDEFENSE) X(RESEARCHCOMBAT) X(RESEARCHNONCOMBAT)          \
    X(ANTIMATTERRECHARGER) X(NANOWEAPONJAMMER) X(REPAIRPLATFORM) X(PHASEGATE) X(SHIELDGENERATOR) X(CANNON)             \
    X(SPACEMINE)
TARV_NAMED_ENUM(PlanetModuleRoleType, TARV_PLANET_MODULE_ROLE_TYPE_NAMES)

#define TARV_PLANET_UPGRADE_SLOT_TYPE_NAMES(X) X(Civilian) X(Tactical)
TARV_NAMED_ENUM(PlanetUpgradeSlotType, TARV_PLANET_UPGRADE_SLOT_TYPE_NAMES)

// What the computer player builds a module for ("buildType").
#define TARV_PLANET_MODULE_BUILD_TYPE_NAMES(X) X(Research) X(Civilian) X(Defense)
TARV_NAMED_ENUM(PlanetModuleBuildType, TARV_PLANET_MODULE_BUILD_TYPE_NAMES)

#define TARV_RESOURCE_TYPE_NAMES(X) X(Credits) X(Metal) X(Crystal)
TARV_NAMED_ENUM(ResourceType, TARV_RESOURCE_TYPE_NAMES)

#define TARV_PIP_CLOUD_TYPE_NAMES(X) X(Planets) X(Modules) X(FriendlyShips) X(EnemyShips)
TARV_NAMED_ENUM(PipCloudType, TARV_PIP_CLOUD_TYPE_NAMES)

#define TARV_MESH_CRITERIA_TYPE_NAMES(X) X(Research) X(StarBaseUpgradeLevel) X(None)
TARV_NAMED_ENUM(MeshCriteriaType, TARV_MESH_CRITERIA_TYPE_NAMES)

// Star-base upgrades.

#define TARV_STAR_BASE_UPGRADE_PROPERTY_TYPE_NAMES(X)                                                                  \
    X(WeaponUpgradeLevel) X(WeaponDamage) X(MaxHullPoints) X(HullPointRestoreRate) X(MaxShieldPoints)                  \
    X(ShieldPointRestoreRate) X(MaxShieldMitigation) X(BaseArmorPoints) X(MaxNumSquads) X(FrigateBuildRate)            \
    X(BaseTradeIncomeRate) X(CultureSpreadRate) X(EnemyCultureRepelRate) X(MaxAllegianceBonus)                         \
    X(MaxAntiMatterPoints) X(AntiMatterRestoreRate) X(Population) X(CultureMeshLevel) X(TradePortMeshLevel)            \
    X(AbilityALevel) X(AbilityBLevel) X(AbilityCLevel) X(AbilityDLevel)
TARV_NAMED_ENUM(StarBaseUpgradePropertyType, TARV_STAR_BASE_UPGRADE_PROPERTY_TYPE_NAMES)

#define TARV_STAR_BASE_UPGRADE_BOOL_PROPERTY_TYPE_NAMES(X) X(CanPreventEnemyColonize) X(CanPreventPlanetLossByBombing)
TARV_NAMED_ENUM(StarBaseUpgradeBoolPropertyType, TARV_STAR_BASE_UPGRADE_BOOL_PROPERTY_TYPE_NAMES)

// Quests.

#define TARV_QUEST_TYPE_NAMES(X)                                                                                       \
    X(BombAnyPlanet) X(GiveResources) X(KillShips) X(KillCivilianStructures) X(KillTacticalStructures)
TARV_NAMED_ENUM(QuestType, TARV_QUEST_TYPE_NAMES)

#define TARV_QUEST_CONSTRAINT_TYPE_NAMES(X)                                                                            \
    X(TargetHappiness) X(TargetCreditIncome) X(TargetMetalIncome) X(TargetCrystalIncome) X(TargetTacticalSlots)        \
    X(TargetCivilianSlots) X(TargetShipSlots) X(TargetDist)
TARV_NAMED_ENUM(QuestConstraintType, TARV_QUEST_CONSTRAINT_TYPE_NAMES)

} // namespace Tarv
