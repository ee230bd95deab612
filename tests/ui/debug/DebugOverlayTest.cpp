// The debug overlay's pages and the game menu's page drawn through the
// debug-text painter onto the recording render device: each text drawn in
// its line's colour is pinned as "<left>,<top> <colour> <text>".
#include "foundation/DebugTextRender.h"
#include "media/display/DebugTextPainter.h"
#include "media/display/DisplayManager.h"
#include "media/render/FontSystem.h"
#include "platform/RecordingDisplayPlatform.h"
#include "facets/DebugBuildSwitches.h"
#include "player/PlayerFacet.h"
#include "entity/model/EntityDef.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/production/IResearchSubject.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/MainViewIcons.h"
#include "input/Selection.h"
#include "input/camera/CameraSystem.h"
#include "input/mainview/MainViewClassification.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "input/camera/GalaxyCamera.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IName.h"
#include "support/GalaxyScenario.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "foundation/Core.h"
#include "game/core/Game.h"
#include "game/sync/SyncState.h"
#include "support/DebugTextCapture.h"
#include "support/FakeTicks.h"
#include "support/ScopedSwitch.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"
#include "ui/debug/DebugMenu.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/debug/GameDebugMenu.h"
#include "ui/debug/ProfilerCard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <cstdio>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// View 0 made active while it lives, as the camera system's start makes it.
class ActiveMainView {
public:
    ActiveMainView() : count_(GetCameraSystem().activeCount)
    {
        GetCameraSystem().activeCount = 1;
        GetCameraSystem().activeCameraIndices[0] = 0;
    }
    ~ActiveMainView() { GetCameraSystem().activeCount = count_; }
    ActiveMainView(const ActiveMainView&) = delete;
    ActiveMainView& operator=(const ActiveMainView&) = delete;

private:
    int32_t count_;
};

// The entity's icon shown in the rectangle in the main view's frame, as
// the classification places it.
void PlaceIcon(Entity& entity, const IntRect& rect)
{
    IMainViewIcon::ViewRecord& record = *entity.GetIMainViewIcon()->GetIconViewRecord(0);
    record.viewFrame = GetMainViewIconList(0)->frameStamp;
    record.shown = true;
    record.screenRect = rect;
}

// A game debug menu over the scenario's galaxy with the entities
// selected, in order.
class MenuOverSelection {
public:
    MenuOverSelection(TestKit::GalaxyScenario& scenario, std::initializer_list<Entity*> selected)
    {
        for (Entity* entity : selected)
            selection.Add(entity);
        context.galaxy = &scenario.World();
        context.selection = &selection;
        menu.emplace(context);
    }

    Selection selection;
    DebugMenuContext context;
    std::optional<GameDebugMenu> menu;
};

// The debug font is 10 high: lines of 13 pixels with the drop shadow, 8
// pixels a character, on a back buffer of 800 x 600.
class DebugOverlayFrames : public testing::Test {
protected:
    DebugOverlayFrames()
    {
        TestKit::AddFontFiles(bench.root);
        GetFontSystem().LoadFonts();
        display.current.backBufferWidth = 800;
        display.current.backBufferHeight = 600;
        previous_ = DebugTextRender::SetPainter(&painter);
        menu.shown = true;
    }
    ~DebugOverlayFrames() override
    {
        DebugTextRender::SetPainter(previous_);
        GetFontSystem().UnloadFonts();
    }

    // The texts drawn since the last call, shadows left out (drawn in
    // black before their text).
    std::vector<std::string> Summary()
    {
        std::vector<std::string> lines;
        for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
            if (draw.kind != Platform::DrawRecord::Kind::Text || (draw.colour & 0x00ffffffu) == 0)
                continue;
            char head[48];
            std::snprintf(head, sizeof head, "%d,%d %08x ", draw.rect.left, draw.rect.top, draw.colour);
            lines.push_back(head + TestKit::Narrow(draw.text));
        }
        return lines;
    }

    TestKit::RenderBench bench;
    Platform::RecordingDisplayPlatform platform;
    DisplayManager display{platform};
    DebugTextPainter painter{&display};
    GameDebugMenu menu;

private:
    DebugTextRender::Painter* previous_ = nullptr;
};

// Colours: light grey d4d4d4 for a switch off, green 008000 on, yellow
// for the title, white for the rest; lines 13 pixels apart from (5, 5),
// the empty ones drawing nothing.
TEST_F(DebugOverlayFrames, TheOverridesPageWithOneSwitchOn)
{
    TestKit::ScopedSwitch off(GetDebugBuildSwitches().instantBuildTimes);
    GetDebugBuildSwitches().instantBuildTimes = false;
    for (const char16_t key : std::u16string_view(u"abd"))
        menu.OnCharacter(key);
    menu.UpdateAndDraw();
    const std::vector<std::string> expected = {
        "5,5 ffffffff " + std::string(40, ' '),
        "5,18 ffffff00     Overrides",
        "5,44 ffd4d4d4 [a] All Entities Detected          false",
        "5,57 ffd4d4d4 [b] Damage Disabled                false",
        "5,70 ffd4d4d4 [c] Hyperspace Disabled            false",
        "5,83 ff008000 [d] Instant Build Times            true",
        "5,96 ffd4d4d4 [e] Instant Ability Cooldowns      false",
        "5,109 ffd4d4d4 [f] No Slot Restrictions           false",
        "5,122 ffd4d4d4 [g] Infinite AntiMatter            false",
        "5,135 ffd4d4d4 [h] Max Planet Population          false",
        "5,148 ffd4d4d4 [i] Weapons Disabled               false",
        "5,174 ffffffff [<] Change Galaxy",
    };
    EXPECT_EQ(Summary(), expected);
}

// Before a game: the three status lines (empty without a lobby client and
// a network) and the notice in red, from (5, 30).
TEST_F(DebugOverlayFrames, TheNetworkPageBeforeAGameStarts)
{
    menu.shown = false;
    menu.showNetworkState.SetValue(true);
    DrawDebugOverlay(menu);
    const std::vector<std::string> expected = {
        "5,30 ffffffff QORClient  - ",
        "5,56 ffffffff GameServer - ",
        "5,69 ffffffff GameClient - ",
        "5,108 ffff0000 Simulation not started...",
    };
    EXPECT_EQ(Summary(), expected);
}

// The times page of a game at tick 0, the clock 10 s after start-up:
// split at ':' into two columns from (5, 30), the line after "RealTime"
// empty.
TEST_F(DebugOverlayFrames, TheTimesPageOfAGame)
{
    TestKit::FakeTicks ticks;
    Game game;
    DebugMenuContext context;
    context.game = &game;
    GameDebugMenu gameMenu(context);
    gameMenu.showTimes.SetValue(true);
    DrawDebugOverlay(gameMenu);
    // The left column is as wide as "TotalTicksQueued": 16 x 8 pixels.
    const std::vector<std::string> expected = {
        "5,30 ffffffff RealTime        ", "133,30 ffffffff  10.000000",
        "5,56 ffffffff GameTime        ", "133,56 ffffffff  0.000000",
        "5,69 ffffffff GameTick        ", "133,69 ffffffff  0",
        "5,82 ffffffff TicksQueued     ", "133,82 ffffffff  0",
        "5,95 ffffffff TotalTicksQueued", "133,95 ffffffff  0",
    };
    EXPECT_EQ(Summary(), expected);
}

// A sync error between the first two slots at tick 200, in a game of no
// players (empty names): one red line centred on the middle of the
// 800 x 600 screen, "Sync Error detected between :0 and :1 at tick:200"
// being 49 characters, 392 pixels wide, from x 400 - 196.
TEST_F(DebugOverlayFrames, TheSyncErrorBanner)
{
    Game game;
    SyncErrorInfo& error = game.Sync().errorInfo;
    error.isDetected = true;
    error.playerIndexA = 0;
    error.playerIndexB = 1;
    error.tick = 200;
    DebugMenuContext context;
    context.game = &game;
    GameDebugMenu gameMenu(context);
    const int32_t height = GetCore().height;
    GetCore().height = 600;
    DrawDebugOverlay(gameMenu);
    GetCore().height = height;
    // The line's top: 300 less half its 13 pixels.
    const std::vector<std::string> expected = {"204,294 ffff0000 Sync Error detected between :0 and :1 at tick:200"};
    EXPECT_EQ(Summary(), expected);
}

// Nothing playing: the device's figures and the counts, from (5, 5).
TEST_F(DebugOverlayFrames, TheSoundsPageWithNothingPlaying)
{
    menu.shown = false;
    menu.showSounds.SetValue(true);
    DrawDebugOverlay(menu);
    const std::vector<std::string> expected = {
        "5,5 ffffffff CPUUsage: 0.000000",  "5,18 ffffffff ChannelsPlaying: 0",
        "5,31 ffffffff SoftwareChannels: 0", "5,44 ffffffff 2DHardWareChannels: 0",
        "5,57 ffffffff 3DHardWareChannels: 0", "5,70 ffffffff Channels: 0",
        "5,83 ffffffff Sounds: 0",          "5,109 ffffffff " + std::string(30, ' ') + " Channel Volume",
    };
    EXPECT_EQ(Summary(), expected);
}

// Two selected lancers, only the first placed as an icon this frame (in
// the rectangle 100,200 - 120,220) in the active main view: its id alone,
// white, at the icon's centre (110, 210).
TEST_F(DebugOverlayFrames, TheEntityIdsOfSelectedEntitiesWhoseIconsArePlaced)
{
    TestKit::GalaxyScenario scenario;
    Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
    Entity* placed = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f});
    Entity* hidden = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2000.0f});
    scenario.Flush();
    PlaceIcon(*placed, {100, 200, 120, 220});
    ActiveMainView view;
    MenuOverSelection over(scenario, {placed, hidden});
    GameDebugMenu& gameMenu = *over.menu;
    gameMenu.showEntityIDs.SetValue(true);
    DrawDebugOverlay(gameMenu);
    const std::vector<std::string> expected = {"110,210 ffffffff " + std::to_string(placed->id)};
    EXPECT_EQ(Summary(), expected);
}

// Player 1's planner spent 300 credits on a capital ship and 100 on
// research: of the 400, shares 0.75 and 0.25, every other type 0; one
// white line a type from (5, 5), 13 pixels apart, for the owner of the
// selected lancer.
TEST_F(DebugOverlayFrames, TheSpendingOfTheSelectedShipsOwner)
{
    TestKit::GalaxyScenario scenario;
    scenario.PlaceRivals(Price(1000.0f, 1000.0f, 1000.0f));
    Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    PlayerBuildAI& build = scenario.PlayerAt(1).ai.build;
    build.spending[static_cast<int32_t>(AISpendingType::CapitalShip)] = 300.0f;
    build.spending[static_cast<int32_t>(AISpendingType::Research)] = 100.0f;
    MenuOverSelection over(scenario, {lancer});
    GameDebugMenu& gameMenu = *over.menu;
    gameMenu.showSpending.SetValue(true);
    DrawDebugOverlay(gameMenu);
    const std::vector<std::string> expected = {
        "5,5 ffffffff PlanetModuleTactical 0 0.00", "5,18 ffffffff PlanetModuleLogistics 0 0.00",
        "5,31 ffffffff CapitalShip 300 0.75",       "5,44 ffffffff Frigate 0 0.00",
        "5,57 ffffffff Research 100 0.25",          "5,70 ffffffff PlanetUpgrade 0 0.00",
        "5,83 ffffffff StarBaseUpgrade 0 0.00",     "5,96 ffffffff Bounty 0 0.00",
        "5,109 ffffffff Metal 0 0.00",              "5,122 ffffffff Crystal 0 0.00",
    };
    EXPECT_EQ(Summary(), expected);
}

// Creation counts set by hand after the reset: the star's 5 first, then
// the two definitions created twice in the manifest's order; the third
// definition, created once then reset, is left out. "%-50s %d" from
// (20, 20).
TEST_F(DebugOverlayFrames, TheCreateCountsMostCreatedFirst)
{
    TestKit::GalaxyScenario scenario;
    scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
    scenario.Flush();
    menu.shown = false;
    EntitySystem& definitions = *GetEntitySystem();
    auto definition = [&](std::u16string_view name) {
        EntityDefName defName(name);
        return definitions.FindDefinition(defName);
    };
    EXPECT_EQ(definition(u"PlanetTerran")->createdCount, 1);
    menu.resetEntityCreateCounts.Activate(true);
    EXPECT_EQ(definition(u"PlanetTerran")->createdCount, 0);
    definition(u"StarYellow")->createdCount = 5;
    definition(u"PlanetTerran")->createdCount = 2;
    definition(u"FrigateLancer")->createdCount = 2;
    const bool planetFirst = definitions.FindDefIndex(u"PlanetTerran") < definitions.FindDefIndex(u"FrigateLancer");
    auto line = [](const std::string& name, int32_t count) {
        return name + std::string(50 - name.size(), ' ') + " " + std::to_string(count);
    };
    menu.showEntityCreateCounts.SetValue(true);
    DrawDebugOverlay(menu);
    const std::vector<std::string> expected = {
        "20,20 ffffffff " + line("StarYellow", 5),
        "20,33 ffffffff " + line(planetFirst ? "PlanetTerran" : "FrigateLancer", 2),
        "20,46 ffffffff " + line(planetFirst ? "FrigateLancer" : "PlanetTerran", 2),
    };
    EXPECT_EQ(Summary(), expected);
}

// The display's settings as its page shows them, split at ':' and measured
// from the right edge of the 800 pixels: the left column is as wide as
// "DepthStencil Format" (19 x 8 pixels), the widest right one
// " 800 x 600" (10 x 8), so the block starts at 800 - 232 = 568 and the
// right column at 568 + 152 = 720. Device type 1 reads "REF"; the vertex
// processing is always empty.
TEST_F(DebugOverlayFrames, TheDisplaySetupPage)
{
    Platform::DeviceSettings& settings = display.current;
    settings.adapterOrdinal = 1;
    settings.adapterFormat = 3;          // X8R8G8B8
    settings.backBufferFormat = 2;       // A8R8G8B8
    settings.autoDepthStencilFormat = 41; // D24S8
    settings.fullScreenRefreshRate = 60;
    settings.deviceType = 1;
    settings.multiSampleType = 4;
    menu.shown = false;
    menu.showDirect3DSetup.SetValue(true);
    DrawDebugOverlay(menu);
    const std::vector<std::string> expected = {
        "568,0 ffffffff Adapter Ordinal",     "720,0 ffffffff  1",
        "568,13 ffffffff Adapter Format",     "720,13 ffffffff  X8R8G8B8",
        "568,26 ffffffff BackBuffer Format",  "720,26 ffffffff  A8R8G8B8",
        "568,39 ffffffff DepthStencil Format", "720,39 ffffffff  D24S8",
        "568,52 ffffffff RefreshRate",        "720,52 ffffffff  60 Hz",
        "568,65 ffffffff Resolution",         "720,65 ffffffff  800 x 600",
        "568,78 ffffffff DevType",            "720,78 ffffffff  REF",
        "568,91 ffffffff VertexProcessing",   "720,91 ffffffff  ",
        "568,104 ffffffff MultiSampleType",   "720,104 ffffffff  4 Samples",
    };
    EXPECT_EQ(Summary(), expected);
}

class DebugOverlayPass : public testing::Test {
protected:
    TestKit::DebugTextCapture capture;
    GameDebugMenu menu;
};

TEST_F(DebugOverlayPass, TheProfilerCardFollowsItsSwitchEveryPass)
{
    menu.showProfiler.SetValue(true);
    DrawDebugOverlay(menu);
    EXPECT_TRUE(GetProfilerCard().IsVisible());
    menu.showProfiler.SetValue(false);
    DrawDebugOverlay(menu);
    EXPECT_FALSE(GetProfilerCard().IsVisible());
}

TEST_F(DebugOverlayPass, TheCommandsPageListsEveryCommandType)
{
    Game game;
    DebugMenuContext context;
    context.game = &game;
    GameDebugMenu gameMenu(context);
    gameMenu.showCommands.SetValue(true);
    DrawDebugOverlay(gameMenu);
    ASSERT_EQ(capture.blocks.size(), 1u);
    const std::vector<std::string> lines = capture.blocks[0].Texts();
    // Two totals, the header, 52 command types.
    ASSERT_EQ(lines.size(), 55u);
    EXPECT_EQ(lines[0], "OutBytes: 0");
    EXPECT_EQ(lines[1], "InBytes : 0");
    EXPECT_EQ(capture.blocks[0].alignment, DebugTextRender::kAlignRight);
}

// The one-shot triggers are taken even with nothing selected; the victory
// check follows "IgnoreWinLostConditions".
TEST_F(DebugOverlayPass, TheEngineTriggersAreTakenWithNothingSelected)
{
    DebugMenu& engine = GetDebugMenu();
    for (const int32_t trigger : {kDebugApplyBuffDoAction, kDebugTranslateForward, kDebugTranslateUp,
                                  kDebugTranslateCross, kDebugTogglePlanetHasRings, kDebugIgnoreWinLostConditions})
        engine.Item(trigger).SetBool(true);
    RunDebugMenuActions(menu);
    for (const int32_t trigger : {kDebugApplyBuffDoAction, kDebugTranslateForward, kDebugTranslateUp,
                                  kDebugTranslateCross, kDebugTogglePlanetHasRings})
        EXPECT_FALSE(engine.GetBool(trigger));
    EXPECT_TRUE(VictoryCheckSuspended());
    engine.Item(kDebugIgnoreWinLostConditions).SetBool(false);
    RunDebugMenuActions(menu);
    EXPECT_FALSE(VictoryCheckSuspended());
}

// Player 0 holds the first of two planets joined by a lane and has
// explored both; the first selected. The second, unowned, is the one
// colonisable planet next to its territory: its name, black on green, on
// its icon's centre (320, 420) less half the block's measured size (none
// here).
TEST_F(DebugOverlayPass, TheColonisablePlanetsNextToTheOwnersTerritory)
{
    TestKit::GalaxyScenario scenario;
    scenario.LoadStrings();
    scenario.PlaceTravellingPlayers(2);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    Entity* frontier = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
    scenario.Connect(*home, *frontier);
    scenario.Flush();
    scenario.World().Start();
    home->GetIPlanet()->BeginColonizing(0, 0.0f);
    home->GetIPlanet()->Colonize(false);
    scenario.Flush();
    for (Entity* planet : {home, frontier})
        planet->GetIOrbitBody()->Knowledge().RecordDetectionNow(0);
    home->GetIName()->SetName(u"Home");
    frontier->GetIName()->SetName(u"Frontier");
    PlaceIcon(*home, {0, 0, 40, 40});
    PlaceIcon(*frontier, {300, 400, 340, 440});
    ActiveMainView view;
    MenuOverSelection over(scenario, {home});
    GameDebugMenu& gameMenu = *over.menu;
    gameMenu.showColonizeablePlanets.SetValue(true);
    DrawDebugOverlay(gameMenu);
    ASSERT_EQ(capture.blocks.size(), 1u);
    const TestKit::DebugTextCapture::Block& block = capture.blocks[0];
    EXPECT_EQ(block.position, (Point{320, 420}));
    EXPECT_EQ(block.Texts(), std::vector<std::string>{"Frontier"});
    EXPECT_EQ(block.lines[0].colour, OpaqueNamedColor(NamedColor::Black));
    EXPECT_EQ(block.lines[0].backdrop, OpaqueNamedColor(NamedColor::Green));
}

// A classification that found three potentials and listed none: the state
// page (at (5, 5) from the top left) gives the main view's five counts, an
// empty line and the camera's eleven state lines; the sensor status page
// (at (10, 10) from the right) the potentials and the two drawn lists.
TEST_F(DebugOverlayPass, TheMainViewAndCameraPages)
{
    MainViewEntityLists lists;
    lists.potentialCount = 3;
    DebugMenuContext context;
    context.mainView = &lists;
    context.camera = &GetCameraSystem().Controller();
    GameDebugMenu gameMenu(context);
    gameMenu.showState.SetValue(true);
    DebugMenu::Value& sensors = GetDebugMenu().Item(kDebugShowSensorSystemStatus);
    const bool sensorsWere = GetDebugMenu().GetBool(kDebugShowSensorSystemStatus);
    sensors.SetBool(true);
    DrawDebugOverlay(gameMenu);
    sensors.SetBool(sensorsWere);
    ASSERT_EQ(capture.blocks.size(), 2u);
    const std::vector<std::string> state = capture.blocks[0].Texts();
    ASSERT_EQ(state.size(), 17u);
    EXPECT_EQ(std::vector<std::string>(state.begin(), state.begin() + 6),
              (std::vector<std::string>{"# Potentials: 3", "# Meshs: 0", "# NearPlanets: 0", "# Icons: 0",
                                        "# Fleets: 0", ""}));
    EXPECT_EQ(state[6].rfind("Camera Sector     : [", 0), 0u);
    EXPECT_EQ(capture.blocks[0].position, (Point{5, 5}));
    EXPECT_EQ(capture.blocks[0].alignment, DebugTextRender::kAlignLeft);
    EXPECT_EQ(capture.blocks[1].Texts(), (std::vector<std::string>{"# PotVis: 3", "# Meshes: 0", "# Icons: 0"}));
    EXPECT_EQ(capture.blocks[1].position, (Point{10, 10}));
    EXPECT_EQ(capture.blocks[1].alignment, DebugTextRender::kAlignRight);
}

// Player 1's ship planner, holding the turn, wishes for a lancer and its
// research planner for the lancer's armour: after the style line, the
// eight planners' blocks 300 pixels apart from (5, 20), the ships' in
// yellow.
TEST_F(DebugOverlayPass, TheBuildListsOfTheSelectedShipsOwner)
{
    TestKit::GalaxyScenario scenario;
    scenario.PlaceRivals(Price(1000.0f, 1000.0f, 1000.0f));
    Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    PlayerBuildAI& build = scenario.PlayerAt(1).ai.build;
    build.buildShipsAI.priorityBuildList.PushBack(lancer);
    build.buildResearchAI.extraBuildList.PushBack(lancer);
    build.currentPlanner = 0;
    MenuOverSelection over(scenario, {lancer});
    GameDebugMenu& gameMenu = *over.menu;
    gameMenu.showBuildLists.SetValue(true);
    DrawDebugOverlay(gameMenu);
    ASSERT_EQ(capture.blocks.size(), 9u);
    EXPECT_EQ(capture.blocks[0].position, (Point{5, 5}));
    ASSERT_EQ(capture.blocks[0].lines.size(), 1u);
    for (int32_t planner = 0; planner < PlayerBuildAI::kPlannerCount; ++planner)
        EXPECT_EQ(capture.blocks[1 + planner].position, (Point{5 + 300 * planner, 20}));
    EXPECT_EQ(capture.blocks[1].Texts(), std::vector<std::string>{"FrigateLancer"});
    EXPECT_EQ(capture.blocks[1].lines[0].colour, OpaqueNamedColor(NamedColor::Yellow));
    EXPECT_EQ(capture.blocks[2].Texts(), std::vector<std::string>{"FrigateLancer"});
    EXPECT_EQ(capture.blocks[2].lines[0].colour, OpaqueNamedColor(NamedColor::White));
    EXPECT_TRUE(capture.blocks[3].lines.empty());
}

// Player 1 holds 1,000 of each resource and nothing pending, owns no
// planet: "%-8s: %.0f (%.0f)" per resource, then the population, from
// (5, 5), for the owner of the selected lancer.
TEST_F(DebugOverlayPass, TheEconomyOfTheSelectedShipsOwner)
{
    TestKit::GalaxyScenario scenario;
    scenario.PlaceRivals(Price(1000.0f, 1000.0f, 1000.0f));
    Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    MenuOverSelection over(scenario, {lancer});
    GameDebugMenu& gameMenu = *over.menu;
    gameMenu.showEconomy.SetValue(true);
    DrawDebugOverlay(gameMenu);
    ASSERT_EQ(capture.blocks.size(), 1u);
    EXPECT_EQ(capture.blocks[0].position, (Point{5, 5}));
    const std::vector<std::string> lines = capture.blocks[0].Texts();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4),
              (std::vector<std::string>{"Credits : 1000 (1000)", "Metal   : 1000 (1000)", "Crystal : 1000 (1000)",
                                        "Population: 0"}));
    EXPECT_EQ(lines[4].rfind("SupplySlots: ", 0), 0u);
}

// The galaxy camera 300 across and 400 up from the selected lancer: 500
// away. The lancer holds no buff; it has no hangar.
TEST_F(DebugOverlayPass, TheInternalsOfThePrimaryEntity)
{
    TestKit::GalaxyScenario scenario;
    Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f});
    scenario.Flush();
    GalaxyCamera& camera = GetCameraSystem().Camera();
    const GalaxyBasis eye = camera.basis;
    camera.basis.position = lancer->GetISpatial()->GetBasis().position.Offset({300.0f, 400.0f, 0.0f});
    MenuOverSelection over(scenario, {lancer});
    GameDebugMenu& gameMenu = *over.menu;
    gameMenu.showEntityInternals.SetValue(true);
    DrawDebugOverlay(gameMenu);
    camera.basis = eye;
    ASSERT_EQ(capture.blocks.size(), 1u);
    EXPECT_EQ(capture.blocks[0].position, (Point{10, 10}));
    EXPECT_EQ(capture.blocks[0].alignment, DebugTextRender::kAlignBottom);
    EXPECT_EQ(capture.blocks[0].Texts(),
              (std::vector<std::string>{"Def: FrigateLancer", "ID: " + std::to_string(lancer->id) + " Owner: -1",
                                        "DistToCamera: 500", "numBuffs:0"}));
}

// Player 0 queued a level of armour plating: each research field's line
// and, under its field, the queued subject, from (10, 10) measured from
// the bottom, for the owner of the selected lancer.
TEST_F(DebugOverlayPass, TheResearchOfTheSelectedShipsOwner)
{
    TestKit::GalaxyScenario scenario;
    scenario.PlaceRivals(Price(2000.0f, 1000.0f, 1000.0f));
    scenario.LoadStrings();
    Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    scenario.World().Start();
    EntityDefName armour(u"ResearchArmorPlating");
    scenario.PlayerAt(0).research.FindResearchSubject(armour)->GetIResearchSubject()->QueueUpgrade();
    MenuOverSelection over(scenario, {lancer});
    GameDebugMenu& gameMenu = *over.menu;
    gameMenu.showResearch.SetValue(true);
    DrawDebugOverlay(gameMenu);
    ASSERT_EQ(capture.blocks.size(), 1u);
    EXPECT_EQ(capture.blocks[0].position, (Point{10, 10}));
    EXPECT_EQ(capture.blocks[0].alignment, DebugTextRender::kAlignBottom);
    const std::vector<std::string> lines = capture.blocks[0].Texts();
    ASSERT_EQ(lines.size(), static_cast<size_t>(kResearchFieldCount) + 1);
    EXPECT_NE(lines[0].find(" Labs: C:0 C+Q:0"), std::string::npos);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ResearchArmorPlating"), 1);
}

} // namespace
} // namespace Tarv
