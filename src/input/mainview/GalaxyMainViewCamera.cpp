/*
 * Answers the main view's questions by forwarding them to a galaxy camera it shares by reference.
 * Follow sets that camera's basis from the scene camera, so it must run before a frame's queries.
 * Callers give spheres as offsets from the eye, and the sphere queries add the eye's position back
 * because the galaxy camera takes galaxy positions.
 */
#include "input/mainview/GalaxyMainViewCamera.h"

#include "media/scene/SceneCamera.h"

namespace Tarv {

void GalaxyMainViewCamera::Follow(const SceneCamera& scene)
{
    camera_.SetBasis(GalaxyBasis(scene.orientation, scene.position));
}

IntSize GalaxyMainViewCamera::GetScreenSize() const
{
    return {static_cast<int32_t>(camera_.viewport.width), static_cast<int32_t>(camera_.viewport.height)};
}

bool GalaxyMainViewCamera::ProjectOffsetToScreenPoint(const Vector3& offset, Point& point, float& depth) const
{
    // Depth is the distance along the view axis, written even when the projection below fails.
    depth = Dot(offset, camera_.Forward());
    return camera_.ProjectOffsetToScreenPoint(offset, point);
}

int32_t GalaxyMainViewCamera::GetSphereScreenSize(const Vector3& centreOffset, float radius) const
{
    int32_t height = 0;
    camera_.GetSphereScreenHeight(camera_.Position().Offset(centreOffset), radius, height);
    return height;
}

int32_t GalaxyMainViewCamera::ClassifySphere(const Vector3& centreOffset, float radius) const
{
    return camera_.frustum.ClassifySphere(camera_.Position().Offset(centreOffset), radius);
}

Vector3 GalaxyMainViewCamera::GetPickDirection(Point screenPoint) const
{
    return NormalizedVector3(camera_.GetPickPosition(screenPoint).GetOffsetTo(camera_.Position()));
}

CameraViewFrame GalaxyMainViewCamera::GetCursorFrame(Point cursor, int32_t frame) const
{
    // Moves the shared camera's cursor; the frame returned points at that camera, not at a copy.
    camera_.cursor = cursor;
    return {&camera_, 0, frame};
}

} // namespace Tarv
