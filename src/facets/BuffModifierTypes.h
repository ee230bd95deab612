/*
 * Declares two enums, each generated from a single name list, so that an enumerator and the text
 * it is archived under come from the same entry. Renaming an entry therefore changes the text as
 * well as the code. The lists differ in how they are read: a float modifier is a sum, used as it
 * is or turned into a factor, while a bool modifier is a flag that is set or clear. Some flags
 * must be read together: CannotBeDamaged counts only while CancelCannotBeDamaged is clear, and
 * DisableWeapons yields to an immunity that DisableWeaponsUltimate ignores.
 */
#pragma once
// The float and bool modifiers a buff changes on its holder. The buffs
// keep their sums; the families below them (combat, motion) name the
// modifiers they read through the query headers beside this one.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

// The float modifiers a buff changes on its holder.
#define TARV_BUFF_ENTITY_MODIFIER_TYPE_NAMES(X)                                                                        \
    X(AbilityCooldownRate) X(AntimatterCostOfNonUltimates) X(ArmorAsDamageDealer) X(ArmorAsDamageTarget)               \
    X(BonusMaxSquads) X(ChanceToChangeAttackerTargetAsDamageTarget) X(ChanceToHitAsDamageDealer)                       \
    X(ChanceToHitAsDamageTarget) X(ChanceToIgnoreShieldsAsDamageDealer) X(ChanceToIgnoreShieldsAsDamageTarget)         \
    X(ChanceToBeNotOptimallyTargetted) X(CultureSpread) X(DamageAsDamageDealer) X(DamageAsDamageTarget)                \
    X(DamageAsDamageTargetFromForward) X(DamageSharing) X(EnergyDamageAsDamageDealer) X(EnergyDamageAsDamageTarget)    \
    X(EnergyWeaponCooldown) X(FightersPerSquadron) X(GravityWellRangeForHyperspace) X(HullPointRestoreRate)            \
    X(HyperspaceChargeUpRate) X(HyperspaceSpeed) X(AngularThrust) X(LinearMaxSpeed) X(LinearThrust) X(MaxHullPoints)   \
    X(MaxShieldPoints) X(PhysicalDamageAsDamageDealer) X(PhysicalDamageAsDamageTarget) X(PhysicalWeaponCooldown)       \
    X(PlanetBombingCooldown) X(PlanetBombingDamageAbsorption) X(PlanetMaxPopulation) X(PlanetModuleBuildTime)          \
    X(PlanetPopulationGrowthRate) X(PlanetProductionStolen) X(PlanetResourceOutput) X(PlanetUpgradeCost)               \
    X(PropagateWeaponDamagePerc) X(ResourceExtractionRate) X(ShieldMitigation) X(ShieldPointRestoreRate)               \
    X(ShipBuildTime) X(UnderConstructionRate) X(WeaponCooldown) X(WeaponRange)
// When one of these is read as a factor, a sum m of zero or more gives 1 + m and a negative one
// gives 1 / (1 - m). So 0.5 gives 1.5, while -0.5 gives 1 / 1.5, about 0.67, and no negative sum
// can bring the factor down to zero or below.
TARV_NAMED_ENUM(BuffEntityModifierType, TARV_BUFF_ENTITY_MODIFIER_TYPE_NAMES)

// The bool modifiers a buff sets on its holder.
#define TARV_BUFF_ENTITY_BOOL_MODIFIER_TYPE_NAMES(X)                                                                   \
    X(ActivelyBeingConstructed) X(CanBeCaptured) X(CannotBeColonized) X(CannotBeDamaged) X(CancelCannotBeDamaged)      \
    X(CannotBeScuttled) X(DetectIncomingHyperspacingEntities) X(DisableAbilities) X(DisableAbilitiesUltimate)          \
    X(DisableConstruction) X(DisableFighterLaunch) X(DisableModuleFunctionality) X(DisablePhaseJump)                   \
    X(DisableLinearEngines) X(DisableAngularEngines) X(DisableRegeneration) X(DisableWeapons)                          \
    X(DisableWeaponsUltimate) X(ForceIsDamagedOverlayInHyperspace) X(HasDestabilizedHyperspaceEffect)                  \
    X(HasShieldMeshEffect) X(HasTauntTarget) X(ImmuneToNonUltimateDisable) X(IsIllusionShip) X(IsResourceFocusActive)  \
    X(InstantBuildFighters) X(IsPhaseGateEndPoint) X(JumpBlockerImmune) X(PhaseDodge) X(PhaseOut) X(CancelPhaseOut)    \
    X(ProxySensor) X(ApplyProxySensor) X(WeaponsDealNoDamage)
TARV_NAMED_ENUM(BuffEntityBoolModifierType, TARV_BUFF_ENTITY_BOOL_MODIFIER_TYPE_NAMES)

} // namespace Tarv
