/*
 * Lists the achievement names once, as a macro from which the AchievementType enum is made, and
 * derives their count. The enum's value indexes the completed flags and the UI infos, while its
 * name is the label under which both are stored.
 */
#pragma once
// The 63 achievements, by index; the name is the achievement's label in the
// definitions and in the progress file.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

// The order carries meaning, because the checks reach neighbours by adding an offset to the first
// of a run. The Tech, Psi and Phase entries of a group must stay adjacent and in that order, as
// must HasWonAgainst1AI to HasWonAgainst4AI and the five HasFormedAlliance entries.
#define TARV_ACHIEVEMENT_TYPE_NAMES(X)                                                                                 \
    X(HasWonAsTech) X(HasWonAsPsi) X(HasWonAsPhase) X(HasWonAsRandom) X(HasWonAgainst1AI) X(HasWonAgainst2AI)           \
    X(HasWonAgainst3AI) X(HasWonAgainst4AI) X(HasWonWithNoCapitalShips) X(HasWonWithNoSquads)                         \
    X(HasWonWithNoTacticalModules) X(HasWonWithNoFrigates) X(HasResearchedAllCombatTech)                              \
    X(HasResearchedAllCombatPsi) X(HasResearchedAllCombatPhase) X(HasResearchedAllNonCombatTech)                      \
    X(HasResearchedAllNonCombatPsi) X(HasResearchedAllNonCombatPhase) X(HasFoundEveryArtifact)                        \
    X(HasBuiltEveryCapitalShipTypeTech) X(HasBuiltEveryCapitalShipTypePsi) X(HasBuiltEveryCapitalShipTypePhase)       \
    X(HasReachedMaxCapitalShipLevel) X(HasBuiltSquads) X(HasMaxedCapitalShipSlots) X(HasMaxedShipSlots)               \
    X(HasDoneQuests) X(HasTravelledStarLane) X(HasTravelledWormHole) X(HasGivenCredits) X(HasGivenMetal)              \
    X(HasGivenCrystal) X(HasFormedAllianceCeaseFire) X(HasFormedAlliancePeaceTreaty) X(HasFormedAllianceTrade)        \
    X(HasFormedAllianceInternalVision) X(HasFormedAllianceExternalVision) X(HasPopulation) X(HasMadeTaxIncome)        \
    X(HasMadeTradeIncome) X(HasMadeMetalIncome) X(HasMadeCrystalIncome) X(HasMadeRefineryIncome) X(HasUsedCulture)    \
    X(HasBombedPlanet) X(HasKilledFrigates) X(HasKilledCapitalShips) X(HasKilledModules) X(HasKilledFighters)         \
    X(HasKilledPirates) X(HasKilledTradeShips) X(HasKilledRefineryShips) X(HasKilledModuleConstructors)               \
    X(HasColonizedPiratePlanet) X(HasFoundSpacePonies) X(HasColonizedPlanets) X(HasBoughtMetal)                       \
    X(HasSoldMetalToMarket) X(HasBoughtCrystal) X(HasSoldCrystalToMarket) X(HasSoldResourcesToPlayers)                \
    X(HasIncreasedBounty) X(HasPreviewedRandomGalaxy)
TARV_NAMED_ENUM(AchievementType, TARV_ACHIEVEMENT_TYPE_NAMES)

constexpr int32_t kAchievementCount = EnumCount<AchievementType>();
// Adding or removing a name stops the build here. The progress file holds one bool for each name,
// so its contents change along with the list.
static_assert(kAchievementCount == 63);

} // namespace Tarv
