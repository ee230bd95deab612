/*
 * Pairs each mesh taken from the mesh system, by name or by sharing, with one release.
 */
#include "facets/presentation/HeldMesh.h"

#include "media/mesh/MeshSystem.h"

namespace Tarv {

void HeldMesh::Acquire(const MeshLoadOptions& options, std::u16string_view name)
{
    Release();
    name_ = FixedString<256>(name);
    if (!name.empty())
        mesh_ = GetMeshSystem().GetMesh(options, name);
}

bool HeldMesh::Share(const HeldMesh& other)
{
    if (&other == this)
        return mesh_ != nullptr;
    // Shares before releasing, so a failure leaves the held mesh and name untouched.
    if (!other.mesh_ || !GetMeshSystem().ShareMesh(*other.mesh_))
        return false;
    Release();
    name_ = other.name_;
    mesh_ = other.mesh_;
    return true;
}

void HeldMesh::Release()
{
    if (mesh_)
        GetMeshSystem().ReleaseMesh(mesh_);
    // Cleared so that a second release, such as the destructor's, does nothing.
    mesh_ = nullptr;
}

float HeldMesh::Radius() const
{
    // A mesh listed but not read yet has no radius.
    return mesh_ && mesh_->data.boundingRadius > 0.0f ? mesh_->data.boundingRadius : 0.0f;
}

} // namespace Tarv
