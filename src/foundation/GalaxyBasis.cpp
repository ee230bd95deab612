/*
 * Archives a galaxy position with its orientation, and turns the pair into a matrix placed
 * relative to a camera. Read and Write must keep the same field names.
 */
#include "foundation/GalaxyBasis.h"

#include "archive/Archive.h"

namespace Tarv {

void GalaxyBasis::Read(Archive& archive)
{
    archive.ReadObject(u"Pos", position);
    archive.ReadMatrix3(u"Rot", orientation);
}

void GalaxyBasis::Write(Archive& archive)
{
    archive.WriteObject(u"Pos", position);
    archive.WriteMatrix3(u"Rot", orientation);
}

Matrix4 GalaxyBasis::GetMatrixRelativeTo(const GalaxyPosition& camera) const
{
    Matrix4 result = Matrix4FromMatrix3(orientation);
    const Vector3 offset = position.GetOffsetTo(camera);
    // Row vectors take their translation from the fourth row.
    result.m[3][0] = offset.x;
    result.m[3][1] = offset.y;
    result.m[3][2] = offset.z;
    return result;
}

} // namespace Tarv
