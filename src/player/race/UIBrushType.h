/*
 * Keeps the brush names in a single list macro, from which the named enum is made, so that a value
 * and its text cannot drift apart. A brush is known by its position in the list, and
 * GetUIBrushName leads from that position back to the text. Code that walks the brushes can
 * therefore count through indices and ask for each name on the way. Adding, removing or moving an
 * entry changes the positions of those behind it, and with them the order in which a skin's
 * brushes are read and written.
 */
#pragma once
// The interface brushes every race's HUD skin names, in table order: bar
// backdrops, the fog overlay, action-grid states, resource, alliance, quest
// and order icons, build-failure overlays and the user-action icons. The
// skin reads and writes them one after another, each under its name.

#include "archive/EnumNameField.h"

#include <cstdint>

namespace Tarv {

// Each entry is wrapped in X, which the user of the list defines, and entries are parted by blanks
// alone. Counting from 0, Bandbox stands at 0 and BottomWindowOverlay at 4; a name put in front of
// them would move both up by one. Numbered names stand together in rising order, so
// MainViewIconOverlayCapitalShipLevel7 lies seven places after Level0, and a new name should not
// split such a run. The backslashes join the lines into one, so a line comment inside the list
// would swallow the entries after it, and a line without its backslash would end the list early.
#define TARV_UI_BRUSH_TYPE_NAMES(X)                                                                                    \
    X(Bandbox) X(FogOfWar) X(ActionGridSlotBackdrop) X(BottomWindowBackdrop) X(BottomWindowOverlay)                    \
    X(TopWindowBackdrop) X(TopWindowOverlay) X(InfoCardAttachedToBottomBackdrop)                                       \
    X(InfoCardAttachedToScreenEdgeBackdrop) X(UnknownPlanetHUDIcon) X(UnknownPlanetHUDSmallIcon)                       \
    X(UnknownPlanetInfoCardIcon) X(UnknownPlanetMainViewIcon) X(UnknownPlanetPicture) X(AutoAttackRangeStateMixed)     \
    X(AutoAttackRangeStateAllNone) X(AutoAttackRangeStateAllLocalArea) X(AutoAttackRangeStateAllGravityWell)           \
    X(CohesionRangeStateMixed) X(CohesionRangeStateAllNone) X(CohesionRangeStateAllNear)                               \
    X(CohesionRangeStateAllFar) X(GroupMoveStateNone) X(GroupMoveStateSome) X(GroupMoveStateAll)                       \
    X(ZoomInstantContextNear) X(ZoomInstantContextFar) X(GameEventCategoryPing) X(GameEventCategoryProduction)         \
    X(GameEventCategoryAlliance) X(GameEventCategoryThreat) X(HUDIconQuest) X(HUDIconHappiness)                        \
    X(HUDIconOverlayNotEnoughCredits) X(HUDIconOverlayNotEnoughMetal) X(HUDIconOverlayNotEnoughCrystal)                \
    X(HUDIconOverlayNotResearched) X(HUDIconOverlayPlanetUpgradePathLastStageUpgraded)                                 \
    X(HUDIconOverlayPlanetModuleNoAvailableResourceAsteroids)                                                          \
    X(HUDIconOverlayPlanetModuleNoTacticalSlotsAvailable) X(HUDIconOverlayPlanetModuleNoCivilianSlotsAvailable)        \
    X(HUDIconOverlayPlanetBuildShipNoFrigateFactories) X(HUDIconOverlayPlanetBuildShipNoCapitalShipFactories)          \
    X(HUDIconOverlayPlanetBuildShipNotEnoughShipSlots) X(HUDIconOverlayPlanetBuildShipNotEnoughCapitalShipSlots)       \
    X(HUDIconOverlayStarBaseUpgradeNotEnoughUpgradePoints) X(HUDIconOverlayStarBaseUpgradePathLastStageUpgraded)       \
    X(HUDIconOverlayInFleet) X(AllianceHUDIconTrade) X(AllianceHUDIconExternalVision)                                  \
    X(AllianceHUDIconInternalVision) X(AllianceHUDIconCeaseFire) X(AllianceHUDIconPeaceTreaty)                         \
    X(ResourceHUDIconCredits) X(ResourceHUDIconMetal) X(ResourceHUDIconCrystal) X(ResourceInfoCardIconCredits)         \
    X(ResourceInfoCardIconMetal) X(ResourceInfoCardIconCrystal) X(ResearchFieldButtonIconCombat)                       \
    X(ResearchFieldButtonIconDefense) X(ResearchFieldButtonIconNonCombat) X(ResearchFieldButtonIconFleet)              \
    X(ResearchFieldButtonIconArtifact) X(QuestStatusIconBombAnyPlanet) X(QuestStatusIconKillShips)                     \
    X(QuestStatusIconKillCivilianStructures) X(QuestStatusIconKillTacticalStructures) X(OrderInfoCardIconNone)         \
    X(OrderInfoCardIconAttack) X(OrderInfoCardIconMove) X(OrderInfoCardIconAbility) X(OrderInfoCardIconRetreat)        \
    X(InfoCardIconAutoCast) X(InfoCardIconCombinedPlanetIncome) X(InfoCardIconCombinedStarBaseIncome)                  \
    X(InfoCardIconFleetUpkeep) X(InfoCardIconCapitalShip) X(InfoCardIconFrigate) X(InfoCardIconTradeShip)              \
    X(InfoCardIconRefineryShip) X(MainViewIconOverlayCapitalShipLevel0) X(MainViewIconOverlayCapitalShipLevel1)        \
    X(MainViewIconOverlayCapitalShipLevel2) X(MainViewIconOverlayCapitalShipLevel3)                                    \
    X(MainViewIconOverlayCapitalShipLevel4) X(MainViewIconOverlayCapitalShipLevel5)                                    \
    X(MainViewIconOverlayCapitalShipLevel6) X(MainViewIconOverlayCapitalShipLevel7)                                    \
    X(MainViewIconOverlayCapitalShipLevel8) X(MainViewIconOverlayCapitalShipLevel9)                                    \
    X(EmpireWindowFindIconOwnedColonyShips) X(EmpireWindowFindIconOwnedScoutShips)                                     \
    X(EmpireWindowFindIconOwnedCapitalShips) X(EmpireWindowFindIconOwnedStarbases)                                     \
    X(EmpireWindowFindIconOwnedPlanetsWithResourceAsteroids) X(EmpireWindowFindIconOwnedPlanetsWithFactories)          \
    X(EmpireWindowFindIconOwnedPlanetsWithUpgrades) X(EmpireWindowFindIconOwnedPlanetsWithCivilianSlots)               \
    X(EmpireWindowFindIconPlanetsWithArtifacts) X(UserActionIconAttack) X(UserActionIconStop)                          \
    X(UserActionIconCreateFleet) X(UserActionIconDisbandFleet) X(UserActionIconRetreat)                                \
    X(UserActionIconSetRallyPoint) X(UserActionIconOpenModulePage0) X(UserActionIconOpenModulePage1)                   \
    X(UserActionIconCloseModulePage0) X(UserActionIconCloseModulePage1)                                                \
    X(UserActionIconOpenPlanetCapitalShipManagement) X(UserActionIconClosePlanetCapitalShipManagement)                 \
    X(UserActionIconOpenPlanetFrigateManagement0) X(UserActionIconOpenPlanetFrigateManagement1)                        \
    X(UserActionIconClosePlanetFrigateManagement0) X(UserActionIconClosePlanetFrigateManagement1)                      \
    X(UserActionIconOpenSquadManagement) X(UserActionIconCloseSquadManagement)                                         \
    X(UserActionIconOpenShipAbilityManagement) X(UserActionIconCloseShipAbilityManagement)                             \
    X(UserActionIconOpenShipTacticsManagement) X(UserActionIconCloseShipTacticsManagement)                             \
    X(UserActionIconPurchaseCapitalShipLevel) X(UserActionIconOpenPlanetUpgradeManagement)                             \
    X(UserActionIconClosePlanetUpgradeManagement) X(UserActionIconOpenStarBaseUpgradeManagement)                       \
    X(UserActionIconCloseStarBaseUpgradeManagement) X(UserActionIconUpgradePlanetPopulation)                           \
    X(UserActionIconUpdatePlanetInfrastructure) X(UserActionIconUpgradePlanetArtifactLevel)                            \
    X(UserActionIconUpgradePlanetHome) X(UserActionIconUpgradePlanetCivilianModules)                                   \
    X(UserActionIconUpgradePlanetTacticalModules) X(UserActionIconBuildResourceAsteroidExtractor)                      \
    X(UserActionIconPing) X(UserActionIconPingAllyAttack) X(UserActionIconPingAllyDefend)                              \
    X(UserActionIconPingAllyStop) X(UserActionIconToggleZoomToCursor) X(UserActionIconToggleScuttle)                   \
    X(UserActionIconOpenRenameWindow) X(UserActionIconChangeAutoAttackRange) X(UserActionIconChangeCohesionRange)      \
    X(UserActionIconOpenEscapeMenuScreen) X(UserActionIconOpenNPCScreen) X(UserActionIconOpenResearchScreen)           \
    X(UserActionIconOpenPlayerScreen) X(UserActionIconToggleEmpireWindowStacked)                                       \
    X(UserActionIconToggleIsAutoPlaceModuleActive) X(UserActionIconIncreaseGameSpeed)                                  \
    X(UserActionIconDecreaseGameSpeed)
// The list is handed over by its bare name, because the enum macro supplies X itself. An entry's
// spelling serves as both the enumerator and the text used in skin files, so renaming one also
// changes the name under which its brush is stored. The list has no entry for "no brush": index 0
// gives "Bandbox", while -1 and the index just past UserActionIconDecreaseGameSpeed give null. The
// list macro stays defined after this line and, as macros ignore namespaces, is seen by whatever
// includes this header.
TARV_NAMED_ENUM(UIBrushType, TARV_UI_BRUSH_TYPE_NAMES)

// The name of a brush index; null for any index outside the table.
const char16_t* GetUIBrushName(int32_t index);

} // namespace Tarv
