// One player's view of a running game: the camera driven by scripted
// input with the galaxy view drawn from it and classified by the main
// view, the tutorial's camera flags, the first view of a game, the planets
// told whether the camera stands inside them, and the view's sections of
// a saved game.
#include "entity/model/TutorialEvents.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IUserInterface.h"
#include "galaxy/Galaxy.h"
#include "game/core/Game.h"
#include "game/core/GameScreensCallback.h"
#include "input/actions/ActionDispatcher.h"
#include "input/mainview/MainViewWorld.h"
#include "input/mainview/PlayerGameView.h"
#include "support/FakeTicks.h"
#include "support/LockstepPeers.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using namespace TestKit;

class GameViewWorld : public MainViewWorld {
protected:
    void SetUp() override
    {
        MainViewWorld::SetUp();
        gameView.cameras.Camera().SetDisplaySize(1000, 800);
    }
    // Frames of 20 ms on the wall clock.
    void Frames(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            ticks.Advance(0.02);
            gameView.Frame();
        }
    }
    TutorialEvents::CameraFlags& Flags() { return scenario.World().GetTutorialEvents()->camera; }
    CameraController& Controller() { return gameView.cameras.Controller(); }

    FakeTicks ticks;
    RenderBench render;
    PlayerGameView gameView{scenario.World(), selection, dispatcher.Orders()};
};

// Turning, moving sideways and zooming each raise their tutorial flag.
TEST_F(GameViewWorld, ScriptedInputRaisesTheTutorialsCameraFlags)
{
    EXPECT_FALSE(Flags().rotated || Flags().strafed || Flags().zoomed);
    Controller().AddHorizontalRotation(1.0f);
    EXPECT_TRUE(Flags().rotated);
    EXPECT_FALSE(Flags().strafed);
    Controller().StrafeHorizontal(1.0f);
    EXPECT_TRUE(Flags().strafed);
    EXPECT_FALSE(Flags().zoomed);
    Controller().StartZoom(false);
    EXPECT_TRUE(Flags().zoomed);
}

// The camera focused on the cruiser from 3000 and turned: each frame the
// galaxy view is drawn from the system's camera, the main view lists the
// cruiser as a mesh, and nothing of it changes the simulation's checksum.
TEST_F(GameViewWorld, TheViewIsDrawnFromTheCameraTheInputMoves)
{
    const int32_t checksum = scenario.World().ComputeChecksum(true);
    Controller().FocusOnEntity(cruiser, false, true, 3000.0f);
    Frames(5);
    Controller().AddHorizontalRotation(1.0f);
    Frames(5);
    EXPECT_EQ(gameView.view.Camera().position, gameView.cameras.Camera().Position());
    EXPECT_EQ(gameView.view.Camera().orientation, gameView.cameras.Camera().basis.orientation);
    EXPECT_EQ(gameView.view.Camera().focus, cruiser);
    EXPECT_TRUE(Listed(gameView.classifier.lists.meshes, cruiser));
    EXPECT_FALSE(render.TakeDraws().empty());
    EXPECT_EQ(scenario.World().ComputeChecksum(true), checksum) << "drawing changed the simulation";
}

// A HUD that counts what the view's 2-D pass hands it.
class CountingHud final : public MainViewOverlaysCallback {
public:
    void PaintLayered(const MainViewOverlayRecord& record) override { layers.push_back(record.layer); }
    std::vector<int32_t> layers;
};

// Once a HUD registers, each frame paints an overlay stack (layer 28) over
// the meshes on screen; before, the HUD hears nothing.
TEST_F(GameViewWorld, AFramePaintsOverlayStacksOnceAHudRegisters)
{
    CountingHud hud;
    Controller().FocusOnEntity(cruiser, false, true, 3000.0f);
    Frames(1);
    EXPECT_TRUE(hud.layers.empty());
    gameView.screenOverlays.Register(&hud);
    Frames(1);
    EXPECT_NE(std::find(hud.layers.begin(), hud.layers.end(), MainViewOverlays::kMeshLayer), hud.layers.end());
    gameView.screenOverlays.Unregister();
}

// The first view of a game looks at the planet's module constructor from
// 25 times its zoom distance, and the icons start their fades over.
TEST_F(GameViewWorld, TheFirstViewLooksAtThePlanetsModuleConstructor)
{
    icons.resetFades = false;
    gameView.StartFocus(planet);
    EXPECT_EQ(Controller().zoomFocusPosition.pos, PositionOf(*constructor));
    EXPECT_EQ(Controller().distanceToTarget, constructor->GetIUserInterface()->GetMinZoomDistance() * 25.0f);
    EXPECT_NEAR(Controller().verticalAngle, 1.0471976f, 1e-6f);
    EXPECT_TRUE(icons.resetFades);
}

// The planet is told where the camera stands and whether it stands within
// its mesh's radius.
TEST_F(GameViewWorld, PlanetsHearWhetherTheCameraIsInsideThem)
{
    const float radius = planet->GetIMesh()->GetMeshRadius();
    ASSERT_GT(radius, 0.0f);
    Controller().FocusOnEntity(planet, false, true, 5000.0f);
    Frames(3);
    ASSERT_TRUE(Listed(gameView.classifier.lists.nearPlanets, planet));
    const IPlanet& facet = *planet->GetIPlanet();
    EXPECT_FALSE(facet.cameraInside);
    EXPECT_EQ(facet.cameraPosition, gameView.cameras.Camera().Position());
    GalaxyBasis inside = gameView.cameras.Camera().basis;
    inside.position = PositionOf(*planet).Offset({0.0f, 0.0f, -0.5f * radius});
    gameView.cameras.Camera().SetBasis(inside);
    gameView.UpdatePlanetsCameraInside();
    EXPECT_TRUE(facet.cameraInside);
}

// The game's screens answer the saved game's sections from the view.
class ViewScreens final : public GameScreensCallback {
public:
    explicit ViewScreens(PlayerGameView& view) : view_(view) {}
    Archivable* GetSavedSection(std::u16string_view label) override { return view_.GetSavedSection(label); }

private:
    PlayerGameView& view_;
};

// A player's view of one game: its selection and the actions on it.
struct PlayerSide {
    explicit PlayerSide(Galaxy& galaxy) : dispatcher(selection, galaxy, commands, host, input), view(galaxy, selection, dispatcher.Orders()) {}

    UserInputSystem input;
    CapturedCommands commands;
    RecordedActionHost host;
    Selection selection;
    ActionDispatcher dispatcher;
    PlayerGameView view;
    ViewScreens screens{view};
};

std::vector<int32_t> Ids(const EntityList& list)
{
    std::vector<int32_t> ids;
    for (const Entity* entity : list)
        ids.push_back(entity->id);
    return ids;
}

// The Duel game's server, with hot-key group 3 mapped from two planets and
// the camera on the first, is saved and loaded into a game alone with a
// view of its own: the groups, the selection and the camera come back, the
// empty groups stay empty, and saving again gives the same bytes.
TEST(PlayerGameView, TheInterfaceAndCameraSectionsSaveAndLoadWithTheGame)
{
    FakeTicks ticks;
    ReportCapture reports;
    LockstepPeers peers{DuelPeerIds()};
    Game& server = RunDuelServer(peers, 300);
    const EntityList& planets = server.GetGalaxy().EntitiesOfType(EntityType::Planet);
    ASSERT_GE(planets.Count(), 2);

    PlayerSide saved(server.GetGalaxy());
    saved.selection.Add(planets.Front());
    saved.selection.Add(*++planets.begin());
    saved.view.ui.hotKeyGroups.MapHotKeyGroup(3, saved.selection);
    ASSERT_EQ(saved.view.ui.hotKeyGroups.Group(3).Count(), 2);
    saved.view.cameras.Controller().FocusOnEntity(planets.Front(), false, true, 5000.0f);
    saved.view.cameras.UpdateMainViews(true);

    const std::string bytes = SaveWithScreens(server, saved.screens, u"GameView");
    EXPECT_NE(bytes.find("HotKeyGroup"), std::string::npos);

    SoloGame loaded;
    PlayerSide side(loaded.GetGame().GetGalaxy());
    loaded.GetGame().SetScreens(&side.screens);
    loaded.StartSaved(1, u"GameView");
    const HotKeyGroups& groups = side.view.ui.hotKeyGroups;
    EXPECT_EQ(Ids(groups.Group(3)), Ids(saved.view.ui.hotKeyGroups.Group(3)));
    for (int32_t i = 0; i < HotKeyGroups::kGroupCount; ++i) {
        if (i != 3) {
            EXPECT_TRUE(groups.Group(i).IsEmpty()) << i;
        }
    }
    EXPECT_EQ(Ids(side.selection.Entities()), Ids(saved.selection.Entities()));
    EXPECT_EQ(side.view.cameras.Controller().targetBasis, saved.view.cameras.Controller().targetBasis);
    EXPECT_FALSE(reports.Contains("isn't the same")) << reports.Text();

    loaded.GetGame().SetScreens(nullptr);
    EXPECT_TRUE(SaveWithScreens(loaded.GetGame(), side.screens, u"GameViewAgain") == bytes);
}

} // namespace
} // namespace Tarv
