/*
 * Names the sampled statistics once, in a macro list from which the enumeration and its texts are
 * both made, so a value and its label cannot drift apart. The position in the list is the index
 * into the value arrays of GameStats, and the name is the label under which the value is archived.
 * GameStats.cpp also relies on the order: it walks runs of neighbours, adds a fixed distance to
 * get from metal to crystal, and lists its pages partly by raw numbers. Moving an entry therefore
 * changes what is sampled and shown, and renaming one changes the file label.
 */
#pragma once
// The 146 statistics the game samples for every player slot, by index; the
// name is the statistic's label in files, its string id "IDS_GameStat_"
// followed by the name.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

// Credits take 0 to 17, metal 18 to 32 and crystal 33 to 47; metal and crystal keep the same inner
// order, so MetalGainedFromOther, 23, has its crystal twin at 38. From AllSquadsBuilt, 48, seven
// kinds take three entries each (built, lost, killed) up to 68. From 69 to ModuleUtilityBuilt,
// 105, the name without "Built" is looked up as a StatCountType, so the ending is required.
// PlanetsDestroyed, 111, to UserActions, 145, follow the order of the player's miscellaneous
// figures from m9 on.
#define TARV_GAME_STAT_TYPE_NAMES(X)                                                                                   \
    X(CreditIncomeRate) X(CreditsGainedFromPlanetIncome) X(CreditsGainedFromTradeShips)                               \
    X(CreditsGainedFromPlayerTransfer) X(CreditsGainedFromStockMarket) X(CreditsGainedFromStockMarketBucket)          \
    X(CreditsGainedFromOther) X(CreditsLostToPlanetIncome) X(CreditsLostToPlayerTransfer)                             \
    X(CreditsLostToBountyIncrease) X(CreditsLostToStockMarket) X(CreditsLostToShipPurchase)                           \
    X(CreditsLostToModulePurchase) X(CreditsLostToPlanetUpgradePurchase) X(CreditsLostToResearchSubjectPurchase)      \
    X(CreditsLostToCapitalShipLevelPurchase) X(CreditsLostToStarBaseUpgradePurchase) X(CreditsLostToOther)           \
    X(MetalIncomeRate) X(MetalGainedFromResourceAsteroid) X(MetalGainedFromRefineryShips)                             \
    X(MetalGainedFromPlayerTransfer) X(MetalGainedFromStockMarket) X(MetalGainedFromOther)                            \
    X(MetalLostToPlayerTransfer) X(MetalLostToStockMarket) X(MetalLostToStockMarketBucket)                            \
    X(MetalLostToShipPurchase) X(MetalLostToModulePurchase) X(MetalLostToPlanetUpgradePurchase)                       \
    X(MetalLostToResearchSubjectPurchase) X(MetalLostToStarBaseUpgradePurchase) X(MetalLostToOther)                  \
    X(CrystalIncomeRate) X(CrystalGainedFromResourceAsteroid) X(CrystalGainedFromRefineryShips)                       \
    X(CrystalGainedFromPlayerTransfer) X(CrystalGainedFromStockMarket) X(CrystalGainedFromOther)                      \
    X(CrystalLostToPlayerTransfer) X(CrystalLostToStockMarket) X(CrystalLostToStockMarketBucket)                      \
    X(CrystalLostToShipPurchase) X(CrystalLostToModulePurchase) X(CrystalLostToPlanetUpgradePurchase)                 \
    X(CrystalLostToResearchSubjectPurchase) X(CrystalLostToStarBaseUpgradePurchase) X(CrystalLostToOther)            \
    X(AllSquadsBuilt) X(AllSquadsLost) X(AllSquadsKilled) X(AllFightersBuilt) X(AllFightersLost)                      \
    X(AllFightersKilled) X(AllFrigatesBuilt) X(AllFrigatesLost) X(AllFrigatesKilled) X(AllCapitalShipsBuilt)          \
    X(AllCapitalShipsLost) X(AllCapitalShipsKilled) X(AllStarbasesBuilt) X(AllStarbasesLost) X(AllStarbasesKilled)    \
    X(AllModulesBuilt) X(AllModulesLost) X(AllModulesKilled) X(AllMinesBuilt) X(AllMinesLost) X(AllMinesKilled)       \
    X(SquadCombatBuilt) X(SquadBomberBuilt) X(SquadMineLayerBuilt) X(FrigateColonyBuilt)                              \
    X(FrigateAntiFighterBuilt) X(FrigateAntiModuleBuilt) X(FrigateCarrierBuilt) X(FrigateHeavyBuilt)                  \
    X(FrigateLightBuilt) X(FrigateLongRangeBuilt) X(FrigateTradeShipBuilt) X(FrigateRefineryShipBuilt)                \
    X(FrigateScoutBuilt) X(FrigateSiegeBuilt) X(FrigateUtility0Built) X(FrigateUtility1Built)                         \
    X(FrigateMineLayerBuilt) X(CapitalShipBattleshipBuilt) X(CapitalShipCarrierBuilt) X(CapitalShipUtility0Built)     \
    X(CapitalShipUtility1Built) X(CapitalShipUtility2Built) X(ModuleCannonBuilt) X(ModuleCapitalShipFactoryBuilt)     \
    X(ModuleFrigateFactoryBuilt) X(ModuleCombatLabBuilt) X(ModuleNonCombatLabBuilt) X(ModuleCultureCenterBuilt)       \
    X(ModuleCrystalExtractorBuilt) X(ModuleMetalExtractorBuilt) X(ModuleHangarDefenseBuilt)                           \
    X(ModulePointDefenseBuilt) X(ModuleRepairBuilt) X(ModuleJumpBlockerBuilt) X(ModuleTradePortBuilt)                 \
    X(ModuleRefineryBuilt) X(ModuleUtilityBuilt) X(CreditsAvailable) X(MetalAvailable) X(CrystalAvailable)            \
    X(PlanetsAcquiredWithColonization) X(PlanetsOwned) X(PlanetsDestroyed) X(PlanetsExplored) X(PlanetPopulation)     \
    X(PiratesKilled) X(PlanetBombingDamageDone) X(PlanetBombingDamageTaken) X(HullDamageDone) X(HullDamageTaken)      \
    X(ShieldDamageDone) X(ShieldDamageTaken) X(HighestCapitalShipLevel) X(CapitalShipExperience)                      \
    X(CapitalShipLevelsPurchased) X(MaxShipSlots) X(UsedShipSlots) X(MaxCapitalShipSlots) X(BountyOnHead)             \
    X(ChosenAsPirateAttackTarget) X(OverallCulturePercentage) X(CombatResearchUpgradesDone)                           \
    X(DefenseResearchUpgradesDone) X(NonCombatResearchUpgradesDone) X(ArtifactResearchUpgradesDone)                  \
    X(FleetResearchUpgradesDone) X(PopulationPlanetUpgradesDone) X(CivilianModulesPlanetUpgradesDone)                 \
    X(TacticalModulesPlanetUpgradesDone) X(HomePlanetUpgradesDone) X(ArtifactLevelPlanetUpgradesDone)                 \
    X(InfrastructurePlanetUpgradesDone) X(StarbaseUpgradesDone) X(QuestsReceived) X(QuestsCompleted)                  \
    X(QuestsFailed) X(UserActions)
// Invalid, which GameStats.cpp uses for "no statistic", is not an entry of the list, so it is not
// counted and loops from 0 to kGameStatTypeCount do not meet it.
TARV_NAMED_ENUM(GameStatType, TARV_GAME_STAT_TYPE_NAMES)

constexpr int32_t kGameStatTypeCount = EnumCount<GameStatType>();
// Stops the build when an entry is added or dropped, but not when two change places. Before
// changing the number, check the raw ids in GetPageStats, the distance of 15 from metal to crystal
// and the run that starts at PlanetsDestroyed, since all of them depend on positions.
static_assert(kGameStatTypeCount == 146);

} // namespace Tarv
