/*
 * Builds flat quads in 3D and queues them for drawing. A caller gets a pair of right and up axes,
 * scales them by the anchor's extents and the size into four corner offsets, and passes those with
 * a position to a draw function. The draw functions all end in DrawBillboardQuadWithTexCoords,
 * which hands one quad to the shared Prim3D. Nothing is kept here between calls, so corners may be
 * computed once and drawn at many positions.
 */
#include "media/render/Billboard.h"

#include "foundation/math/FloatMath.h"
#include "media/render/Prim3D.h"

namespace Tarv {

namespace {

BillboardAxes Turned(const BillboardAxes& axes, const Vector3& axis, float angle)
{
    // The negated test also catches a NaN angle, which leaves the axes as they are.
    if (!(AbsFloat(angle) > 0.0f))
        return axes;
    Matrix3 rotation;
    MakeAxisAngleMatrix(rotation, axis, angle);
    return BillboardAxes{RotateVector3(axes.right, rotation), RotateVector3(axes.up, rotation)};
}

} // namespace

BillboardAxes GetBasisBillboardAxes(const Matrix3& basis)
{
    return BillboardAxes{RotateVector3(Vector3{1.0f, 0.0f, 0.0f}, basis),
                         RotateVector3(Vector3{0.0f, 1.0f, 0.0f}, basis)};
}

bool RotateBillboardAxes(const BillboardAxes& axes, const Matrix3& basis, float angle, BillboardAxes& result)
{
    // Set before the test, so result is valid whichever value is returned.
    result = axes;
    if (!(AbsFloat(angle) > 0.0f))
        return false;
    result = Turned(axes, RotateVector3(Vector3{0.0f, 0.0f, 1.0f}, basis), angle);
    return true;
}

BillboardAxes GetFacingBillboardAxes(const Vector3& up, const Vector3& direction, float angle)
{
    // Right has length 1 only for unit vectors at right angles; parallel ones give a zero right
    // and a quad without width.
    return Turned(BillboardAxes{Cross(direction, up), up}, -direction, angle);
}

BillboardAxes GetCameraBillboardAxes(const Matrix3& cameraBasis, float angle)
{
    return Turned(BillboardAxes{cameraBasis.Row(0), cameraBasis.Row(2)}, cameraBasis.Row(1), angle);
}

BillboardAxes GetMirroredBillboardAxes(const Matrix3& basis, float angle)
{
    return Turned(BillboardAxes{-basis.Row(0), basis.Row(1)}, basis.Row(2), angle);
}

BillboardCorners ComputeBillboardCorners(const BillboardAxes& axes, const BillboardExtents& extents, float width,
                                         float height)
{
    // Extents are signed: for the top-left anchor {0, 0, 1, -1} with width 4 and height 2, the
    // corners lie at (0, 0), (4, 0), (4, -2) and (0, -2) along right and up.
    const Vector3 left = axes.right * (extents.left * width);
    const Vector3 right = axes.right * (extents.right * width);
    const Vector3 top = axes.up * (extents.top * height);
    const Vector3 bottom = axes.up * (extents.bottom * height);
    return BillboardCorners{left + top, right + top, right + bottom, left + bottom};
}

void DrawBillboardQuadWithTexCoords(const Color& colour, const BillboardCorners& corners, const Vector3& position,
                                    const TextureQuad& uv)
{
    Prim3D::Quad quad;
    for (int32_t i = 0; i < 4; ++i)
        quad.corners[i] = position + corners[i];
    quad.colourA = colour;
    quad.colourB = colour;
    quad.uv = uv;
    GetPrim3D().QueueQuad(quad);
}

void DrawBillboardQuad(const Color& colour, const BillboardCorners& corners, const Vector3& position)
{
    DrawBillboardQuadWithTexCoords(colour, corners, position, TextureQuad{});
}

void DrawBillboardQuadWithUV(const Color& colour, const BillboardCorners& corners, const Vector3& position,
                             float uLeft, float uRight, float vTop, float vBottom)
{
    // Must follow the corner order, top-left first and then round by the right, or the image is
    // twisted.
    const TextureQuad uv{{TexturePoint{uLeft, vTop}, TexturePoint{uRight, vTop}, TexturePoint{uRight, vBottom},
                          TexturePoint{uLeft, vBottom}}};
    DrawBillboardQuadWithTexCoords(colour, corners, position, uv);
}

} // namespace Tarv
