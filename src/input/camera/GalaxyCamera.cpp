/*
 * Keeps a camera's matrices and frustum in step with its basis, perspective and viewport, and
 * converts between galaxy positions and screen pixels. A new basis rebuilds the view matrix and
 * inverse orientation; a new perspective or viewport rebuilds the frustum and projection; both
 * remake the view-projection product. Culling and projection start from a position's offset to the
 * camera, and picking runs the projection backwards. Code that writes the public fields directly
 * has to call the matching updates itself.
 */
#include "input/camera/GalaxyCamera.h"

#include "archive/Archive.h"
#include "foundation/math/FloatMath.h"

#include <cmath>
#include <cstdlib>

namespace Tarv {

namespace {

// The depth at which the cursor is unprojected: deep enough that the
// direction keeps its precision once added to a galaxy position.
constexpr float kPickDepth = 1000.0f;

// Divides by the height, so callers first check that it is not zero.
float Aspect(const CameraViewport& viewport)
{
    return static_cast<float>(viewport.width) / static_cast<float>(viewport.height);
}

Vector3 ToCameraSpace(const GalaxyCamera& camera, const Vector3& v)
{
    return {Dot(v, camera.Right()), Dot(v, camera.Up()), Dot(v, camera.Forward())};
}

// Row vector (v, 1) times the matrix, all four terms.
void TransformHomogeneous(const Vector3& v, const Matrix4& m, float out[4])
{
    for (int32_t j = 0; j < 4; ++j)
        out[j] = v.x * m.m[0][j] + v.y * m.m[1][j] + v.z * m.m[2][j] + m.m[3][j];
}

} // namespace

void GalaxyFrustrum::Update()
{
    const CameraViewport& viewport = camera->viewport;
    if (viewport.height == 0)
        return;
    const float t = std::tan(camera->fieldOfView * 0.5f);
    const float far = camera->farDistance;
    const float halfHeight = t * far;
    const float halfWidth = Aspect(viewport) * t * far;
    topLeft = {-halfWidth, halfHeight, far};
    topRight = {halfWidth, halfHeight, far};
    bottomLeft = {-halfWidth, -halfHeight, far};
    bottomRight = {halfWidth, -halfHeight, far};
    const Vector3 eye;
    // The order of the points sets which way each normal faces. ClassifySphere reads a positive
    // distance as outside, so swapping two points would reverse its answer for that plane.
    leftPlane = PlaneFromPoints(eye, topLeft, bottomLeft);
    rightPlane = PlaneFromPoints(eye, bottomRight, topRight);
    topPlane = PlaneFromPoints(eye, topRight, topLeft);
    bottomPlane = PlaneFromPoints(eye, bottomLeft, bottomRight);
    // Centred halfway to the far plane, the sphere passes through the four far corners and holds
    // the eye. With t = 1, aspect 2 and far 1000, the centre is at depth 500 and the radius about
    // 2291.
    const float halfFar = far * 0.5f;
    boundingSphere.position = {0.0f, 0.0f, halfFar};
    boundingSphere.radius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight + halfFar * halfFar);
}

int32_t GalaxyFrustrum::ClassifySphere(const GalaxyPosition& position, float radius) const
{
    const Vector3 c = ToCameraSpace(*camera, camera->OffsetTo(position));
    const Vector3 toSphere = c - boundingSphere.position;
    const float reach = radius + boundingSphere.radius;
    if (LengthSquared(toSphere) > reach * reach)
        return kOutside;
    const float nearDistance = camera->nearDistance;
    const float farDistance = camera->farDistance;
    if (c.z + radius < nearDistance || c.z - radius > farDistance)
        return kOutside;
    // The side planes pass through the eye and each is parallel to one
    // camera axis, so two terms of each are zero.
    const float distances[] = {leftPlane.a * c.x + leftPlane.c * c.z, rightPlane.a * c.x + rightPlane.c * c.z,
                               topPlane.b * c.y + topPlane.c * c.z, bottomPlane.b * c.y + bottomPlane.c * c.z};
    bool inside = true;
    for (const float distance : distances) {
        if (distance > radius)
            return kOutside;
        // The loop goes on after inside turns false, since a later plane can still reject the
        // sphere. With radius 10, a distance of -5 rules out inside but not intersecting.
        inside = inside && distance < -radius;
    }
    if (inside && c.z + radius < farDistance && c.z - radius > nearDistance)
        return kInside;
    return kIntersecting;
}

// The frustum is built before the perspective and viewport members, which works because its
// constructor only stores the camera's address; the updates wait for the body.
GalaxyCamera::GalaxyCamera() : frustum(*this)
{
    UpdateViewMatrix();
    UpdateInverseOrientation();
    frustum.Update();
    UpdateProjection();
}

void GalaxyCamera::Read(Archive& archive)
{
    archive.ReadObject(u"Basis", basis);
    // The matrices follow the basis read, as after any move.
    UpdateViewMatrix();
    UpdateInverseOrientation();
}

void GalaxyCamera::Write(Archive& archive)
{
    archive.WriteObject(u"Basis", basis);
}

void GalaxyCamera::SetBasis(const GalaxyBasis& newBasis)
{
    basis.position = newBasis.position;
    basis.orientation = newBasis.orientation;
    // The frustum needs no update after a move: it is kept in camera space and depends on
    // perspective and viewport alone.
    UpdateViewMatrix();
    UpdateInverseOrientation();
}

void GalaxyCamera::SetPerspective(float fieldOfViewRadians, float nearPlane, float farPlane)
{
    fieldOfView = fieldOfViewRadians;
    nearDistance = nearPlane;
    farDistance = farPlane;
    frustum.Update();
    UpdateProjection();
}

void GalaxyCamera::SetDisplaySize(uint32_t width, uint32_t height)
{
    viewport = {0, 0, width, height, 0.0f, 1.0f};
    frustum.Update();
    UpdateProjection();
}

void GalaxyCamera::UpdateViewMatrix()
{
    viewMatrix = Matrix4{};
    // The transpose puts right, up and forward in the columns, so a row vector times the matrix
    // yields its dot product with each axis. It undoes the camera's turn only while those axes are
    // perpendicular and of unit length.
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 3; ++j)
            viewMatrix.m[i][j] = basis.orientation.m[j][i];
    viewMatrix.m[3][3] = 1.0f;
    viewProjectionMatrix = viewMatrix;
    MultiplyMatrix4(viewProjectionMatrix, projectionMatrix);
}

void GalaxyCamera::UpdateInverseOrientation()
{
    inverseOrientation = InvertMatrix3(basis.orientation);
}

void GalaxyCamera::UpdateProjection()
{
    if (viewport.height > 0) {
        // Left-handed, for row vectors: w is the depth, and depths from
        // near to far map to 0 .. 1.
        const float yScale = 1.0f / std::tan(fieldOfView * 0.5f);
        const float xScale = yScale / Aspect(viewport);
        const float depthRange = farDistance - nearDistance;
        projectionMatrix = Matrix4{};
        projectionMatrix.m[0][0] = xScale;
        projectionMatrix.m[1][1] = yScale;
        // With near 1 and far 101 the two depth terms are 1.01 and -1.01: depth 1 gives 0, and
        // depth 101 gives 101 / 101 = 1.
        projectionMatrix.m[2][2] = farDistance / depthRange;
        projectionMatrix.m[2][3] = 1.0f;
        projectionMatrix.m[3][2] = -nearDistance * farDistance / depthRange;
        // Magnifies the picture n times and shifts one tile into view. The shift sits in the depth
        // row, so dividing by w leaves it constant. With tileCount 2, column 0 maps x to 2x + 1,
        // filling the view with the left half; row 0 maps y to 2y - 1, the top half.
        if (tileMode) {
            const auto n = static_cast<float>(tileCount);
            projectionMatrix.m[0][0] *= n;
            projectionMatrix.m[1][1] *= n;
            projectionMatrix.m[2][0] = (n - 1.0f) - 2.0f * static_cast<float>(tileColumn);
            projectionMatrix.m[2][1] = -((n - 1.0f) - 2.0f * static_cast<float>(tileRow));
        }
    }
    viewProjectionMatrix = viewMatrix;
    MultiplyMatrix4(viewProjectionMatrix, projectionMatrix);
}

Vector3 GalaxyCamera::OffsetTo(const GalaxyPosition& position) const
{
    return position.GetOffsetToByAbsolute(basis.position);
}

bool GalaxyCamera::IsBeyondNearPlane(const GalaxyPosition& position) const
{
    return Dot(OffsetTo(position), Forward()) > nearDistance;
}

bool GalaxyCamera::ProjectOffset(const Vector3& offset, ScreenProjection& out) const
{
    // The test is against the camera plane, not the near plane, so a point closer than
    // nearDistance still projects, with a depth below the viewport's range.
    if (Dot(offset, Forward()) <= 0.0f)
        return false;
    float clip[4];
    TransformHomogeneous(offset, viewProjectionMatrix, clip);
    // A camera without perspective yet has w = 0: nothing to divide by.
    if (clip[3] <= 0.0f)
        return false;
    const float ndcX = clip[0] / clip[3];
    const float ndcY = clip[1] / clip[3];
    const float ndcZ = clip[2] / clip[3];
    out.x = static_cast<float>(viewport.x) + (ndcX + 1.0f) * 0.5f * static_cast<float>(viewport.width);
    // Y is flipped because screen rows grow downwards: in a viewport 600 high at y 0, ndcY 0.5
    // lands on row 150.
    out.y = static_cast<float>(viewport.y) + (1.0f - ndcY) * 0.5f * static_cast<float>(viewport.height);
    out.depth = viewport.minDepth + ndcZ * (viewport.maxDepth - viewport.minDepth);
    return true;
}

Point GalaxyCamera::ScreenCentre() const
{
    return {static_cast<int32_t>(viewport.x + viewport.width / 2), static_cast<int32_t>(viewport.y + viewport.height / 2)};
}

bool GalaxyCamera::ProjectOffsetToScreenPoint(const Vector3& offset, Point& point, float* depth) const
{
    ScreenProjection projected;
    if (!ProjectOffset(offset, projected))
        return false;
    point = {FloorToInt(projected.x), FloorToInt(projected.y)};
    const Point centre = ScreenCentre();
    // Around a centre of (400, 300), the point (402, 298) snaps and (403, 300) does not.
    if (std::abs(point.x - centre.x) <= kCentreSnap && std::abs(point.y - centre.y) <= kCentreSnap)
        point = centre;
    if (depth)
        *depth = projected.depth;
    return true;
}

bool GalaxyCamera::ProjectToScreenPoint(const GalaxyPosition& position, Point& point, float* depth) const
{
    return ProjectOffsetToScreenPoint(OffsetTo(position), point, depth);
}

ScreenProjection GalaxyCamera::ProjectToScreen(const GalaxyPosition& position) const
{
    ScreenProjection projected;
    if (!ProjectOffset(OffsetTo(position), projected))
        return {};
    projected.depth = 0.0f;
    return projected;
}

bool GalaxyCamera::GetSphereScreenHeight(const GalaxyPosition& position, float radius, int32_t& height) const
{
    const Vector3 centre = OffsetTo(position);
    const Vector3 rise = Up() * radius;
    Point top;
    Point bottom;
    const bool topProjected = ProjectOffsetToScreenPoint(centre + rise, top);
    const bool bottomProjected = ProjectOffsetToScreenPoint(centre - rise, bottom);
    // Written even when the answer is false. Both ends have been through the centre snap, so a
    // sphere spanning rows 298 to 302 around a centre at 300 measures 0.
    height = std::abs(top.y - bottom.y);
    return topProjected && bottomProjected;
}

GalaxyPosition GalaxyCamera::GetCursorPickPosition() const
{
    return GetPickPosition(cursor);
}

GalaxyPosition GalaxyCamera::GetPickPosition(const Point& screenPoint) const
{
    float ndcX = 0.0f;
    float ndcY = 0.0f;
    float aspect = 1.0f;
    if (viewport.width > 0 && viewport.height > 0) {
        ndcX = (static_cast<float>(screenPoint.x) - static_cast<float>(viewport.x)) / static_cast<float>(viewport.width) *
                   2.0f -
               1.0f;
        ndcY = 1.0f - (static_cast<float>(screenPoint.y) - static_cast<float>(viewport.y)) /
                          static_cast<float>(viewport.height) * 2.0f;
        aspect = Aspect(viewport);
    }
    const float t = std::tan(fieldOfView * 0.5f);
    // Reverses the projection without its tile terms. Pixel (600, 150) in an 800 x 600 viewport at
    // the origin has ndc (0.5, 0.5); with t = 1 that gives about (667, 500, 1000). A viewport
    // without size leaves ndc at 0, so the ray runs straight ahead.
    const Vector3 local{ndcX * t * aspect * kPickDepth, ndcY * t * kPickDepth, kPickDepth};
    return basis.position.Offset(RotateVector3(local, basis.orientation));
}

} // namespace Tarv
