#include "foundation/space/GalaxyBasis.h"

#include "archive/Archive.h"

namespace Tarv {

Matrix4 GalaxyBasis::GetMatrixRelativeTo(const GalaxyPosition& camera) const
{
    Matrix4 result = Matrix4FromMatrix3(orientation);
    const Vector3 offset = position.GetOffsetTo(camera);
    result.m[3][0] = offset.x;
    result.m[3][1] = offset.y;
    result.m[3][2] = offset.z;
    return result;
}

} // namespace Tarv
