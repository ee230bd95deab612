/*
 * Keeps a near flag steady by giving it a dead band around the distance limit.
 */
#include "facets/presentation/MeshVisibilityHelper.h"

namespace Tarv {

namespace {

constexpr float kVisibilityBand = 10.0f;

} // namespace

void UpdateCachedVisibility(MeshVisibilityCache& cache, float distance, float limit)
{
    if (!(limit > 0.0f))
        return;
    cache.distanceRatio = distance / limit;
    // With a limit of 100, 89 sets the flag, 111 clears it and 95 leaves it.
    if (distance < limit - kVisibilityBand)
        cache.isNear = true;
    else if (distance > limit + kVisibilityBand)
        cache.isNear = false;
}

} // namespace Tarv
