// The camera controller driven by input on the test clock: rotation and
// strafe velocities with their drag, the angles' limits, the exponential
// zoom and its limits, zooming to the entity under the cursor, focusing,
// shaking, and letting go of entities that leave.
//
// The camera of CameraTesting.h starts looking at a target in the middle
// of sector (0, 0, 0) from 1000 away, 45 degrees above it (the controller's
// starting vertical angle), with free rotation, zoom to cursor and shaking
// off. Frames are 0.02 s, the longest the controller counts.
#include "facets/movement/ISpatial.h"
#include "files/Settings.h"
#include "foundation/math/FloatMath.h"
#include "input/camera/CameraController.h"
#include "input/camera/CameraTesting.h"
#include "media/display/InputDevices.h"
#include "support/FakeTicks.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace Tarv {
namespace {

using namespace TestKit;

constexpr float kFrame = 0.02f;
constexpr float kEighth = 0.7853982f;

// Where the controller puts the camera: the forward axis of the target's
// identity frame turned down by the vertical angle and about up by the
// horizontal one is (cos v sin h, -sin v, cos v cos h); the camera stands
// that far back from the target.
Vector3 ExpectedForward(float vertical, float horizontal)
{
    return {std::cos(vertical) * std::sin(horizontal), -std::sin(vertical), std::cos(vertical) * std::cos(horizontal)};
}

// A camera, its controller looking at the middle of sector (0, 0, 0) from
// 1000 away, a body there, and the clock the controller reads.
struct Rig {
    Rig()
    {
        SetUpTestCamera(camera, {});
        controller.targetBasis = GalaxyBasis(IdentityMatrix3(), Mid());
        controller.distanceToTarget = 1000.0f;
    }

    void Frames(int32_t count, float seconds = kFrame)
    {
        for (int32_t i = 0; i < count; ++i) {
            ticks.Advance(seconds);
            controller.Update();
        }
    }

    void ExpectCameraAt(float vertical, float horizontal, const Vector3& targetOffset, float distance,
                        const char* what)
    {
        EXPECT_NEAR(controller.verticalAngle, vertical, 1e-4f) << what;
        EXPECT_NEAR(controller.horizontalAngle, horizontal, 1e-4f) << what;
        EXPECT_NEAR(controller.distanceToTarget, distance, distance * 1e-4f) << what;
        const Vector3 target = controller.targetBasis.position.GetOffsetTo(Mid());
        EXPECT_NEAR(target.x, targetOffset.x, 0.01f) << what;
        EXPECT_NEAR(target.z, targetOffset.z, 0.01f) << what;
        const Vector3 forward = ExpectedForward(vertical, horizontal);
        const Vector3 back = controller.targetBasis.position.GetOffsetTo(camera.Position());
        EXPECT_NEAR(back.x, forward.x * distance, distance * 2e-4f) << what;
        EXPECT_NEAR(back.y, forward.y * distance, distance * 2e-4f) << what;
        EXPECT_NEAR(back.z, forward.z * distance, distance * 2e-4f) << what;
        EXPECT_NEAR(camera.Forward().y, forward.y, 1e-4f) << what;
    }

    FakeTicks ticks;
    GalaxyCamera camera;
    CameraController controller{0, camera};
    CameraBody body{GalaxyBasis(IdentityMatrix3(), Mid())};
};

class ControllerTest : public ::testing::Test, public Rig {
protected:
    ScopedSetting freeRotate{kSettingIsCameraFreeRotateEnabled, false};
    ScopedSetting toCursor{kSettingIsCameraZoomToCursor, false};
    ScopedSetting shaking{kSettingShakeCamera, false};
    ScopedSetting sensitivity{kSettingZoomSensitivity, 0.0f};
    ScopedSetting invertX{kSettingInvertCameraHorizontalRotation, false};
    ScopedSetting invertY{kSettingInvertCameraVerticalRotation, false};
};

// Drag takes |v| x 10 x 0.02 off each frame (a fifth), so a velocity v
// moves the angle by 0.8 v x 0.02 in the first frame. Strafing moves the
// target by 0.8 x 5 x 0.02 x (0.05 x 1000) = 4 along the camera's right.
// The exponential zoom at sensitivity 0 has base 100: one frame at speed 1
// scales the distance by 100^0.02 = 1.096478, the next (speed 1 - 0.02 x
// 2.7182817) by 100^(0.945634 x 0.02) = 1.091003; at sensitivity 1 the
// base is 5000 and one frame in scales by 5000^-0.02 = 0.843370.
TEST_F(ControllerTest, ScriptedInputMovesTurnsAndZoomsTheCamera)
{
    struct Case {
        const char* what;
        std::function<void(Rig&)> input;
        int32_t frames;
        float frameSeconds;
        float vertical;
        float horizontal;
        Vector3 targetOffset;
        float distance;
        float sensitivity = 0.0f;
    };
    const Case cases[] = {
        {"no input", [](Rig&) {}, 1, kFrame, kEighth, 0.0f, {}, 1000.0f},
        {"turned right", [](Rig& t) { t.controller.AddHorizontalRotation(1.0f); }, 1, kFrame, kEighth,
         -0.08f, {}, 1000.0f},
        {"a half-second frame counts 0.02 s", [](Rig& t) { t.controller.AddHorizontalRotation(1.0f); }, 1,
         0.5f, kEighth, -0.08f, {}, 1000.0f},
        {"turned by both rotation inputs", [](Rig& t) {
             t.controller.AddHorizontalRotation(-1.0f);
             t.controller.AddRotationVelocity(t.controller.pitchVelocity, 2.0f);
         }, 1, kFrame, kEighth + 0.16f, 0.08f, {}, 1000.0f},
        {"pitched to the upper limit", [](Rig& t) {
             t.controller.AddRotationVelocity(t.controller.pitchVelocity, 100.0f);
         }, 60, kFrame, 89.0f * 0.017453293f, 0.0f, {}, 1000.0f},
        {"pitched to the lower limit", [](Rig& t) {
             t.controller.AddRotationVelocity(t.controller.pitchVelocity, -100.0f);
         }, 60, kFrame, -89.0f * 0.017453293f, 0.0f, {}, 1000.0f},
        {"strafed right", [](Rig& t) { t.controller.StrafeHorizontal(1.0f); }, 1, kFrame, kEighth, 0.0f,
         {4.0f, 0.0f, 0.0f}, 1000.0f},
        {"strafed ahead", [](Rig& t) { t.controller.StrafeVertical(1.0f); }, 1, kFrame, kEighth, 0.0f,
         {0.0f, 0.0f, 4.0f}, 1000.0f},
        {"zoomed out one frame", [](Rig& t) {
             t.controller.FocusOnEntity(&t.body, false, false, 0.0f);
             t.controller.StartZoom(false);
         }, 1, kFrame, kEighth, 0.0f, {}, 1096.478f},
        {"zoomed out two frames", [](Rig& t) {
             t.controller.FocusOnEntity(&t.body, false, false, 0.0f);
             t.controller.StartZoom(false);
         }, 2, kFrame, kEighth, 0.0f, {}, 1096.478f * 1.091003f},
        {"zoomed in at full sensitivity", [](Rig& t) {
             t.controller.FocusOnEntity(&t.body, false, false, 0.0f);
             t.controller.StartZoom(true);
         }, 1, kFrame, kEighth, 0.0f, {}, 843.370f, 1.0f},
        {"zoomed in no nearer than 20", [](Rig& t) {
             t.controller.distanceToTarget = 25.0f;
             t.Frames(1);
             t.controller.FocusOnEntity(&t.body, false, false, 0.0f);
             for (int32_t notch = 0; notch < 5; ++notch)
                 t.controller.StartZoom(true);
         }, 50, kFrame, kEighth, 0.0f, {}, 20.0f},
    };
    for (const Case& c : cases) {
        ScopedSetting zoomSensitivity(kSettingZoomSensitivity, c.sensitivity);
        Rig rig;
        rig.Frames(1);
        c.input(rig);
        rig.Frames(c.frames, c.frameSeconds);
        rig.ExpectCameraAt(c.vertical, c.horizontal, c.targetOffset, c.distance, c.what);
    }
}

// Zoom to cursor: the entity under the cursor becomes the focus, and the
// camera moves along the ray through it, so it stays under the cursor
// while the distance shrinks.
class PickingCallback final : public CameraControllerCallback {
public:
    Entity* GetPickedEntity() const override { return picked; }
    Entity* picked = nullptr;
};

TEST_F(ControllerTest, ZoomingToTheCursorKeepsThePointUnderTheCursor)
{
    ScopedSetting on(kSettingIsCameraZoomToCursor, true);
    PickingCallback picking;
    controller.callback = &picking;
    Frames(1);
    // A body off to the right and below the centre of the view.
    CameraBody aside(GalaxyBasis(IdentityMatrix3(), Mid(50300, 49800, 50100)));
    Point under;
    ASSERT_TRUE(camera.ProjectToScreenPoint(aside.basis.position, under));
    ASSERT_GT(under.x, 450);
    camera.cursor = under;
    picking.picked = &aside;

    const float before = Vector3Length(aside.basis.position.GetOffsetTo(camera.Position()));
    for (int32_t notch = 0; notch < 3; ++notch) {
        controller.StartZoom(true);
        Frames(10);
        ASSERT_TRUE(controller.IsLockedOnEntity());
        EXPECT_EQ(controller.zoomFocusPosition.zoomTarget, &aside);
        ScreenProjection now = camera.ProjectToScreen(aside.basis.position);
        EXPECT_NEAR(now.x, static_cast<float>(under.x), 1.0f) << "notch " << notch;
        EXPECT_NEAR(now.y, static_cast<float>(under.y), 1.0f) << "notch " << notch;
    }
    EXPECT_LT(Vector3Length(aside.basis.position.GetOffsetTo(camera.Position())), before * 0.5f);
    controller.callback = nullptr;
}

TEST_F(ControllerTest, HoldingTheModifierReversesZoomToCursorAndSlowsTheZoom)
{
    SetModifierHeld(true);
    controller.StartZoom(true);
    EXPECT_TRUE(controller.IsZoomToCursorInEffect());
    EXPECT_TRUE(controller.zoomToCursorActive);
    EXPECT_FLOAT_EQ(controller.zoomSpeed, 0.2f);
    SetModifierHeld(false);
    controller.StartZoom(true);
    EXPECT_FALSE(controller.IsZoomToCursorInEffect());
    EXPECT_FLOAT_EQ(controller.zoomSpeed, 1.0f);
    controller.StartZoom(false);
    EXPECT_FALSE(controller.zoomToCursorActive);
}

// A focus nearer than the distance pulls it in; a farther one keeps it.
TEST_F(ControllerTest, FocusKeepsOrPullsInTheDistance)
{
    Frames(1);
    CameraBody near(GalaxyBasis(IdentityMatrix3(), camera.Position().Offset({0, 0, 300})));
    controller.FocusOnEntity(&near, false, false, 0.0f);
    EXPECT_NEAR(controller.distanceToTarget, 300.0f, 0.01f);
    EXPECT_EQ(controller.targetBasis.position, near.basis.position);
    CameraBody far(GalaxyBasis(IdentityMatrix3(), camera.Position().Offset({0, 0, 5000})));
    controller.FocusOnEntity(&far, false, false, 0.0f);
    EXPECT_NEAR(controller.distanceToTarget, 300.0f, 0.01f);
    controller.FocusOnEntity(&far, false, true, 750.0f);
    EXPECT_EQ(controller.distanceToTarget, 750.0f);
    controller.FocusOnEntity(nullptr, false, true, 5.0f);
    EXPECT_EQ(controller.distanceToTarget, 750.0f);
}

// Strafing while locked on an entity lets go of it first (no orbit body
// without a galaxy: the focus becomes invalid) and moves from the next
// frame.
TEST_F(ControllerTest, StrafingReleasesTheLock)
{
    Frames(1);
    controller.FocusOnEntity(&body, false, false, 0.0f);
    ASSERT_TRUE(controller.IsLockedOnEntity());
    controller.StrafeHorizontal(1.0f);
    EXPECT_FALSE(controller.IsLockedOnEntity());
    Frames(1);
    EXPECT_NEAR(controller.targetBasis.position.GetOffsetTo(body.basis.position).x, 4.0f, 0.01f);
}

// The camera follows a moving focus entity.
TEST_F(ControllerTest, FollowsAMovingFocus)
{
    Frames(1);
    controller.FocusOnEntity(&body, false, false, 0.0f);
    body.basis.position.Add({50, 0, 0});
    Frames(1);
    EXPECT_NEAR(controller.targetBasis.position.GetOffsetTo(Mid()).x, 50.0f, 0.01f);
    EXPECT_NEAR(controller.zoomFocusPosition.pos.GetOffsetTo(Mid()).x, 50.0f, 0.01f);
}

TEST_F(ControllerTest, ForgottenEntitiesLeaveNoPointerBehind)
{
    Frames(1);
    controller.FocusOnEntity(&body, false, false, 0.0f);
    controller.AddShakeFromEntity({}, &body, 40000.0f, 1.0f, 0.0f);
    EXPECT_EQ(controller.shake.entity, &body);
    controller.ForgetEntity(body);
    EXPECT_EQ(controller.shake.entity, nullptr);
    EXPECT_EQ(controller.zoomFocusPosition.zoomTarget, nullptr);
    EXPECT_FALSE(controller.IsLockedOnEntity());

    controller.zoomFocusPosition.orbitBody = &body;
    controller.zoomFocusPosition.isValid = true;
    controller.ForgetEntity(body);
    EXPECT_FALSE(controller.zoomFocusPosition.isValid);
    EXPECT_EQ(controller.zoomFocusPosition.type, ZoomFocusPos::kInvalid);
}

// 5000 from the origin with range 40000: 1 - 5000 / 40000 = 0.875; within
// a tenth of the range the weight is 1. The duration runs from 0.5 s at
// the edge to 4 s at the origin.
TEST_F(ControllerTest, ShakeWeightAndDuration)
{
    EXPECT_FLOAT_EQ(CameraController::ShakeWeight(5000.0f, 40000.0f), 0.875f);
    EXPECT_FLOAT_EQ(CameraController::ShakeWeight(3000.0f, 40000.0f), 1.0f);
    EXPECT_FLOAT_EQ(CameraController::ShakeWeight(50000.0f, 40000.0f), 0.0f);
    Frames(1);
    CameraBody blast(GalaxyBasis(IdentityMatrix3(), camera.Position().Offset({0, 0, 5000})));
    controller.AddShakeFromEntity({}, &blast, 40000.0f, 1.0f, 0.0f);
    EXPECT_NEAR(controller.shake.duration, 0.5f + 3.5f * 0.875f, 1e-4f);

    // Without the setting no shake moves the camera.
    const GalaxyPosition still = camera.Position();
    Frames(5);
    EXPECT_EQ(camera.Position(), still);
    ScopedSetting on(kSettingShakeCamera, true);
    Frames(5);
    EXPECT_FALSE(camera.Position() == still);
}

} // namespace
} // namespace Tarv
