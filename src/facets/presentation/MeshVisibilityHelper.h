#pragma once
// Whether a view is near enough to an entity to draw it as meshes rather
// than as an icon. The flag changes only 10 units beyond either side of the
// limit, so that it does not flicker at the limit.

namespace Tarv {

struct MeshVisibilityCache {
    // The last distance over the limit.
    float distanceRatio = 0.0f;
    bool isNear = false;
};

// With no limit (not above 0) the flag stays; otherwise the ratio is kept,
// below limit - 10 the view is near, above limit + 10 it is not, and in
// between the flag stays.
void UpdateCachedVisibility(MeshVisibilityCache& cache, float distance, float limit);

} // namespace Tarv
