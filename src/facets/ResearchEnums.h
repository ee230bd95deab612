/*
 * Defines each research enum from a list macro, so that its values and the texts of its names come
 * from one place. The texts matter beyond this header: GetResearchFloatModifierStringID builds its
 * identifiers from the float names and picks one by the enumerator's number. A float modifier
 * added to the list therefore gets an identifier of its own without further code, and a renamed
 * one gets a different identifier, which the display text must then match. The counts are taken
 * from the enums and follow the lists as well.
 */
#pragma once
// The vocabulary of research: the fields subjects are grouped in, and the
// float and bool modifiers a subject's levels add to its player's totals.
// Every user names a modifier by these values, so the orders hold.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

// The list applies whatever macro is passed as X to each name in turn, from Combat to Fleet.
// Nothing is defined until a user supplies X, so the same list can serve once for the enumerators
// and once for their texts without the two drifting apart. The order written here is the order of
// both, so a name put in the middle moves those behind it.
#define TARV_RESEARCH_FIELD_NAMES(X) X(Combat) X(Defense) X(NonCombat) X(Artifact) X(Fleet)
// The list is passed by its bare name, without arguments, which leaves the enum macro free to
// expand it with an X of its own. The two modifier enums below are made the same way.
TARV_NAMED_ENUM(ResearchField, TARV_RESEARCH_FIELD_NAMES)

#define TARV_RESEARCH_FLOAT_MODIFIER_NAMES(X)                                                                          \
    X(AllegianceFromCultureMaxPerc) X(AntimatterCapacityAdjustment) X(AntimatterRegenAdjustment)                       \
    X(ArmorBaseAdjustment) X(BombingDamageAsDamageDealerAdjustment) X(BombingDamageAsDamageTargetAdjustment)           \
    X(BombingPopulationKilledAsDamageDealerAdjustment) X(BombingPopulationKilledPercAsDamageTarget)                    \
    X(BombingRangeAdjustment) X(BountyBoughtAdjustment) X(BountyCollectedAdjustment) X(CultureAntimatterRegenAmount)   \
    X(CultureResistPercent) X(CultureShieldMitigationAdjustment) X(CultureSpreadDecayAdjustment)                       \
    X(CultureSpreadRateAdjustment) X(CultureWeaponDamageAdjustment) X(CultureEnemyBuildRateAdjustment)                 \
    X(CapitalShipAngularThrustAdjustment) X(CapitalShipCultureProtectRateAdjustment) X(CapitalShipMaxSlots)            \
    X(CapitalShipMaxSlotLevel) X(CapitalShipMaxTrainableLevel) X(ExtractionRateMetalAdjustment)                        \
    X(ExtractionRateCrystalAdjustment) X(ExtractionRateFromResourceFocus) X(CreditCostAdjustment)                      \
    X(ResourceCostAdjustment) X(DerivativeCreditsFromPurchasesPercent) X(DerivativeCreditsFromTradePercent)            \
    X(ExperienceAwardedAdjustment) X(ExperienceConstantGainRate) X(ExperienceConstantGainLevelCap)                     \
    X(HangarFightersPerSquadAdjustment) X(HullPointsMaxAdjustment) X(HullPointsRegenAdjustment) X(IncomePercLost)      \
    X(CargoShipMaxHullPointsAdjustment) X(HyperspaceAntimatterCostAdjustment) X(HyperspaceChargeUpRateAdjustment)      \
    X(HyperspaceExitDistanceAdjustment) X(HyperspaceBetweenSystemSpeedAdjustment)                                      \
    X(HyperspaceInSystemSpeedAdjustment) X(HyperspaceSpeedPhaseGateAdjustment) X(PirateStrengthAgainstYouAdjustment)   \
    X(PlanetHealthRegenRateAdjustment) X(PlanetPopulationCapAdjustment) X(PlanetSlotsCivilianIncrease)                 \
    X(PlanetSlotsShipsAdjustment) X(PlanetSlotsTacticalIncrease) X(PlanetUpgradeBuildRateAdjustment)                   \
    X(PlanetUpgradeCostAdjustment) X(PopulationGrowthRateAdjustment) X(PopulationTaxRateAdjustment) X(MassReduction)   \
    X(ModuleBuildRateAdjustment) X(ModuleCostForSimilarTypesAdjustment) X(QuestDeadlineAdjustment)                     \
    X(QuestFailureHappinessAdjustment) X(QuestRewardHappinessAdjustment) X(RebellionLevel)                             \
    X(ResearchBuildRateAdjustment) X(ResearchCostAdjustment) X(SalvageWreckagePercent) X(ScuttleRateAdjustment)        \
    X(ScuttleValueAdjustment) X(ShieldPointsMaxAdjustment) X(ShieldPointsRegenAdjustment)                              \
    X(ShieldMaxMitigationAdjustment) X(ShipBuildRateAdjustment) X(ShipMaxSlots) X(ShipMaxSlotLevel)                    \
    X(StarBaseArmorAdjustment) X(StarBaseBuildRateAtEnemyOrbitBodyAdjustment) X(StarBaseHullPointsMaxAdjustment)       \
    X(StarBaseShieldPointsMaxAdjustment) X(StarBaseShieldPointsRegenAdjustment) X(StarBaseWeaponDamageAdjustment)      \
    X(StarBaseWeaponTargetPerBankAdjustment) X(BlackMarketBuyPriceAdjustment) X(CargoShipCapacityAdjustment)           \
    X(TradeGoodsValueAdjustment) X(WeaponDamageAdjustment) X(WeaponIgnoresShieldsAdjustment) X(WeaponRangeAdjustment)  \
    X(WeaponRateOfFireAdjustment)
TARV_NAMED_ENUM(ResearchFloatModifier, TARV_RESEARCH_FLOAT_MODIFIER_NAMES)

#define TARV_RESEARCH_BOOL_MODIFIER_NAMES(X)                                                                           \
    X(AllowGalaxyTravel) X(AllowWormHoleTravel) X(CultureSpreadIsAlwaysVisible) X(HyperspaceDetectionOneJump)          \
    X(HyperspaceDetectionTwoJumps) X(HyperspaceDetectionAnyJumps) X(PlanetIsColonizable) X(PlanetsDetectedByCulture)
TARV_NAMED_ENUM(ResearchBoolModifier, TARV_RESEARCH_BOOL_MODIFIER_NAMES)

constexpr int32_t kResearchFloatModifierCount = EnumCount<ResearchFloatModifier>();
// Worked out while compiling, so it can size an array with one entry per modifier. The eight names
// in the list give 8, and a ninth would make it 9 with no edit here.
constexpr int32_t kResearchBoolModifierCount = EnumCount<ResearchBoolModifier>();

// The string identifier of a float modifier's display text; null for the
// two slot levels, which are never shown, and for values outside the table.
const char16_t* GetResearchFloatModifierStringID(ResearchFloatModifier modifier);

} // namespace Tarv
