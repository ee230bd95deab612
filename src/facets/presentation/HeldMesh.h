#pragma once
// A mesh an entity holds by name: a user of the mesh system's shared mesh,
// let go when the holder changes meshes or goes. The name is kept even when
// no mesh file answers it, so saved state keeps what it was given.

#include "foundation/text/FixedString.h"

#include <string_view>

namespace Tarv {

class Mesh;
struct MeshLoadOptions;

class HeldMesh {
public:
    HeldMesh() = default;
    HeldMesh(const HeldMesh&) = delete;
    HeldMesh& operator=(const HeldMesh&) = delete;
    ~HeldMesh() { Release(); }

    // Lets go of the mesh held and takes the named one (none for an empty
    // name, or one the mesh system cannot give).
    void Acquire(const MeshLoadOptions& options, std::u16string_view name);
    void Release();
    // Lets go of the mesh held and takes the mesh and the name another
    // holder holds, without asking the mesh system by name. False, keeping
    // what it held, where the other holds none or the mesh system cannot
    // share it.
    bool Share(const HeldMesh& other);

    Mesh* Get() const { return mesh_; }
    const FixedString<256>& Name() const { return name_; }
    // The mesh's bounding radius; 0 without a mesh read.
    float Radius() const;

private:
    Mesh* mesh_ = nullptr;
    FixedString<256> name_;
};

} // namespace Tarv
