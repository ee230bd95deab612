/*
 * Holds the whole menu by value in one object, so pages and entries live and die together. The
 * entries are public members: the overlay and the action step can read a switch by its name, while
 * the pages point to the same members. Construction follows the order of declaration, first the
 * context, then the pages, then the entries, and only then does the constructor's body link and
 * bind them. Declaring an entry is therefore not enough: it must be added to a page in FillPages
 * and, if a lower layer is to read it, bound in BindSwitches.
 */
#pragma once
// The game's paged debug menu: one object holding the whole tree, a root
// page and 25 further pages with their entries. Most entries are switches
// that the systems read in place: a switch a lower layer reads is bound to
// that layer's own record (the build, ability, override and AI switches,
// the window toolkit's, the galaxy's sensor and hyperspace switches, the
// lags of the game client, the game server and the game), so turning it
// here changes what the system does at its next step. The HUD's four
// switches keep their own values: no HUD reads them yet. The other
// switches are read by
// the debug overlay (DebugOverlay.h) or only show their value. The other
// entries act when activated (DebugMenuActions.h) or build their entries
// when opened (DebugMenuDynamicPages.h); the dumps are DebugDumps.h's.
//
// Nothing shows the menu by itself: whoever binds a key sets `shown`, and
// typed characters go to OnCharacter (DebugMenuPage.h).

#include "ui/debug/DebugDumps.h"
#include "ui/debug/DebugMenuActions.h"
#include "ui/debug/DebugMenuDynamicPages.h"
#include "ui/debug/DebugMenuPage.h"
#include "ui/debug/DebugMenuPlanetPages.h"
#include "ui/debug/DebugMenuSoundPages.h"
#include "ui/debug/DebugMenuSpawnPages.h"

namespace Tarv {

// Quick play's entry keeps a reference to the menu and the menu holds that entry as a member, so
// one of the two must be named before it is defined. For the same reason Activate cannot be
// written in the class: it needs the complete menu.
class GameDebugMenu;

// Turns the four building switches on, then gives the local player all
// research and a million of each resource.
class SetupQuickPlayDebugMenuItem final : public DebugMenuItem2 {
public:
    // May do no more than keep the reference. The menu is still under construction at this point,
    // and the switches and gifts that quick play uses are declared after this entry, so they do
    // not exist yet.
    SetupQuickPlayDebugMenuItem(GameDebugMenu& menu, const char16_t* label) : DebugMenuItem2(label), menu(menu) {}
    // The direction is handed on to the research, resource and credit gifts; the four switches are
    // turned on whichever way the entry is activated.
    void Activate(bool forward) override;

    // The menu that contains this entry, so the reference cannot outlive what it refers to as long
    // as the entry stays a member.
    GameDebugMenu& menu;
};

// The sensors' switch, which every player's knowledge follows.
class ForceAllEntitiesDetectedDebugMenuItem final : public BoolDebugMenuItem {
public:
    using BoolDebugMenuItem::BoolDebugMenuItem;
};

// Must stay at the address where it was built. The page lists hold pointers to its members and the
// quick play entry holds a reference to it, so a copy would still lead to the pages and entries of
// the first menu.
class GameDebugMenu final : public DebugMenu2 {
public:
    // Binds the switches to the records of the systems given; the context's
    // parts may be null.
    explicit GameDebugMenu(const DebugMenuContext& context = {});
    ~GameDebugMenu() override;

    // Every page of the tree, root first, in construction order.
    std::vector<DebugMenuPage*> Pages();
    // The page of that label; null for none.
    DebugMenuPage* FindPage(std::u16string_view label);

    // The menu's own copy, so the caller's context may be a temporary, as the default argument is.
    // It has to stay above the pages and entries: members are built in order of declaration, and
    // the initialisers below read it. Being const, it cannot be pointed at another galaxy or game
    // later; that takes a new menu.
    const DebugMenuContext context;

    // --- Pages ---
    DebugMenuPage root{*this, u"Root", false};
    // This page and those after it are given the menu while it is still being built. Their
    // constructors can keep the reference, but must not reach for the menu's entries, which come
    // further down.
    DebugMenuPage changeGalaxy{*this, u"Change Galaxy"};
    DebugMenuPage overlays{*this, u"Overlays"};
    DebugMenuPage entityInfo{*this, u"Entity Info"};
    DebugMenuPage playerInfo{*this, u"Player Info"};
    DebugMenuPage rendering{*this, u"Rendering"};
    DebugMenuPage windows{*this, u"Windows"};
    DebugMenuPage camera{*this, u"Camera"};
    DebugMenuPage userInput{*this, u"User Input"};
    DebugMenuPage sound{*this, u"Sound"};
    DebugMenuPage dump{*this, u"Dump"};
    ChangeSettingDebugMenuPage settings{*this, u"Settings"};
    DebugMenuPage network{*this, u"Network"};
    // From here on the pages are not listed on the root. This one and the next four, up to Spawn
    // Entity, stand under Change Galaxy.
    DebugMenuPage overrides{*this, u"Overrides"};
    DebugMenuPage changeEntity{*this, u"Change Entity"};
    DebugMenuPage changePlayer{*this, u"Change Player"};
    DebugMenuPage changeAI{*this, u"Change AI"};
    SpawnEntityRootPage spawnEntity{*this, context, u"Spawn Entity"};
    // Three levels below the root, as deep as the tree goes: Change Galaxy, Change Entity, then
    // this page or the dust cloud page beside it.
    SelectPlanetAsteroidsPage changeAsteroids{*this, context, u"Change Asteroids"};
    SelectPlanetDustCloudsPage changeDustClouds{*this, context, u"Change DustClouds"};
    // Listed on the Rendering page, although its name matches those of the Change Galaxy group.
    ChangeSkyboxDebugMenuPage changeSkybox{*this, u"Change Skybox"};
    // One class serves all five sound-playing pages. Apart from the label, the last argument, 0 to
    // 4, is all that tells them apart, so label and number must be changed together.
    PlaySoundDebugMenuPage playEffectSound{*this, context, u"Play Effect Sound", 0};
    PlaySoundDebugMenuPage playWeaponSound{*this, context, u"Play Weapon Sound", 1};
    PlaySoundDebugMenuPage playDialogueSound{*this, context, u"Play Dialogue Sound", 2};
    PlaySoundDebugMenuPage playUISound{*this, context, u"Play UI Sound", 3};
    PlaySoundDebugMenuPage playMusic{*this, context, u"Play music", 4};

    // --- Change Galaxy ---
    SetupQuickPlayDebugMenuItem setupQuickPlay{*this, u"Setup Quick Play"};
    SingleStepDebugMenuItem singleStep{context, u"Single Step"};
    AutoSingleStepDebugMenuItem autoSingleStep{context};
    // Not bound to any record in BindSwitches, so its value is held by this entry alone.
    BoolDebugMenuItem takeScreenShotOnSingleStep{u"Take ScreenShot On SingleStep"};
    // Six entries share this class, and the option picks the speed each one changes. Nothing
    // checks the label against the option, so a wrong pair would compile and change a different
    // speed from the one shown: "Change Income Rate Speed", for example, has to go with
    // Option::Income.
    ChangeGameSpeedDebugMenuItem changeBuildSpeed{context, u"Change Build Speed",
                                                  ChangeGameSpeedDebugMenuItem::Option::Build};
    ChangeGameSpeedDebugMenuItem changeCultureSpeed{context, u"Change Culture Speed",
                                                    ChangeGameSpeedDebugMenuItem::Option::Culture};
    ChangeGameSpeedDebugMenuItem changeIncomeSpeed{context, u"Change Income Rate Speed",
                                                   ChangeGameSpeedDebugMenuItem::Option::Income};
    ChangeGameSpeedDebugMenuItem changeResearchSpeed{context, u"Change Research Speed",
                                                     ChangeGameSpeedDebugMenuItem::Option::Research};
    ChangeGameSpeedDebugMenuItem changeShipPhysicsSpeed{context, u"Change Ship Physics Speed",
                                                        ChangeGameSpeedDebugMenuItem::Option::ShipPhysics};
    // The supply scalar is handled as a sixth option of the speed class, although its label does
    // not call it a speed.
    ChangeGameSpeedDebugMenuItem changeFleetSupplyScalar{context, u"Change Fleet Supply Scalar",
                                                         ChangeGameSpeedDebugMenuItem::Option::FleetSupply};

    // --- Change Entity ---
    DamageEntityDebugMenuItem damageEntity{context, u"Damage"};
    // The entity actions are built with the context and no entity. What they act on is thus not
    // fixed when the menu is made.
    KillEntityDebugMenuItem killEntity{context, u"Kill"};
    KillAllPiratesDebugMenuItem killAllPirates{context, u"Kill All Pirates"};
    SpawnPirateRaidDebugMenuItem spawnPirateRaid{context, u"Spawn Pirate Raid"};
    ColonizePlanetDebugMenuItem colonizePlanet{context, u"Colonize Planet"};
    GiveEntityExperienceDebugMenuItem giveExperience{context, u"Give Experience"};
    GiveEntityMaxPlanetUpgradesDebugMenuItem giveAllPlanetUpgrades{context, u"Give All Planet Upgrades"};
    RemoveAllBuffsDebugMenuItem removeAllBuffs{context, u"Remove all buffs"};
    DoPhysicsTestBedDebugMenuItem physicsTestBed{context, u"Physics Drifting testbed"};
    RotateEntityDebugMenuItem rotateEntity{context, u"rotateEntity"};

    // --- Change Player ---
    ChangeActivePlayerDebugMenuItem changeActivePlayer{context, u"Change Active Player"};
    ChangeActivePlayerIsAIDebugMenuItem changeActivePlayerIsAI{context, u"Change Active Player IsAI"};
    ChangePlayerRaceDebugMenuItem changeRace{context, u"Change Race"};
    // Color, theme and picture are one class with a different Look. As with the speeds, the label
    // is only text and the enumerator decides what is changed.
    ChangePlayerLookDebugMenuItem changeColor{context, u"Change Color", ChangePlayerLookDebugMenuItem::Look::Color};
    ChangePlayerLookDebugMenuItem changeTheme{context, u"Change Theme", ChangePlayerLookDebugMenuItem::Look::Theme};
    ChangePlayerLookDebugMenuItem changePicture{context, u"Change Picture",
                                                ChangePlayerLookDebugMenuItem::Look::Picture};
    // Used in two ways: as an entry of its own, and by quick play, which calls its ApplyToPlayer
    // with a player already looked up. Quick play does so 1000 times in one run, so any cost added
    // to a single gift is multiplied by that.
    GivePlayerResourcesDebugMenuItem giveResources{context, u"Give Resources"};
    GivePlayerCreditsDebugMenuItem giveCredits{context, u"Give Credits"};
    // Quick play applies this once, before the repeated resource and credit gifts.
    GivePlayerMaxResearchLevelsDebugMenuItem giveAllResearch{context, u"Give All Research"};

    // --- Overrides ---
    ForceAllEntitiesDetectedDebugMenuItem allEntitiesDetected{u"All Entities Detected"};
    BoolDebugMenuItem damageDisabled{u"Damage Disabled"};
    // Bound to a field of the galaxy itself, so it has a record only when the context had a galaxy
    // at construction. The damage, weapon and population switches of this group are bound in every
    // case.
    BoolDebugMenuItem hyperspaceDisabled{u"Hyperspace Disabled"};
    // One of the four switches quick play turns on, with the cooldown, slot and antimatter
    // switches below. They are set through these entries, so the menu shows them as on afterwards.
    BoolDebugMenuItem instantBuildTimes{u"Instant Build Times"};
    BoolDebugMenuItem instantAbilityCooldowns{u"Instant Ability Cooldowns"};
    BoolDebugMenuItem noSlotRestrictions{u"No Slot Restrictions"};
    BoolDebugMenuItem infiniteAntiMatter{u"Infinite AntiMatter"};
    BoolDebugMenuItem maxPlanetPopulation{u"Max Planet Population"};
    BoolDebugMenuItem weaponsDisabled{u"Weapons Disabled"};

    // --- Change AI ---
    BoolDebugMenuItem aiDisabled{u"AI Disabled"};
    // Shares the ability record with the cooldown and antimatter switches of the Overrides page;
    // the other three switches of this page are in the AI record.
    BoolDebugMenuItem autoCastDisabled{u"Auto Cast Disabled"};
    BoolDebugMenuItem autoAttackDisabled{u"Auto Attack Disabled"};
    BoolDebugMenuItem aiAlwaysAcceptAlliances{u"AI Always Accept Alliances"};
    AIGiveHappinessDebugMenuItem aiGiveHappiness{context, u"Give Happiness"};
    AIGiveQuestDebugMenuItem aiGiveQuest{context, u"Give Quest"};
    AIForceSendHostileFleetArrivedTauntDebugMenuItem aiSendTaunt{context, u"Send Taunt"};

    // --- Overlays ---
    BoolDebugMenuItem showFPS{u"Show FPS"};
    // None of the switches in this group is bound in BindSwitches. Their values live in the
    // entries, so code that wants one has to be given the menu, as DrawDebugOverlay is.
    BoolDebugMenuItem showProfiler{u"Show Profiler"};
    BoolDebugMenuItem showMemory{u"Show Memory"};
    BoolDebugMenuItem showEntityTypeCounts{u"Show EntityType Counts"};
    BoolDebugMenuItem showTimes{u"Show Times"};
    BoolDebugMenuItem showNetworkState{u"Show Network State"};
    BoolDebugMenuItem showCommands{u"Show Commands"};
    BoolDebugMenuItem showClientUpdateStatus{u"Show Client Update Status"};
    BoolDebugMenuItem showEffectStats{u"Show Effect Stats"};
    BoolDebugMenuItem showParticleStats{u"Show Particle Stats"};
    BoolDebugMenuItem showBloomCompositionSteps{u"Show Bloom Composition Steps"};
    BoolDebugMenuItem showShaders{u"Show Shaders"};
    BoolDebugMenuItem showDirect3DSetup{u"Show Direct3D Setup"};
    BoolDebugMenuItem showTextures{u"Show Textures"};
    // This entry and showMusic are also listed on the Sound page. They are declared once on
    // purpose: a second member with the same label would have a value of its own, and the two
    // pages could disagree.
    BoolDebugMenuItem showSounds{u"Show Sounds"};
    BoolDebugMenuItem showMusic{u"Show Music"};
    BoolDebugMenuItem showEntityCreateCounts{u"Show Entity Create Counts"};
    // An action among switches: it has no on or off value and so nothing to bind.
    ResetEntityCreateCountsDebugMenuItem resetEntityCreateCounts{u"Reset Entity Create Counts"};
    BoolDebugMenuItem showMarketStatus{u"Show Market status"};

    // --- Windows ---
    BoolDebugMenuItem showWindowAreas{u"Show Window Areas"};
    // This switch, the overlay switch and the tab order switch are not bound to the window
    // toolkit's record; the area switch and the two brush switches are. The toolkit therefore does
    // not see a change made to these three through that record.
    BoolDebugMenuItem showWindowStatus{u"Show Window Status"};
    BoolDebugMenuItem showWindowOverlay{u"Show Window Overlay"};
    BoolDebugMenuItem showWindowTabOrder{u"Show Window Tab Order"};
    BoolDebugMenuItem showBrushesUnderCursor{u"Show Brushes Under Cursor"};
    BoolDebugMenuItem showBrushesRendered{u"Show Brushes Rendered"};
    BoolDebugMenuItem showFrontEndStatus{u"Show FrontEnd Status"};
    ForceEscapeMenuNetworkStatusActionDebugMenuItem forceEscapeMenuNetworkStatusAction{
        u"Force Escape Menu Network Status Action"};
    ShowLoadScreenDebugMenuItem forceShowLoadScreen{context, u"Force Show Load Screen"};

    // --- Dump ---
    DumpMemoryDebugMenuItem dumpMemory{u"Dump Memory"};
    DumpWatchedFilesDebugMenuItem dumpWatchedFiles{u"Dump Watched Files"};
    // The three rendering dumps are one class and differ in label and file name, so each needs a
    // file name of its own. A dump is left open when it is started and closed by the next
    // DrawDebugOverlay pass, so the file is complete only once that pass has run.
    DumpRenderingDebugMenuItem dumpIconRendering{u"Dump Icon Rendering", u"Dump-IconRendering.txt"};
    DumpRenderingDebugMenuItem dumpIconOverlayRendering{u"Dump IconOverlay Rendering",
                                                        u"Dump-IconOverlayRendering.txt"};
    DumpRenderingDebugMenuItem dumpWindowRendering{u"Dump Window Rendering", u"Dump-WindowRendering.txt"};
    DumpTexturesDebugMenuItem dumpTextures{u"Dump Textures"};
    DumpMeshesDebugMenuItem dumpMeshes{u"Dump Meshes"};
    // Unlike the other entries of the Dump page this is a switch, so it holds a value instead of
    // acting once.
    BoolDebugMenuItem dumpMultiPlayerUpdates{u"Dump MultiPlayer Updates"};

    // --- User Input ---
    BoolDebugMenuItem showCursorHotSpot{u"Show Cursor HotSpot"};
    BoolDebugMenuItem showMeshPicking{u"Show Mesh Picking"};
    BoolDebugMenuItem showXInputStatus{u"Show XInput Status"};
    BoolDebugMenuItem outputConsoleSelection{u"Output Console Selection"};
    BoolDebugMenuItem alternateZInterface{u"Alternate Z Interface"};

    // --- Camera ---
    BoolDebugMenuItem minDistanceDisabled{u"MinDistance Disabled"};
    BoolDebugMenuItem showState{u"Show State"};
    BoolDebugMenuItem showStoredPosition{u"Show Stored Position"};
    BoolDebugMenuItem showZoomPosition{u"Show Zoom Position"};
    // Three camera entries of one class; the Action enumerator, not the label, decides what is
    // done.
    CameraDebugMenuItem storePosition{context, u"Store Position", CameraDebugMenuItem::Action::StorePosition};
    CameraDebugMenuItem resetAngles{context, u"Reset Angles", CameraDebugMenuItem::Action::ResetAngles};
    CameraDebugMenuItem shakeCamera{context, u"Shake Camera", CameraDebugMenuItem::Action::Shake};

    // --- Entity Info ---
    BoolDebugMenuItem showEntityInternals{u"Show Entity Internals"};
    // The Entity Info switches are independent of each other, so several can be on at once, and
    // none is bound in BindSwitches.
    BoolDebugMenuItem showSpatialSphere{u"Show Spatial Sphere"};
    BoolDebugMenuItem showBoundingBox{u"Show Bounding Box"};
    BoolDebugMenuItem showEntityShield{u"Show Entity Shield"};
    BoolDebugMenuItem showFarOrbitSphere{u"Show Far Orbit Sphere"};
    BoolDebugMenuItem showMovementState{u"Show Movement State"};
    BoolDebugMenuItem showMovementPath{u"Show Movement Path"};
    BoolDebugMenuItem showFormationConnections{u"Show Formation Connections"};
    BoolDebugMenuItem showFleetConnections{u"Show Fleet Connections"};
    BoolDebugMenuItem showPhysicsVelocity{u"Show Physics - Velocity"};
    BoolDebugMenuItem showPhysicsDestination{u"Show Physics - Destination"};
    BoolDebugMenuItem showPhysicsOther{u"Show Physics - Other"};
    BoolDebugMenuItem showOrders{u"Show Orders"};
    BoolDebugMenuItem showTargetLines{u"Show Target Lines"};
    BoolDebugMenuItem showPreAutoAttackPositions{u"Show Pre Auto Attack Positions"};
    BoolDebugMenuItem showHangarPoints{u"Show Hangar Points"};
    BoolDebugMenuItem showWeaponState{u"Show Weapon State"};
    BoolDebugMenuItem showWeaponRanges{u"Show Weapon Ranges"};
    BoolDebugMenuItem showAsteroids{u"Show Asteroids"};
    BoolDebugMenuItem showDustClouds{u"Show Dust Clouds"};
    BoolDebugMenuItem showCollisionBubbles{u"Show Collision Bubbles"};
    BoolDebugMenuItem showPointOfApproach{u"Show Point of Approach"};
    BoolDebugMenuItem showDistances{u"Show Distances"};
    BoolDebugMenuItem showEntryVehiclePositions{u"Show Entry Vehicle Positions"};
    // The ids stand on icons placed by the main view in the same frame, so an entity that got no
    // icon shows no id.
    BoolDebugMenuItem showEntityIDs{u"Show Entity IDs"};
    BoolDebugMenuItem showMeshPoints{u"Show Mesh Points"};
    BoolDebugMenuItem showShipBuilderInfo{u"Show IShipBuilder Info"};
    // The labels of this entry and the next two are much longer than the member names. Search for
    // the label when tracing one of them back from the screen.
    BoolDebugMenuItem showColonizeablePlanets{u"showClosestAdjacentPlanetsInEmpireThatAreColonizeable"};
    BoolDebugMenuItem showAttackablePlanets{u"showClosestAdjacentPlanetsInEmpireThatAreAttackable"};
    BoolDebugMenuItem showThreatenedPlanets{u"showAllThreatenedFrontierPlanetsInEmpire"};

    // --- Player Info ---
    BoolDebugMenuItem showMissionQueue{u"Show Mission Queue"};
    BoolDebugMenuItem showFleetComparison{u"Show Fleet Comparison"};
    BoolDebugMenuItem showCombatState{u"Show Combat State"};
    BoolDebugMenuItem showEconomy{u"Show Economy"};
    BoolDebugMenuItem showSpending{u"Show Spending"};
    BoolDebugMenuItem showBuildLists{u"Show Build Lists"};
    BoolDebugMenuItem showResearch{u"Show Research"};
    BoolDebugMenuItem showDiplomacyAI{u"Show Diplomacy AI"};
    BoolDebugMenuItem showPirates{u"Show Pirates"};

    // --- Rendering ---
    BoolDebugMenuItem showGreenScreen{u"Show GreenScreen"};
    // A separate field of the sensor system from allEntitiesDetected, so either can be on without
    // the other. Both need a galaxy at construction to be bound.
    BoolDebugMenuItem allEntitiesVisible{u"All Entities Visible"};
    BoolDebugMenuItem forceMeshVisibleStar{u"Force Mesh Visible - Star"};
    BoolDebugMenuItem forceMeshVisiblePlanet{u"Force Mesh Visible - Planet"};
    BoolDebugMenuItem forceMeshVisibleOther{u"Force Mesh Visible - Other"};
    BoolDebugMenuItem showBottomBar{u"Show Bottom Bar"};
    BoolDebugMenuItem showTopBar{u"Show Top Bar"};
    BoolDebugMenuItem showChatWindow{u"Show Chat Window"};
    BoolDebugMenuItem showPlaybackWindow{u"Show Playback Window"};
    BoolDebugMenuItem showLinearPathEffects{u"Show Linear Path Effects"};
    BoolDebugMenuItem showElevatorConnections{u"Show Elevator Connections"};

    // --- Sound ---
    BoolDebugMenuItem showValidMusicTracks{u"Show valid music tracks"};
    BoolDebugMenuItem skipToNextTrack{u"Skip to next track"};
    BoolDebugMenuItem playActivePlayerAnnouncement{u"Play activeplayer announcement"};
    BoolDebugMenuItem stopAllSounds{u"Stop all sounds"};
    PlaySoundStressTestDebugMenuItem playStressTest{context, u"Play Stress Test"};

    // --- Network ---
    LagTimeDebugMenuItem fakeLagToServer{u"Fake Lag to Server", 100};
    // Held by the server side of the network system, while the entry above is held by the client
    // side. They are two separate values, so delaying both directions takes both entries.
    LagTimeDebugMenuItem fakeLagToClients{u"Fake Lag to Clients", 100};
    // Built with 1 where the two network lags are built with 100. Its value goes to the game
    // object and needs no network system.
    LagTimeDebugMenuItem fakeLagOfCPU{u"Fake Lag of CPU", 1};
    // Both migration switches live in one record of the network system and stay unbound when the
    // context has no network.
    BoolDebugMenuItem migrationBlockNewClients{u"Server Migration - Block New Clients"};
    BoolDebugMenuItem migrationUseOldServer{u"Server Migration - Use Old Server"};
    // Bound to the ability switches, although it is listed on the Network page; it therefore works
    // without a network system.
    BoolDebugMenuItem forceShowSimulationValues{u"Force show simulation values"};

    // The engine menu's "IgnoreWinLostConditions" as the action step last
    // saw it.
    bool ignoreWinLostConditionsSeen = false;

private:
    // Appends to the lists without clearing them, so it must run exactly once for each menu. A
    // second call would show every entry twice.
    void FillPages();
    // Looks at the context only at the moment of the call. The bound records belong to the
    // systems, which must stay alive for as long as the entries are used.
    void BindSwitches();
};

} // namespace Tarv
