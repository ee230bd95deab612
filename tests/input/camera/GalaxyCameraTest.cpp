// The galaxy camera: culling spheres by its frustum, projecting points to
// the screen, its matrices and what of it is saved. The camera is the one
// of CameraTesting.h (800 x 600, right angle of view, near 10, far 1000).
#include "input/camera/CameraTesting.h"
#include "input/camera/GalaxyCamera.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tarv {
namespace {

using namespace TestKit;

// Looking along +x from the middle of sector (2, -1, 3), so culling works
// in the camera's own axes: right -z, up +y, forward +x.
GalaxyBasis Sideways()
{
    return GalaxyBasis(Axes({0, 0, -1}, {0, 1, 0}, {1, 0, 0}), GalaxyPosition(2, -1, 3, {50000, 50000, 50000}));
}

// A galaxy position at camera-space (x, y, z) of the sideways camera.
GalaxyPosition InCameraSpace(const GalaxyCamera& camera, const Vector3& c)
{
    return camera.Position().Offset(camera.Right() * c.x + camera.Up() * c.y + camera.Forward() * c.z);
}

// The side planes' normals are (-0.6, 0, -0.8), (0.6, 0, -0.8) for left
// and right (from (-+1000, 0, -1333.33)) and (0, +-0.7071, -0.7071) for
// top and bottom; the frustum's sphere is centred at depth 500 with radius
// sqrt(1333.33^2 + 1000^2 + 500^2) = 1740.
TEST(GalaxyCamera, FrustumClassifiesSpheres)
{
    GalaxyCamera camera;
    SetUpTestCamera(camera, Sideways());
    struct Case {
        Vector3 centre;
        float radius;
        int32_t expected;
        const char* what;
    };
    const Case cases[] = {
        {{0, 0, 500}, 10, 2, "well inside"},
        {{0, 0, 5}, 5, 1, "touches the near distance exactly"},
        {{0, 0, 4}, 5, 0, "short of the near distance"},
        {{0, 0, -100}, 5, 0, "behind the camera"},
        {{0, 0, 1002}, 5, 1, "across the far distance"},
        {{0, 0, 1006}, 5, 0, "beyond the far distance"},
        {{-500, 0, 300}, 10, 0, "left of the left plane by 60"},
        {{-400, 0, 300}, 10, 1, "centred on the left plane"},
        {{0, 600, 500}, 10, 0, "above the top plane by 70.7"},
        {{0, -500, 500}, 10, 1, "centred on the bottom plane"},
        {{5000, 0, 500}, 10, 0, "outside the frustum's sphere"},
        {{0, 0, 500}, 5000, 1, "holding the whole frustum"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(camera.frustum.ClassifySphere(InCameraSpace(camera, c.centre), c.radius), c.expected) << c.what;
}

TEST(GalaxyCamera, FrustumPlanesAndSphereFollowThePerspective)
{
    GalaxyCamera camera;
    SetUpTestCamera(camera, Sideways());
    const GalaxyFrustrum& f = camera.frustum;
    EXPECT_NEAR(f.leftPlane.a, -0.6f, 1e-5f);
    EXPECT_NEAR(f.leftPlane.c, -0.8f, 1e-5f);
    EXPECT_NEAR(f.rightPlane.a, 0.6f, 1e-5f);
    EXPECT_NEAR(f.topPlane.b, 0.70710677f, 1e-5f);
    EXPECT_NEAR(f.bottomPlane.b, -0.70710677f, 1e-5f);
    EXPECT_NEAR(f.topLeft.x, -1333.3334f, 1e-2f);
    EXPECT_NEAR(f.topLeft.y, 1000.0f, 1e-2f);
    EXPECT_NEAR(f.boundingSphere.position.z, 500.0f, 1e-4f);
    EXPECT_NEAR(f.boundingSphere.radius, 1740.05f, 1e-2f);
}

// Unset, the frustum's sphere is centred at (-1, -1, -1) with radius -1:
// only a sphere of radius 1 at that very point reaches it, and then the
// zero planes and distances call it intersecting.
TEST(GalaxyCamera, BeforeTheViewportTheConstructedFrustumCulls)
{
    GalaxyCamera camera;
    EXPECT_EQ(camera.frustum.ClassifySphere(Mid(), 1.0f), 0);
    EXPECT_EQ(camera.frustum.ClassifySphere(GalaxyPosition(0, 0, 0, {-1, -1, -1}), 1.0f), 1);
    Point untouched{7, 7};
    EXPECT_FALSE(camera.ProjectToScreenPoint(Mid(0, 0, 100), untouched));
    EXPECT_EQ(untouched.x, 7);
}

// (x, y, z) lands at (400 + 300 x / z, 300 - 300 y / z); depth runs from 0
// at the near distance to 1 at the far: 1000 (z - 10) / (990 z).
TEST(GalaxyCamera, ProjectsToPixelsAndSnapsToTheCentre)
{
    GalaxyCamera camera;
    SetUpTestCamera(camera, Sideways());
    struct Case {
        Vector3 at;
        Point expected;
        const char* what;
    };
    const Case cases[] = {
        {{100, 0, 100}, {700, 300}, "right"},
        {{0, 50, 100}, {400, 150}, "up"},
        {{0.625f, -0.625f, 75}, {400, 300}, "2.5 pixels off on both axes: floored to 2, the centre"},
        {{0.875f, -0.625f, 75}, {403, 302}, "3.5 pixels right: not snapped"},
    };
    for (const Case& c : cases) {
        Point point;
        float depth = -1.0f;
        ASSERT_TRUE(camera.ProjectToScreenPoint(InCameraSpace(camera, c.at), point, &depth)) << c.what;
        EXPECT_EQ(point.x, c.expected.x) << c.what;
        EXPECT_EQ(point.y, c.expected.y) << c.what;
        EXPECT_NEAR(depth, 1000.0f * (c.at.z - 10.0f) / (990.0f * c.at.z), 1e-5f) << c.what;
    }
    const ScreenProjection exact = camera.ProjectToScreen(InCameraSpace(camera, {0.625f, 0, 75}));
    EXPECT_NEAR(exact.x, 402.5f, 1e-3f);
    const ScreenProjection behind = camera.ProjectToScreen(InCameraSpace(camera, {10, 10, -5}));
    EXPECT_EQ(behind.x, 0.0f);
    EXPECT_EQ(behind.y, 0.0f);
    EXPECT_TRUE(camera.IsBeyondNearPlane(InCameraSpace(camera, {0, 0, 11})));
    EXPECT_FALSE(camera.IsBeyondNearPlane(InCameraSpace(camera, {0, 0, 10})));
}

// A sphere of radius 50 at depth 100 spans y 150 to 450; one centred in
// the camera plane projects neither end, and says so with a height of 0.
TEST(GalaxyCamera, SphereScreenHeight)
{
    GalaxyCamera camera;
    SetUpTestCamera(camera, Sideways());
    int32_t height = -1;
    EXPECT_TRUE(camera.GetSphereScreenHeight(InCameraSpace(camera, {0, 0, 100}), 50.0f, height));
    EXPECT_EQ(height, 300);
    height = 77;
    EXPECT_FALSE(camera.GetSphereScreenHeight(InCameraSpace(camera, {0, 0, 0}), 50.0f, height));
    EXPECT_EQ(height, 0);
}

// Tile (0, 0) of a 2 x 2 split shows the top left quarter: what the whole
// view puts at (200, 150) the tile puts at its centre.
TEST(GalaxyCamera, TiledProjectionShowsOneTile)
{
    GalaxyCamera camera;
    SetUpTestCamera(camera, Sideways());
    // x / z = -2/3 and y / z = 1/2.
    const GalaxyPosition quarter = InCameraSpace(camera, {-200, 150, 300});
    const ScreenProjection whole = camera.ProjectToScreen(quarter);
    EXPECT_NEAR(whole.x, 200.0f, 1e-3f);
    EXPECT_NEAR(whole.y, 150.0f, 1e-3f);
    camera.tileMode = true;
    camera.tileCount = 2;
    camera.UpdateProjection();
    const ScreenProjection tiled = camera.ProjectToScreen(quarter);
    EXPECT_NEAR(tiled.x, 400.0f, 1e-3f);
    EXPECT_NEAR(tiled.y, 300.0f, 1e-3f);
}

TEST(GalaxyCamera, ViewMatrixIsTheTransposedOrientation)
{
    GalaxyCamera camera;
    SetUpTestCamera(camera, Sideways());
    // Row vector (1, 0, 0) x view = its components along the camera axes.
    EXPECT_EQ(camera.viewMatrix.m[0][2], 1.0f);
    EXPECT_EQ(camera.viewMatrix.m[2][0], -1.0f);
    EXPECT_EQ(camera.viewMatrix.m[3][3], 1.0f);
    EXPECT_EQ(camera.inverseOrientation.Row(0).z, 1.0f);
}

// The pick ray through the centre runs along the forward axis; through
// (700, 300) it runs through camera-space (100, 0, 100).
TEST(GalaxyCamera, CursorPickPositionLiesOnTheCursorRay)
{
    GalaxyCamera camera;
    SetUpTestCamera(camera, Sideways());
    camera.cursor = {400, 300};
    Vector3 ray = NormalizedVector3(camera.GetCursorPickPosition().GetOffsetTo(camera.Position()));
    EXPECT_NEAR(ray.x, 1.0f, 1e-5f);
    camera.cursor = {700, 300};
    ray = NormalizedVector3(camera.GetCursorPickPosition().GetOffsetTo(camera.Position()));
    EXPECT_NEAR(ray.x, 0.70710677f, 1e-4f);
    EXPECT_NEAR(ray.z, -0.70710677f, 1e-4f);
}

// Only the basis is saved; a camera read back keeps its own perspective
// and viewport and takes the matrices of the basis read.
TEST(GalaxyCamera, SavesOnlyItsBasis)
{
    GalaxyCamera saved;
    SetUpTestCamera(saved, Sideways());
    RecordingArchive archive;
    saved.Write(archive);
    ASSERT_FALSE(archive.Lines().empty());
    EXPECT_EQ(archive.Lines().front().rfind("Basis", 0), 0u);

    GalaxyCamera loaded;
    loaded.SetDisplaySize(640, 480);
    loaded.SetPerspective(1.0f, 5.0f, 50.0f);
    archive.Rewind();
    loaded.Read(archive);
    EXPECT_EQ(loaded.basis, saved.basis);
    EXPECT_EQ(loaded.viewport.width, 640u);
    EXPECT_EQ(loaded.fieldOfView, 1.0f);
    EXPECT_EQ(loaded.viewMatrix, saved.viewMatrix);
}

} // namespace
} // namespace Tarv
