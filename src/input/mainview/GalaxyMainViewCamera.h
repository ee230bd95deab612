#pragma once
// The galaxy camera as the main view asks it (MainViewCamera): the view's
// frustum, projection and cursor ray. It follows the scene camera of the
// galaxy view each frame.

#include "input/camera/GalaxyCamera.h"
#include "input/mainview/MainViewCamera.h"

namespace Tarv {

struct SceneCamera;

class GalaxyMainViewCamera final : public MainViewCamera {
public:
    explicit GalaxyMainViewCamera(GalaxyCamera& camera) : camera_(camera) {}

    // The eye and its turn from the scene camera.
    void Follow(const SceneCamera& scene);

    const GalaxyPosition& GetPosition() const override { return camera_.Position(); }
    Vector3 GetForward() const override { return camera_.Forward(); }
    IntSize GetScreenSize() const override;
    bool ProjectOffsetToScreenPoint(const Vector3& offset, Point& point, float& depth) const override;
    int32_t GetSphereScreenSize(const Vector3& centreOffset, float radius) const override;
    int32_t ClassifySphere(const Vector3& centreOffset, float radius) const override;
    Vector3 GetPickDirection(Point screenPoint) const override;
    CameraViewFrame GetCursorFrame(Point cursor, int32_t frame) const override;

    GalaxyCamera& Camera() const { return camera_; }

private:
    GalaxyCamera& camera_;
};

} // namespace Tarv
