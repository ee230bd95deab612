/*
 * Turns an offset between the galaxy's axes and an orientation's, and applies it to positions.
 */
#include "foundation/space/GalaxyPositionOffset.h"

#include "archive/Archive.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(GalaxyPositionOffset)

Vector3 GalaxyPositionOffset::ToWorld(const Matrix3& orientation) const
{
    if (space == kGalaxySpace)
        return offset;
    if (space == kLocalSpace)
        return RotateVector3(offset, orientation);
    return {};
}

Vector3 GalaxyPositionOffset::ToLocal(const Matrix3& orientation) const
{
    if (space == kGalaxySpace)
        return RotateVector3(offset, InvertMatrix3(orientation));
    return offset;
}

GalaxyPosition GalaxyPositionOffset::Apply(const GalaxyPosition& position, const Matrix3& orientation) const
{
    GalaxyPosition moved = position;
    // An unknown space skips Add altogether, because adding even a zero offset would normalise the
    // position.
    if (space == kGalaxySpace || space == kLocalSpace)
        moved.Add(ToWorld(orientation));
    return moved;
}

void GalaxyPositionOffset::Extend(float length)
{
    // An offset no longer than 0.01 normalises to zero and so stays unchanged. Extending (3, 0, 4)
    // by 5 gives (6, 0, 8).
    offset += NormalizedVector3(offset) * length;
}

} // namespace Tarv
