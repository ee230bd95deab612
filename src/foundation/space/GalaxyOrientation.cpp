/*
 * Builds an orientation from a direction and resolves it against a parent's.
 */
#include "foundation/space/GalaxyOrientation.h"

#include "archive/Archive.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyOrientation)

GalaxyOrientation GalaxyOrientation::ConstructFromDirection(int32_t space, const Vector3& direction)
{
    GalaxyOrientation result;
    result.space = space;
    result.orientation = MakeBasisFromForwardUp(direction, {0.0f, 1.0f, 0.0f});
    return result;
}

Matrix3 GalaxyOrientation::GetWorldOrientation(const Matrix3& parent) const
{
    Matrix3 world = orientation;
    // Only space 0 uses the parent. Any other value, -1 included, returns the stored orientation
    // as if it were absolute.
    if (space == kRelativeSpace)
        MultiplyMatrix3InPlace(world, parent);
    return world;
}

} // namespace Tarv
