#pragma once
// The mesh an entity shows and which draw list it joins. The entity class
// answers the mesh, its kind and when a view is near enough to draw it;
// an entity whose look follows its progress applies its mesh choice again
// through ApplyMesh.

#include "facets/presentation/MeshVisibilityHelper.h"

#include <array>
#include <cstdint>

namespace Tarv {

class IRender;
class Mesh;

// Which draw list a mesh joins.
enum MeshKind : int32_t {
    kMeshKindNone = 0,
    kMeshKindAsteroid = 1,
    kMeshKindShip = 2,
    kMeshKindPlanet = 3,
    kMeshKindStar = 4,
};

class IMesh {
public:
    static constexpr int32_t kViewCount = 1;

    IMesh() = default;
    IMesh(const IMesh&) = delete;
    IMesh& operator=(const IMesh&) = delete;
    virtual ~IMesh() = default;

    virtual int32_t GetMeshKind() const { return kMeshKindNone; }
    // Null while the entity shows no mesh.
    virtual Mesh* GetMesh() const = 0;
    // Asked as a view is about to draw the mesh: effects bound to the mesh
    // follow it again; null when the mesh is hidden.
    virtual Mesh* RefreshMesh() { return GetMesh(); }
    virtual void StartMeshEffects() {}
    // Whether the view is near enough to draw the mesh rather than the
    // entity's icon.
    virtual bool IsMeshVisibleInView(int32_t /*view*/) { return false; }
    // Takes the mesh again: the definition's, or the current mesh choice.
    virtual void ApplyMesh() {}
    // The mesh's bounding radius; 0 without a mesh read.
    virtual float GetMeshRadius() const;

protected:
    // The view is near: within limit - 10 it turns on, beyond limit + 10
    // off, in between it stays; a limit not above 0 leaves it as it was.
    bool TestMeshVisibility(int32_t view, float cameraDistance, float limit);

private:
    std::array<MeshVisibilityCache, kViewCount> visibility_{};
};

// The distance a view's record of the entity measured; -1 without the
// render facet or before a measure.
float GetViewCameraDistance(const IRender* render, int32_t view);

} // namespace Tarv
