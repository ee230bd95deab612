/*
 * Refreshes an entity's cached bounding sphere from its current placement, on request and again
 * whenever the checksum is taken.
 */
#include "facets/movement/ISpatial.h"

#include "archive/CheckSumFields.h"
#include "foundation/CheckSum.h"

namespace Tarv {

const GalaxySphere& ISpatial::UpdateBoundingSphere()
{
    boundingSphere_.position = GetBasis().position;
    boundingSphere_.radius = GetRadius();
    return boundingSphere_;
}

int32_t ISpatial::ComputeCheckSum()
{
    CheckSumTotal total;
    total.Add(GetBasis().ComputeCheckSum()).AddFloat(GetRadius());
    // Summing therefore overwrites the sphere that BoundingSphere() returns, so this method can't
    // be const.
    const GalaxySphere& sphere = UpdateBoundingSphere();
    return total.Add(sphere.position.ComputeCheckSum()).AddFloat(sphere.radius).Value();
}

} // namespace Tarv
