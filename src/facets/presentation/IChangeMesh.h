#pragma once
// The facet of an entity whose mesh changes with its level, research or
// upgrades. N is the capacity of each mesh's point lists, so the number of
// flair effects one entity can run (10 for ships and modules, 25 for star
// bases); the mesh list itself holds up to 12 choices (IChangeMeshDef.h).

#include <cstdint>

namespace Tarv {

template <int32_t N>
class IChangeMesh {
public:
    virtual ~IChangeMesh() = default;

    // Lists every mesh of the entity's mesh list with the mesh system once.
    virtual void PreloadMeshes() = 0;
    // Chooses and applies the mesh the entity qualifies for.
    virtual void UpdateMesh() = 0;
};

} // namespace Tarv
