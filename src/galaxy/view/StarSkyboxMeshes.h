#pragma once
// The skybox mesh each star shows, held for the view: taken the first time
// the scene asks for a star's, and again, by the star's current skybox
// name, when the skybox asks the star to refresh it. Found by star id.

#include "facets/presentation/HeldMesh.h"

#include <cstdint>
#include <map>

namespace Tarv {

class Entity;
class Mesh;

class StarSkyboxMeshes {
public:
    // The star's skybox mesh; null for a star without one or without the
    // star facet.
    Mesh* For(const Entity& star);
    void Refresh(const Entity& star);
    void Clear() { meshes_.clear(); }

private:
    HeldMesh& Acquire(const Entity& star);

    std::map<int32_t, HeldMesh> meshes_;
};

} // namespace Tarv
