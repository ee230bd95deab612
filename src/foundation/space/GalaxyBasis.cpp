/*
 * Places an oriented frame in the galaxy and converts between frames. Positions go through
 * GalaxyPosition, which handles sectors, while orientations that are set or combined are
 * orthonormalised again before use.
 */
#include "foundation/space/GalaxyBasis.h"

#include "archive/Archive.h"
#include "foundation/CheckSum.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyBasis)

Matrix4 GalaxyBasis::GetMatrixRelativeTo(const GalaxyPosition& camera) const
{
    Matrix4 result = Matrix4FromMatrix3(orientation);
    // Only the offset from the camera becomes float coordinates, so nearby things keep their
    // precision however far out both are.
    const Vector3 offset = position.GetOffsetTo(camera);
    result.m[3][0] = offset.x;
    result.m[3][1] = offset.y;
    result.m[3][2] = offset.z;
    return result;
}

void GalaxyBasis::AssignOrthonormalized(const GalaxyBasis& source)
{
    *this = source;
    OrthonormalizeBasis(orientation);
}

void GalaxyBasis::SetOrientation(const Matrix3& rotation)
{
    orientation = rotation;
    OrthonormalizeBasis(orientation);
}

void GalaxyBasis::SetFromPositionAndDirection(const GalaxyPosition& where, const Vector3& up, const Vector3& direction)
{
    position = where;
    SetOrientation(MakeBasisFromForwardUp(direction, up));
}

GalaxyBasis GalaxyBasis::Carry(const Vector3& localPosition, const Matrix3& localOrientation) const
{
    // The local rotation comes first and this basis's second; the order matters. Orthonormalising
    // afterwards keeps rounding from building up when carried frames are carried again.
    Matrix3 turned = localOrientation;
    MultiplyMatrix3InPlace(turned, orientation);
    OrthonormalizeBasis(turned);
    return GalaxyBasis(turned, position.Offset(RotateVector3(localPosition, orientation)));
}

} // namespace Tarv
