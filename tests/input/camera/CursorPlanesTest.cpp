// The cursor turned into points near an orbit body: the cursor ray meeting
// the body's plane (raised or not, held in a ring or not), the height the
// ray passes above a point, and the point a target indicator describes.
// Camera and body are those of CameraTesting.h; the body sits in the
// middle of sector (0, 0, 0) with the galaxy's axes.
#include "input/camera/CameraTesting.h"
#include "input/camera/CursorPlanes.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tarv {
namespace {

using namespace TestKit;

constexpr float kHalfRoot2 = 0.70710677f;

class CursorPlanes : public ::testing::Test {
protected:
    CameraViewFrame View() const { return {&camera, 0, 1}; }
    // 1000 above and 1000 short of the body, looking down at 45 degrees:
    // the screen centre's ray meets the body's plane at its centre.
    void LookDownAtTheBody() { SetUpTestCamera(camera, {Axes({1, 0, 0}, {0, kHalfRoot2, kHalfRoot2}, {0, -kHalfRoot2, kHalfRoot2}), Mid(50000, 51000, 49000)}); }

    GalaxyCamera camera;
    CameraBody body{GalaxyBasis(IdentityMatrix3(), Mid())};
};

// Through the centre at height h the ray meets the plane y = 50000 + h at
// z = 49000 + (1000 - h); brought down to the body's level the offset is
// (0, 0, -h). Through (700, 300) the ray runs along (0.7071, -0.5, 0.5)
// and meets y = 50000 at x = 51414.2.
TEST_F(CursorPlanes, TheCursorRayMeetsTheOrbitPlaneAtTheTargetPoints)
{
    LookDownAtTheBody();
    struct Case {
        Point cursor;
        float height;
        float minimum;
        float maximum;
        bool clamp;
        Vector3 offset;
        const char* what;
    };
    const Case cases[] = {
        {{400, 300}, 0, 0, 0, false, {0, 0, 0}, "centre: the body's own centre"},
        {{400, 300}, 0, 50, 500, true, {0, 0, 0}, "within 0.01 of the centre: no offset, whatever the ring"},
        {{400, 300}, 100, 0, 0, false, {0, 0, -100}, "raised plane"},
        {{400, 300}, 100, 0, 50, true, {0, 0, -50}, "raised plane, outer circle 50"},
        {{400, 300}, 100, 150, 500, true, {0, 0, -150}, "raised plane, pushed out to the inner circle"},
        {{700, 300}, 0, 0, 0, false, {1414.2136f, 0, 0}, "off centre"},
        {{700, 300}, 0, 0, 500, true, {500, 0, 0}, "off centre, on the outer circle"},
    };
    for (const Case& c : cases) {
        camera.cursor = c.cursor;
        GalaxyPosition position;
        Vector3 offset{9, 9, 9};
        ASSERT_TRUE(IntersectCursorWithOrbitPlane(View(), body, position, &offset, c.height, c.minimum, c.maximum,
                                                  c.clamp))
            << c.what;
        EXPECT_NEAR(offset.x, c.offset.x, 0.05f) << c.what;
        EXPECT_NEAR(offset.y, c.offset.y, 0.05f) << c.what;
        EXPECT_NEAR(offset.z, c.offset.z, 0.05f) << c.what;
        const Vector3 fromBody = position.GetOffsetTo(body.basis.position);
        EXPECT_NEAR(fromBody.x, c.offset.x, 0.05f) << c.what;
        EXPECT_NEAR(fromBody.z, c.offset.z, 0.05f) << c.what;
    }
}

TEST_F(CursorPlanes, NoPointWhenTheRayRunsAlongThePlaneOrAwayFromIt)
{
    struct Case {
        Matrix3 axes;
        GalaxyPosition eye;
        const char* what;
    };
    const Case cases[] = {
        {IdentityMatrix3(), Mid(50000, 50000, 49000), "looking along the body's plane"},
        {Axes({1, 0, 0}, {0, kHalfRoot2, -kHalfRoot2}, {0, kHalfRoot2, kHalfRoot2}), Mid(50000, 51000, 49000),
         "looking up, away from the plane below"},
    };
    for (const Case& c : cases) {
        SetUpTestCamera(camera, {c.axes, c.eye});
        camera.cursor = {400, 300};
        GalaxyPosition position(1, 2, 3, {4, 5, 6});
        Vector3 offset{7, 8, 9};
        EXPECT_FALSE(IntersectCursorWithOrbitPlane(View(), body, position, &offset, 0, 0, 0, false)) << c.what;
        EXPECT_EQ(position, GalaxyPosition(1, 2, 3, {4, 5, 6})) << c.what;
        EXPECT_EQ(offset.x, 7.0f) << c.what;
        float change = 3.0f;
        if (c.eye.local.y == 50000.0f)
            continue; // the camera-facing plane is always met looking along the body's plane
        EXPECT_FALSE(GetCursorHeightChange(View(), body, change, {}, -2000.0f, 1000.0f)) << c.what;
        EXPECT_EQ(change, 3.0f) << c.what;
    }
}

// Looking along +z at the body 1000 ahead, the cursor at (400, 150) has
// the ray (0, 0.5, 1) pass 500 above the centre; at (400, 450) 500 below.
// Upside down the body calls above negative; the maximum caps the size.
TEST_F(CursorPlanes, HeightChangeFollowsTheBodysUpAxis)
{
    SetUpTestCamera(camera, {IdentityMatrix3(), Mid(50000, 50000, 49000)});
    const Matrix3 upsideDown = Axes({1, 0, 0}, {0, -1, 0}, {0, 0, -1});
    struct Case {
        Point cursor;
        Matrix3 bodyAxes;
        float maximum;
        float change;
    };
    const Case cases[] = {
        {{400, 150}, IdentityMatrix3(), 1000, 500},
        {{400, 450}, IdentityMatrix3(), 1000, -500},
        {{400, 150}, IdentityMatrix3(), 200, 200},
        {{400, 150}, upsideDown, 1000, -500},
    };
    for (const Case& c : cases) {
        camera.cursor = c.cursor;
        body.basis.orientation = c.bodyAxes;
        float change = 0.0f;
        ASSERT_TRUE(GetCursorHeightChange(View(), body, change, {}, 0.0f, c.maximum));
        EXPECT_NEAR(change, c.change, 0.05f);
    }
}

TEST_F(CursorPlanes, TargetPointOfAnIndicator)
{
    TargetPoint none;
    EXPECT_EQ(none.GetTargetPosition(View()), GalaxyPosition());

    TargetPoint point{&body, false, {10, 0, 0}, 5};
    EXPECT_EQ(point.GetTargetPosition(View()), Mid());
    point.hasPosition = true;
    const Vector3 offset = point.GetTargetOffset(View());
    EXPECT_EQ(offset.y, 5.0f);
    EXPECT_EQ(point.GetTargetPosition(View()), Mid(50010, 50005, 50000));
}

TEST(CursorPlaneCircles, RadiusOfTheCircleAtAHeight)
{
    EXPECT_FLOAT_EQ(CircleRadiusAtHeight(5.0f, 3.0f), 4.0f);
    EXPECT_EQ(CircleRadiusAtHeight(5.0f, -5.0f), 0.0f);
    EXPECT_EQ(CircleRadiusAtHeight(0.0f, 0.0f), 0.0f);
}

} // namespace
} // namespace Tarv
