#pragma once
// An asteroid at a planet that yields a resource once an extractor is built
// on it. Its economy is the resource-asteroid facet's; the asteroid holds
// its place in space and the mesh it shows, applied once it is in a galaxy.

#include "entity/model/Entity.h"
#include "entitytypes/bases/EntityUserInterface.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/OwnedByPlayer.h"
#include "facets/display/IPing.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IResourceAsteroid.h"
#include "facets/presentation/HeldMesh.h"
#include "facets/presentation/IEmpireWindow.h"
#include "facets/presentation/IHUD.h"
#include "facets/presentation/IMainViewIcon.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"

namespace Tarv {

class ResourceAsteroid final : public Entity,
                               public SummedEntityState<ResourceAsteroid>,
                               public IChild,
                               public ICollidable,
                               public OwnedByPlayer,
                               public IResourceAsteroid,
                               public ISpatial,
                               public ISpatialModification,
                               public IEmpireWindow,
                               public IHUD,
                               public IMainViewIcon,
                               public EntityUserInterface,
                               public IMesh,
                               public IPing,
                               public IRender {
public:
    explicit ResourceAsteroid(EntityDef& definition);
    ~ResourceAsteroid() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(IEmpireWindow, GetIEmpireWindow)
    TARV_ENTITY_ANSWERS(IHUD, GetIHUD)
    TARV_ENTITY_ANSWERS(IMainViewIcon, GetIMainViewIcon)
    TARV_ENTITY_ANSWERS(IUserInterface, GetIUserInterface)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(ICollidable, GetICollidable)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(IResourceAsteroid, GetIResourceAsteroid)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IPing, GetIPing)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)

    void ApplyMesh() override;

    // No icon once an extractor stands on it; otherwise while its mesh is
    // too far to draw.
    bool IsIconShownInView(int32_t viewIndex) override;
    // Kept clear of its orbit body's point on screen.
    void QueueIcon(int32_t viewIndex, Point screenPoint, float depth) override;

    const GalaxyBasis& GetBasis() const override { return basis_; }
    // The mesh's radius; 0 until one is applied.
    float GetRadius() const override { return mesh_.Radius(); }
    // Drawn with the asteroids within its radius times the resource-
    // asteroid multiplier of the visibility distances.
    int32_t GetMeshKind() const override { return kMeshKindAsteroid; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    bool IsMeshVisibleInView(int32_t view) override;
    float GetRenderRadius() const override { return GetRadius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    Vector3 GetVelocity() const override { return {}; }
    const Mesh* GetCollisionMesh() const override { return mesh_.Get(); }

private:
    friend ArchivedEntityState<ResourceAsteroid>;
    // "basis", the parent, the empire window (not summed), "playerIndex",
    // then the resource-asteroid facet's state; the checksum adds the
    // spatial sum.
    template <class Fields>
    void ArchiveState(Fields& fields);

    GalaxyBasis basis_;
    HeldMesh mesh_;
};

} // namespace Tarv
