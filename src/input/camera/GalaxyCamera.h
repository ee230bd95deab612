#pragma once
// The viewpoint the galaxy is seen from: a basis (position and turn), a
// perspective (vertical field of view, near and far distances), a viewport,
// the matrices made of them and the frustum that culls bounding spheres.
//
// Drawing is camera-relative: a galaxy position becomes a float offset from
// the camera before it is projected or culled, so the view matrix is a pure
// rotation. Points are row vectors (p' = p x M); a basis's rows are its
// right, up and forward axes; camera space has x right, y up, z forward.
//
// Only the basis is saved ("Basis"); the perspective, viewport and matrices
// belong to the display and stay as they are when a camera is read.

#include "archive/Archivable.h"
#include "foundation/math/IntRect.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Matrix4.h"
#include "foundation/math/Plane.h"
#include "foundation/math/Sphere.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyBasis.h"
#include "foundation/space/GalaxyPosition.h"

#include <cstdint>

namespace Tarv {

class GalaxyCamera;

// Where on the back buffer the camera draws, and its depth range.
struct CameraViewport {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    float minDepth = 0.0f;
    float maxDepth = 0.0f;
};

// What a camera sees, in camera space: four side planes through the eye
// (normals outward), the far corners and a sphere around the whole volume.
// Near and far are tested on depth, not by planes.
class GalaxyFrustrum {
public:
    enum Classification : int32_t { kOutside = 0, kIntersecting = 1, kInside = 2 };

    explicit GalaxyFrustrum(GalaxyCamera& owner) : camera(&owner) {}
    GalaxyFrustrum(const GalaxyFrustrum&) = delete;
    GalaxyFrustrum& operator=(const GalaxyFrustrum&) = delete;
    virtual ~GalaxyFrustrum() = default;

    // Planes, corners and sphere from the camera; nothing while the
    // viewport has no height.
    void Update();
    // 0 outside, 1 intersecting, 2 wholly inside. A sphere that only
    // touches a boundary is not outside.
    int32_t ClassifySphere(const GalaxyPosition& position, float radius) const;

    GalaxyCamera* camera;
    Plane topPlane;
    Plane bottomPlane;
    Plane rightPlane;
    Plane leftPlane;
    Vector3 topLeft;
    Vector3 topRight;
    Vector3 bottomLeft;
    Vector3 bottomRight;
    Sphere boundingSphere{Vector3{-1.0f, -1.0f, -1.0f}, -1.0f};
};

// A projected point: unrounded screen pixels and the depth in the
// viewport's depth range.
struct ScreenProjection {
    float x = 0.0f;
    float y = 0.0f;
    float depth = 0.0f;
};

class GalaxyCamera : public Archivable {
public:
    // Pixels around the screen centre within which a projected point snaps
    // to the centre.
    static constexpr int32_t kCentreSnap = 2;

    // The default basis, no perspective or viewport yet; the matrices
    // computed as far as they can be.
    GalaxyCamera();
    GalaxyCamera(const GalaxyCamera&) = delete;
    GalaxyCamera& operator=(const GalaxyCamera&) = delete;
    virtual ~GalaxyCamera() = default;

    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // Copies position and orientation, then refreshes the view matrix and
    // the inverse orientation.
    void SetBasis(const GalaxyBasis& newBasis);
    // Sets the perspective and refreshes the frustum and the projection.
    void SetPerspective(float fieldOfViewRadians, float nearPlane, float farPlane);
    // The display's size: the full back buffer, depth 0 to 1; refreshes the
    // frustum and the projection.
    void SetDisplaySize(uint32_t width, uint32_t height);

    void UpdateViewMatrix();
    void UpdateInverseOrientation();
    // The perspective (and tile) projection when the viewport has height;
    // the view-projection product in every case.
    void UpdateProjection();

    const GalaxyPosition& Position() const { return basis.position; }
    Vector3 Right() const { return basis.orientation.Row(0); }
    Vector3 Up() const { return basis.orientation.Row(1); }
    Vector3 Forward() const { return basis.orientation.Row(2); }
    // The camera-relative offset of a galaxy position, as culling,
    // projection and picking take it.
    Vector3 OffsetTo(const GalaxyPosition& position) const;

    // Whether the position's depth is beyond the near distance.
    bool IsBeyondNearPlane(const GalaxyPosition& position) const;
    // False, output untouched, for an offset at or behind the camera plane.
    bool ProjectOffset(const Vector3& offset, ScreenProjection& out) const;
    // Rounded down to whole pixels; within 2 pixels of the screen centre on
    // both axes the point is the centre. Nothing written on failure.
    bool ProjectOffsetToScreenPoint(const Vector3& offset, Point& point, float* depth = nullptr) const;
    bool ProjectToScreenPoint(const GalaxyPosition& position, Point& point, float* depth = nullptr) const;
    // Unrounded x and y (depth 0); (0, 0) for a position not in front of
    // the camera.
    ScreenProjection ProjectToScreen(const GalaxyPosition& position) const;
    // The pixel height of the sphere's vertical diameter on screen; a point
    // that does not project counts as (0, 0), and then the answer is false.
    bool GetSphereScreenHeight(const GalaxyPosition& position, float radius, int32_t& height) const;
    // A galaxy position on the ray from the camera through the cursor's
    // screen point: callers use only the direction to it.
    GalaxyPosition GetCursorPickPosition() const;
    GalaxyPosition GetPickPosition(const Point& screenPoint) const;
    // The viewport's centre in whole pixels.
    Point ScreenCentre() const;

    bool tileMode = false;
    int32_t tileColumn = 0;
    int32_t tileRow = 0;
    int32_t tileCount = 0;
    GalaxyBasis basis;
    GalaxyFrustrum frustum;
    float fieldOfView = 0.0f;
    float nearDistance = 0.0f;
    float farDistance = 0.0f;
    CameraViewport viewport;
    Matrix4 viewMatrix;
    Matrix4 projectionMatrix;
    Matrix4 viewProjectionMatrix;
    Matrix3 inverseOrientation;
    // The cursor on screen, in the viewport's pixels; the pointer handling
    // keeps it current.
    Point cursor;
};

} // namespace Tarv
