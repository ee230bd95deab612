// The camera system: its views before and after Init, the galaxy's removals
// reaching the controller, the focus point's orbit body, the section
// "cameraSystem" of a saved game, and the camera leaving the simulation's
// checksums alone.
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "galaxy/view/GalaxyView.h"
#include "game/core/Game.h"
#include "input/SelectionWorld.h"
#include "input/camera/CameraSystem.h"
#include "support/FakeTicks.h"
#include "support/GalaxyScenario.h"
#include "support/LockstepPeers.h"
#include "support/RecordingArchive.h"
#include "support/ScopedSetting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using namespace TestKit;

TEST(CameraSystem, BeforeInitNoViewIsActiveAndTheFrameCounterStillRuns)
{
    FakeTicks ticks;
    CameraSystem system;
    EXPECT_FALSE(system.IsCameraIndexActive(0));
    const GalaxyBasis before = system.Camera().basis;
    system.UpdateMainViews(true);
    EXPECT_EQ(system.Info().frameCounter, 1);
    EXPECT_EQ(system.Camera().basis, before);
    system.UpdateMainViews(false);
    EXPECT_EQ(system.Info().frameCounter, 1);

    system.Init();
    EXPECT_TRUE(system.IsCameraIndexActive(0));
    EXPECT_FALSE(system.IsCameraIndexActive(1));
    EXPECT_EQ(system.Camera().fieldOfView, 0.7853982f);
    EXPECT_EQ(system.Camera().nearDistance, 10.0f);
    EXPECT_EQ(system.Camera().farDistance, 10000000.0f);
    system.UpdateMainViews(true);
    EXPECT_EQ(system.Info().frameCounter, 2);
    EXPECT_FALSE(system.Camera().basis == before);
}

class FrontEndShown final : public CameraControllerCallback {
public:
    bool IsFrontEndScreenShown() const override { return true; }
};

TEST(CameraSystem, VerticalRotationAndRollWaitWhileAFrontEndScreenIsShown)
{
    ScopedSetting invert(kSettingInvertCameraVerticalRotation, true);
    CameraSystem system;
    system.AddVerticalRotation(1.0f);
    system.AddRoll(1.0f);
    EXPECT_EQ(system.Controller().pitchVelocity, -5.0f);
    EXPECT_EQ(system.Controller().rollVelocity, 5.0f);
    FrontEndShown frontEnd;
    system.SetCallbacks(&frontEnd, nullptr);
    system.AddVerticalRotation(1.0f);
    system.AddRoll(1.0f);
    EXPECT_EQ(system.Controller().pitchVelocity, -5.0f);
    EXPECT_EQ(system.Controller().rollVelocity, 5.0f);
}

// While the sync-error snapshot is written the camera and the controller
// store defaults under their usual labels.
TEST(CameraSystem, WithoutLocalStateTheSectionHoldsDefaults)
{
    CameraSystem system;
    system.Controller().distanceToTarget = 4321.0f;
    system.Controller().targetBasis.position = GalaxyPosition(3, 4, 5, {6, 7, 8});
    system.Camera().basis.position = GalaxyPosition(1, 1, 1, {1, 1, 1});
    system.SetIncludeLocalState(false);
    RecordingArchive written;
    system.Write(written);
    CameraSystem fresh;
    RecordingArchive defaults;
    fresh.Write(defaults);
    std::vector<std::string> expected = defaults.Lines();
    std::replace(expected.begin(), expected.end(), std::string("distanceToTarget 1e+06"), std::string("distanceToTarget 0"));
    EXPECT_EQ(written.Lines(), expected);
}

// The galaxy tells the camera of each entity it gives back: the focus, the
// shake and the focus's orbit body forget it.
TEST_F(SelectionWorld, TheCameraForgetsWhatTheGalaxyRemoves)
{
    FakeTicks ticks;
    CameraSystem system;
    system.Init();
    system.AttachGalaxy(&scenario.World());
    CameraController& controller = system.Controller();
    controller.FocusOnEntity(cruiser, false, false, 0.0f);
    controller.AddShakeFromEntity({}, lancer, 40000.0f, 1.0f, 0.0f);
    ASSERT_TRUE(controller.IsLockedOnEntity());
    ASSERT_EQ(controller.shake.entity, lancer);
    scenario.World().QueueEntityRemoval(cruiser);
    scenario.World().QueueEntityRemoval(lancer);
    scenario.Flush();
    EXPECT_EQ(controller.zoomFocusPosition.zoomTarget, nullptr);
    EXPECT_EQ(controller.shake.entity, nullptr);
    system.AttachGalaxy(nullptr);
}

// The focus point's orbit body is the planet when the point is nearer it
// than the star; the focus is Close from inside the planet's well and Far
// from outside.
TEST_F(SelectionWorld, StrafingFocusesOnTheNearestOrbitBody)
{
    FakeTicks ticks;
    CameraSystem system;
    system.Init();
    system.AttachGalaxy(&scenario.World());
    CameraController& controller = system.Controller();
    const GalaxyPosition& planetAt = planet->GetISpatial()->GetBasis().position;
    const float well = GetOrbitBodyMoveAreaRadius(*planet);
    ASSERT_GT(well, 100.0f);

    controller.targetBasis = GalaxyBasis(IdentityMatrix3(), planetAt);
    controller.distanceToTarget = well * 0.5f;
    system.UpdateMainViews(true);
    controller.SetZoomFocusFromPosition(planetAt.Offset({10, 0, 0}));
    EXPECT_EQ(controller.zoomFocusPosition.orbitBody, planet);
    EXPECT_EQ(controller.zoomFocusPosition.type, ZoomFocusPos::kClose);

    controller.distanceToTarget = well * 3.0f;
    system.UpdateMainViews(true);
    controller.SetZoomFocusFromPosition(planetAt.Offset({10, 0, 0}));
    EXPECT_EQ(controller.zoomFocusPosition.type, ZoomFocusPos::kFar);

    const Entity* star = FindNearestOrbitBody(scenario.World(), planetAt.Offset({-150000, 0, 0}));
    ASSERT_NE(star, nullptr);
    EXPECT_NE(star, planet);
    system.AttachGalaxy(nullptr);
}

// The galaxy view draws from where the controller put the camera.
TEST_F(SelectionWorld, TheGalaxyViewDrawsFromTheCamera)
{
    FakeTicks ticks;
    CameraSystem system;
    system.Init();
    system.AttachGalaxy(&scenario.World());
    system.Controller().FocusOnEntity(cruiser, false, true, 3000.0f);
    system.UpdateMainViews(true);
    GalaxyView view(scenario.World());
    system.PlaceViewCamera(view);
    EXPECT_EQ(view.Camera().position, system.Camera().Position());
    EXPECT_EQ(view.Camera().orientation, system.Camera().basis.orientation);
    EXPECT_EQ(view.Camera().controllerPosition, system.Controller().targetBasis.position);
    EXPECT_EQ(view.Camera().focus, cruiser);
    system.AttachGalaxy(nullptr);
}

// The game's screens keep the camera's section.
class CameraScreens final : public GameScreensCallback {
public:
    Archivable* GetSavedSection(std::u16string_view label) override
    {
        return label == u"cameraSystem" ? &cameras : nullptr;
    }
    CameraSystem cameras;
};

// The Duel game's server with a camera focused on one of its entities is
// saved and loaded into a game alone with a camera of its own: the loaded
// camera stands where the saved one stood and follows the same entity, and
// saving again gives the same bytes. Moving the camera changes no checksum.
TEST(CameraSystem, TheSectionSavesAndLoadsWithTheGame)
{
    FakeTicks ticks;
    ReportCapture reports;
    LockstepPeers peers{DuelPeerIds()};
    Game& server = RunDuelServer(peers, 300);
    Galaxy& galaxy = server.GetGalaxy();
    const EntityList& planets = galaxy.EntitiesOfType(EntityType::Planet);
    ASSERT_FALSE(planets.IsEmpty());
    Entity* focus = planets.Front();

    CameraScreens screens;
    screens.cameras.Init();
    screens.cameras.Camera().SetDisplaySize(800, 600);
    screens.cameras.AttachGalaxy(&galaxy);
    const int32_t checksum = galaxy.ComputeChecksum(true);
    CameraController& controller = screens.cameras.Controller();
    controller.FocusOnEntity(focus, false, true, 5000.0f);
    controller.AddHorizontalRotation(1.0f);
    controller.StartZoom(false);
    for (int32_t frame = 0; frame < 20; ++frame) {
        ticks.Advance(0.02);
        screens.cameras.UpdateMainViews(true);
    }
    EXPECT_EQ(galaxy.ComputeChecksum(true), checksum) << "the camera changed the simulation";

    const std::string saved = SaveWithScreens(server, screens, u"Camera");
    EXPECT_NE(saved.find("cameraController"), std::string::npos);

    CameraScreens loadedScreens;
    SoloGame loaded;
    loaded.GetGame().SetScreens(&loadedScreens);
    loaded.StartSaved(1, u"Camera");
    loadedScreens.cameras.AttachGalaxy(&loaded.GetGame().GetGalaxy());
    const CameraController& read = loadedScreens.cameras.Controller();
    EXPECT_EQ(read.distanceToTarget, controller.distanceToTarget);
    EXPECT_EQ(read.targetBasis, controller.targetBasis);
    EXPECT_EQ(loadedScreens.cameras.Camera().basis, screens.cameras.Camera().basis);
    ASSERT_NE(read.zoomFocusPosition.zoomTarget, nullptr);
    EXPECT_EQ(read.zoomFocusPosition.zoomTarget->id, focus->id);
    EXPECT_EQ(read.zoomFocusPosition.type, ZoomFocusPos::kEntity);
    EXPECT_FALSE(reports.Contains("isn't the same")) << reports.Text();

    loaded.GetGame().SetScreens(nullptr);
    EXPECT_TRUE(SaveWithScreens(loaded.GetGame(), loadedScreens, u"CameraAgain") == saved);
    loadedScreens.cameras.AttachGalaxy(nullptr);
    screens.cameras.AttachGalaxy(nullptr);
}

} // namespace
} // namespace Tarv
