#pragma once
// Billboards: camera- or basis-facing quads drawn through the 3D batcher.
// A billboard's right and up axes come from a basis, a facing direction or
// the camera, optionally turned by an angle; its anchor (BillboardAnchor.h)
// places the quad around its position.

#include "foundation/math/Color.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Vector3.h"
#include "media/render/BillboardAnchor.h"
#include "media/render/TextureQuad.h"

#include <array>

namespace Tarv {

struct BillboardAxes {
    Vector3 right;
    Vector3 up;
};

// Offsets of the four corners from the billboard's position: top-left,
// top-right, bottom-right, bottom-left.
using BillboardCorners = std::array<Vector3, 4>;

// The basis's first and second axes.
BillboardAxes GetBasisBillboardAxes(const Matrix3& basis);
// The axes turned about the basis's third axis; false (a plain copy) for
// an angle of 0.
bool RotateBillboardAxes(const BillboardAxes& axes, const Matrix3& basis, float angle, BillboardAxes& result);
// right = direction x up; turned about the reversed direction.
BillboardAxes GetFacingBillboardAxes(const Vector3& up, const Vector3& direction, float angle);
// The camera's rows 0 and 2, turned about row 1.
BillboardAxes GetCameraBillboardAxes(const Matrix3& cameraBasis, float angle);
// Row 0 reversed and row 1, turned about row 2.
BillboardAxes GetMirroredBillboardAxes(const Matrix3& basis, float angle);

BillboardCorners ComputeBillboardCorners(const BillboardAxes& axes, const BillboardExtents& extents, float width,
                                         float height);

// Queue one 3D quad at position + each corner, both colours the given one.
void DrawBillboardQuad(const Color& colour, const BillboardCorners& corners, const Vector3& position);
void DrawBillboardQuadWithTexCoords(const Color& colour, const BillboardCorners& corners, const Vector3& position,
                                    const TextureQuad& uv);
void DrawBillboardQuadWithUV(const Color& colour, const BillboardCorners& corners, const Vector3& position,
                             float uLeft, float uRight, float vTop, float vBottom);

} // namespace Tarv
