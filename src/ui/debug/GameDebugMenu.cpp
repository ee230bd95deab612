/*
 * Builds the debug menu's tree once and ties its entries to the state they control. The
 * constructor puts the addresses of the menu's own members into the page lists, binds switches to
 * the records the systems read, and then activates the root page. After that a bound entry works
 * on the system's own record, with no step that copies values across each frame. Quick play is the
 * one entry whose action is written here, and it works by driving other entries of the same menu.
 */
#include "ui/debug/GameDebugMenu.h"

#include "facets/DebugAISwitches.h"
#include "facets/DebugAbilitySwitches.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/DebugOverrideSwitches.h"
#include "galaxy/Galaxy.h"
#include "galaxy/systems/SensorSystem.h"
#include "game/core/Game.h"
#include "net/system/NetworkSystem.h"
#include "player/PlayerFacet.h"
#include "ui/WindowDebugSwitches.h"

#include <initializer_list>

namespace Tarv {

namespace {

// Quick play gives a million of each resource in thousands.
constexpr int32_t kQuickPlayGifts = 1000;

// Appends in the order given, which becomes the order of the page's entries. Pages are passed as
// items too, which is how one page comes to be nested in another.
void Fill(DebugMenuPage& page, std::initializer_list<DebugMenuItem2*> items)
{
    for (DebugMenuItem2* item : items)
        page.items.PushBack(item);
}

} // namespace

// Goes through the menu's own entries instead of touching the records or the player itself. It is
// not a toggle: a second run leaves the switches on and gives everything once more.
void SetupQuickPlayDebugMenuItem::Activate(bool forward)
{
    // The value is set outright, so a switch that is already on stays on.
    for (BoolDebugMenuItem* item :
         {&menu.instantBuildTimes, &menu.noSlotRestrictions, &menu.infiniteAntiMatter, &menu.instantAbilityCooldowns})
        item->SetValue(true);
    // The switches need no player, so they are already on when this returns early; only the gifts
    // are skipped.
    PlayerFacet* player = menu.context.LocalPlayer();
    if (!player)
        return;
    // The player found above is passed to each gift, so all of them go to the same one.
    menu.giveAllResearch.ApplyToPlayer(forward, *player);
    // One call gives a thousand, so 1000 rounds come to 1000 x 1000 = 1,000,000 of each resource
    // and of credits.
    for (int32_t i = 0; i < kQuickPlayGifts; ++i) {
        menu.giveResources.ApplyToPlayer(forward, *player);
        menu.giveCredits.ApplyToPlayer(forward, *player);
    }
}

// Every page and entry already exists when the body runs, because they are members with
// initialisers in the class. The body only joins them together.
GameDebugMenu::GameDebugMenu(const DebugMenuContext& context) : context(context)
{
    FillPages();
    BindSwitches();
    // Comes last, so that the root is activated with its list filled and its switches bound.
    root.Activate(true);
}

// Members are destroyed in reverse order of declaration, so the entries go before the pages that
// list them. A page's destructor must therefore not follow its item pointers.
GameDebugMenu::~GameDebugMenu() = default;

// Fills the plain pages only. The settings, spawn, asteroid, dust cloud, skybox and five
// sound-playing pages are put into a parent here but get no entries of their own, as their classes
// see to that.
void GameDebugMenu::FillPages()
{
    // Twelve of the 25 further pages hang directly on the root; the other thirteen are reached
    // through them.
    Fill(root, {&changeGalaxy, &overlays, &entityInfo, &playerInfo, &rendering, &windows, &camera, &userInput, &sound,
                &dump, &settings, &network});
    Fill(changeGalaxy, {&setupQuickPlay, &overrides, &changeEntity, &changePlayer, &changeAI, &spawnEntity, &singleStep,
                        &autoSingleStep, &takeScreenShotOnSingleStep, &changeBuildSpeed, &changeCultureSpeed,
                        &changeIncomeSpeed, &changeResearchSpeed, &changeShipPhysicsSpeed, &changeFleetSupplyScalar});
    Fill(changeEntity, {&damageEntity, &killEntity, &killAllPirates, &spawnPirateRaid, &colonizePlanet, &giveExperience,
                        &giveAllPlanetUpgrades, &removeAllBuffs, &physicsTestBed, &changeAsteroids, &changeDustClouds,
                        &rotateEntity});
    Fill(changePlayer, {&changeActivePlayer, &changeActivePlayerIsAI, &changeRace, &changeColor, &changeTheme,
                        &changePicture, &giveResources, &giveCredits, &giveAllResearch});
    Fill(overrides, {&allEntitiesDetected, &damageDisabled, &hyperspaceDisabled, &instantBuildTimes,
                     &instantAbilityCooldowns, &noSlotRestrictions, &infiniteAntiMatter, &maxPlanetPopulation,
                     &weaponsDisabled});
    Fill(changeAI, {&aiDisabled, &autoCastDisabled, &autoAttackDisabled, &aiAlwaysAcceptAlliances, &aiGiveHappiness,
                    &aiGiveQuest, &aiSendTaunt});
    // showSounds and showMusic are listed here and again on the Sound page. Both lists point to
    // the same two objects, so a switch turned on in one page is on in the other.
    Fill(overlays, {&showFPS, &showProfiler, &showMemory, &showEntityTypeCounts, &showTimes, &showNetworkState,
                    &showCommands, &showClientUpdateStatus, &showEffectStats, &showParticleStats,
                    &showBloomCompositionSteps, &showShaders, &showDirect3DSetup, &showTextures, &showSounds,
                    &showMusic, &showEntityCreateCounts, &resetEntityCreateCounts, &showMarketStatus});
    Fill(windows, {&showWindowAreas, &showWindowStatus, &showWindowOverlay, &showWindowTabOrder,
                   &showBrushesUnderCursor, &showBrushesRendered, &showFrontEndStatus,
                   &forceEscapeMenuNetworkStatusAction, &forceShowLoadScreen});
    Fill(dump, {&dumpMemory, &dumpWatchedFiles, &dumpIconRendering, &dumpIconOverlayRendering, &dumpWindowRendering,
                &dumpTextures, &dumpMeshes, &dumpMultiPlayerUpdates});
    Fill(userInput,
         {&showCursorHotSpot, &showMeshPicking, &showXInputStatus, &outputConsoleSelection, &alternateZInterface});
    Fill(camera, {&minDistanceDisabled, &showState, &showStoredPosition, &showZoomPosition, &storePosition,
                  &resetAngles, &shakeCamera});
    Fill(entityInfo,
         {&showEntityInternals,     &showSpatialSphere,     &showBoundingBox,           &showEntityShield,
          &showFarOrbitSphere,      &showMovementState,     &showMovementPath,          &showFormationConnections,
          &showFleetConnections,    &showPhysicsVelocity,   &showPhysicsDestination,    &showPhysicsOther,
          &showOrders,              &showTargetLines,       &showPreAutoAttackPositions, &showHangarPoints,
          &showWeaponState,         &showWeaponRanges,      &showAsteroids,             &showDustClouds,
          &showCollisionBubbles,    &showPointOfApproach,   &showDistances,             &showEntryVehiclePositions,
          &showEntityIDs,           &showMeshPoints,        &showShipBuilderInfo,       &showColonizeablePlanets,
          &showAttackablePlanets,   &showThreatenedPlanets});
    Fill(playerInfo, {&showMissionQueue, &showFleetComparison, &showCombatState, &showEconomy, &showSpending,
                      &showBuildLists, &showResearch, &showDiplomacyAI, &showPirates});
    Fill(rendering, {&changeSkybox, &showGreenScreen, &allEntitiesVisible, &forceMeshVisibleStar,
                     &forceMeshVisiblePlanet, &forceMeshVisibleOther, &showBottomBar, &showTopBar, &showChatWindow,
                     &showPlaybackWindow, &showLinearPathEffects, &showElevatorConnections});
    // changeActivePlayer is likewise one object listed twice, here and under Change Player.
    Fill(sound, {&showSounds, &showMusic, &showValidMusicTracks, &playEffectSound, &playWeaponSound,
                 &playDialogueSound, &playUISound, &playMusic, &skipToNextTrack, &playActivePlayerAnnouncement,
                 &changeActivePlayer, &stopAllSounds, &playStressTest});
    Fill(network, {&fakeLagToServer, &fakeLagToClients, &fakeLagOfCPU, &migrationBlockNewClients,
                   &migrationUseOldServer, &forceShowSimulationValues});
}

// Which record a switch goes to follows from who reads it, not from the page it stands on:
// autoCastDisabled is on the AI page but belongs to the abilities. Records that come as references
// are bound without a check, the others only when the context has their owner. A switch left
// unbound keeps its own value.
void GameDebugMenu::BindSwitches()
{
    DebugBuildSwitches& build = GetDebugBuildSwitches();
    instantBuildTimes.Bind(build.instantBuildTimes);
    noSlotRestrictions.Bind(build.noSlotRestrictions);
    DebugAbilitySwitches& abilities = GetDebugAbilitySwitches();
    instantAbilityCooldowns.Bind(abilities.instantAbilityCooldowns);
    autoCastDisabled.Bind(abilities.autoCastDisabled);
    infiniteAntiMatter.Bind(abilities.infiniteAntiMatter);
    forceShowSimulationValues.Bind(abilities.forceShowSimulationValues);
    DebugOverrideSwitches& overrideSwitches = GetDebugOverrideSwitches();
    damageDisabled.Bind(overrideSwitches.damageDisabled);
    weaponsDisabled.Bind(overrideSwitches.weaponsDisabled);
    maxPlanetPopulation.Bind(overrideSwitches.maxPlanetPopulation);
    DebugAISwitches& ai = GetDebugAISwitches();
    aiDisabled.Bind(ai.aiDisabled);
    autoAttackDisabled.Bind(ai.autoAttackDisabled);
    aiAlwaysAcceptAlliances.Bind(ai.alwaysAcceptAlliances);
    WindowDebugSwitches& windowSwitches = GetWindowDebugSwitches();
    showWindowAreas.Bind(windowSwitches.showWindowAreas);
    showBrushesUnderCursor.Bind(windowSwitches.showBrushesUnderCursor);
    showBrushesRendered.Bind(windowSwitches.showBrushesRendered);
    // The galaxy is looked up this once. A menu built without one leaves these three switches
    // unbound for good, so build it after the galaxy if they are to take effect.
    if (Galaxy* galaxy = context.GetGalaxy()) {
        allEntitiesDetected.Bind(galaxy->Sensors().allEntitiesDetected);
        allEntitiesVisible.Bind(galaxy->Sensors().allEntitiesVisible);
        hyperspaceDisabled.Bind(galaxy->isHyperspaceDisabled);
    }
    // The CPU lag belongs to the game object, so it works without a network system although its
    // entry is on the Network page.
    if (context.game)
        fakeLagOfCPU.Bind(context.game->artificialLagMs);
    if (context.network) {
        fakeLagToServer.Bind(context.network->Client().fakeLagToServerMs);
        fakeLagToClients.Bind(context.network->Server().fakeLagToClientsMs);
        migrationBlockNewClients.Bind(context.network->migrationSwitches.blockNewClients);
        migrationUseOldServer.Bind(context.network->migrationSwitches.useOldServer);
    }
}

// Written by hand, not gathered from the tree. A page left out here can still be opened through
// its parent, but FindPage will not find it. The vector is new on each call, while the pointers in
// it lead to members of the menu.
std::vector<DebugMenuPage*> GameDebugMenu::Pages()
{
    return {&root,
            &changeGalaxy,
            &overlays,
            &entityInfo,
            &playerInfo,
            &rendering,
            &windows,
            &camera,
            &userInput,
            &sound,
            &dump,
            &settings,
            &network,
            &overrides,
            &changeEntity,
            &changePlayer,
            &changeAI,
            &spawnEntity,
            &changeAsteroids,
            &changeDustClouds,
            &changeSkybox,
            &playEffectSound,
            &playWeaponSound,
            &playDialogueSound,
            &playUISound,
            &playMusic};
}

DebugMenuPage* GameDebugMenu::FindPage(std::u16string_view label)
{
    // Only pages are searched, not plain entries, and the title must match exactly, capitals
    // included: "Play music" is a page, "Play Music" gives null.
    for (DebugMenuPage* page : Pages()) {
        if (page->GetDisplayTitle() == label)
            return page;
    }
    return nullptr;
}

} // namespace Tarv
