/*
 * Answers how large an entity's mesh is and whether a view is near enough to draw it. Each view
 * has its own visibility cache, because the answer between the two limits depends on the one
 * before.
 */
#include "facets/presentation/IMesh.h"

#include "facets/presentation/IRender.h"
#include "media/mesh/MeshSystem.h"

namespace Tarv {

float IMesh::GetMeshRadius() const
{
    const Mesh* mesh = GetMesh();
    return mesh && mesh->data.boundingRadius > 0.0f ? mesh->data.boundingRadius : 0.0f;
}

bool IMesh::TestMeshVisibility(int32_t view, float cameraDistance, float limit)
{
    if (view < 0 || view >= kViewCount)
        return false;
    MeshVisibilityCache& cache = visibility_[static_cast<size_t>(view)];
    UpdateCachedVisibility(cache, cameraDistance, limit);
    return cache.isNear;
}

float GetViewCameraDistance(const IRender* render, int32_t view)
{
    const RenderViewRecord* record = render ? render->GetViewRecord(view) : nullptr;
    return record ? record->cameraDistance : -1.0f;
}

} // namespace Tarv
