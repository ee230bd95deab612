/*
 * Caches one held skybox mesh per star id, filled on first request and reacquired on refresh.
 */
#include "galaxy/view/StarSkyboxMeshes.h"

#include "entity/model/Entity.h"
#include "facets/planets/IStar.h"
#include "media/mesh/Mesh.h"

namespace Tarv {

namespace {

// The plain mesh options of a star's skybox.
constexpr MeshLoadOptions kSkyboxMeshOptions{false, false, -1, -1, -1};

} // namespace

Mesh* StarSkyboxMeshes::For(const Entity& star)
{
    // Acquire dereferences the star facet unchecked, so both public callers test it first.
    if (!star.GetIStar())
        return nullptr;
    const auto found = meshes_.find(star.id);
    return found != meshes_.end() ? found->second.Get() : Acquire(star).Get();
}

void StarSkyboxMeshes::Refresh(const Entity& star)
{
    if (star.GetIStar())
        Acquire(star);
}

HeldMesh& StarSkyboxMeshes::Acquire(const Entity& star)
{
    HeldMesh& held = meshes_[star.id];
    // Reacquiring into the same entry picks up a changed skybox name without adding a second one.
    held.Acquire(kSkyboxMeshOptions, star.GetIStar()->skyboxMeshName.View());
    return held;
}

} // namespace Tarv
