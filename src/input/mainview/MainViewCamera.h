#pragma once
// What the main view asks of the camera of one view: where the eye is and
// where it looks, how a point or a sphere lands on the screen, whether a
// sphere lies in the view's frustum, and the ray through a screen point.
// Positions are taken relative to the eye (camera-relative drawing).

#include "foundation/math/IntRect.h"
#include "foundation/math/Vector3.h"
#include "foundation/space/GalaxyPosition.h"
#include "input/camera/CursorPlanes.h"

#include <cstdint>

namespace Tarv {

class MainViewCamera {
public:
    virtual ~MainViewCamera() = default;

    virtual const GalaxyPosition& GetPosition() const = 0;
    // The unit axis the camera looks along.
    virtual Vector3 GetForward() const = 0;
    virtual IntSize GetScreenSize() const = 0;
    // The point an offset from the eye lands on and its depth; false when it
    // lies behind the eye.
    virtual bool ProjectOffsetToScreenPoint(const Vector3& offset, Point& point, float& depth) const = 0;
    // The height in pixels of a sphere (its centre an offset from the eye)
    // on screen; 0 when it lies behind the eye.
    virtual int32_t GetSphereScreenSize(const Vector3& centreOffset, float radius) const = 0;
    // 0 outside the frustum, 1 inside, 2 across its bounds.
    virtual int32_t ClassifySphere(const Vector3& centreOffset, float radius) const = 0;
    // The unit direction from the eye through the screen point.
    virtual Vector3 GetPickDirection(Point screenPoint) const = 0;
    // The view's galaxy camera in the frame with its cursor at the point,
    // for the cursor's planes; no camera without one.
    virtual CameraViewFrame GetCursorFrame(Point /*cursor*/, int32_t /*frame*/) const { return {}; }
};

} // namespace Tarv
