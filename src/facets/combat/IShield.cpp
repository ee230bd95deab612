#include "facets/combat/IShield.h"

#include "facets/combat/IShieldDefinition.h"
#include "media/mesh/MeshSystem.h"

namespace Tarv {

namespace {

// Loaded as the renderer loads shield meshes.
constexpr MeshLoadOptions kShieldMeshOptions{true, false, -1, -1, -1};

} // namespace

IShield::IShield(const IShieldDefinition& definition) : definition_(definition)
{
    mesh_.Acquire(kShieldMeshOptions, definition.shieldMeshName.View());
}

} // namespace Tarv
