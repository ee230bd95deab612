#pragma once
// The axes of a quad that lies along a direction and turns about it to face
// the camera, as beams and exhaust trails draw: up is the direction, right
// runs across it, one unit long so that a quad's width is what it is given.
// Positions are relative to the camera.

#include "foundation/math/Vector3.h"
#include "media/render/Billboard.h"

namespace Tarv {

// `direction` is of unit length; `centre` is where the quad lies. A quad
// seen end-on has no right axis and is drawn as a line.
inline BillboardAxes StripAxesFacingCamera(const Vector3& direction, const Vector3& centre)
{
    BillboardAxes axes = GetFacingBillboardAxes(direction, NormalizedVector3(-centre), 0.0f);
    NormalizeVector3(axes.right);
    return axes;
}

} // namespace Tarv
