#pragma once
// The orbit body at the centre of a star system. It holds its planets as
// children, joins the graph of phase lanes as an orbit body with every
// player's knowledge of it, and shows its mesh, loaded as the star is made,
// whose radius gives the star's size and its collision sphere. Buffs
// reach it as they reach planets, shown at its mesh's attach points.

#include "entity/model/Entity.h"
#include "entitytypes/bases/OrbitBodyPresentation.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ICollidable.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IStar.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/presentation/HeldMesh.h"
#include "archive/Archivable.h"
#include "facets/display/PipCloudContainer.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IPipCloudContainer.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/IName.h"
#include "facets/production/IShipBuilder.h"
#include "player/knowledge/AllPlayerOrbitBodyInfo.h"

namespace Tarv {

class Star final : public Entity,
                   private HoldsPlayerOrbitBodyInfo,
                   public SummedEntityState<Star>,
                   public IBuffContainer,
                   public IChild,
                   public ICollidable,
                   public IName,
                   public IOrbitBody,
                   public IParent,
                   public IShipBuilder,
                   public ISpatial,
                   public ISpatialModification,
                   public IStar,
                   public IMesh,
                   public IRender,
                   public IPipCloudContainer,
                   public OrbitBodyPresentation {
public:
    explicit Star(EntityDef& definition);
    ~Star() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IBuffContainer, GetIBuffContainer)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(ICollidable, GetICollidable)
    TARV_ENTITY_ANSWERS(IName, GetIName)
    TARV_ENTITY_ANSWERS(IOrbitBody, GetIOrbitBody)
    TARV_ENTITY_ANSWERS(IParent, GetIParent)
    TARV_ENTITY_ANSWERS(IShipBuilder, GetIShipBuilder)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    TARV_ENTITY_ANSWERS(IStar, GetIStar)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)
    TARV_ENTITY_ANSWERS(IPipCloudContainer, GetIPipCloudContainer)
    TARV_ORBIT_BODY_PRESENTATION_ANSWERS

    const GalaxyBasis& GetBasis() const override { return basis_; }
    // Half as much again as the mesh's radius.
    float GetRadius() const override { return mesh_.Radius() * 1.5f; }
    GalaxyBasis& GetModifiableBasis() override { return basis_; }
    Vector3 GetVelocity() const override { return {}; }
    const Mesh* GetCollisionMesh() const override { return mesh_.Get(); }
    bool HasMesh() const override { return mesh_.Get() != nullptr; }

    // Drawn with the stars once a view measured this frame is within the
    // radius times the star multiplier; lit by itself.
    int32_t GetMeshKind() const override { return kMeshKindStar; }
    Mesh* GetMesh() const override { return mesh_.Get(); }
    // The mesh is read after the star is made: its flair binds at the
    // first draw and starts within ten seconds.
    Mesh* RefreshMesh() override;
    bool IsMeshVisibleInView(int32_t view) override;
    const FlairEffects<1>& Flair() const { return flair_; }
    float GetRenderRadius() const override { return mesh_.Radius(); }
    Entity* GetLightingStar() const override { return const_cast<Star*>(this); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }
    // Saved with the orbit body's state.
    PipCloudContainer& GetPipCloudContainer() override { return pipClouds_; }

private:
    friend ArchivedEntityState<Star>;
    // "Basis", the buffs, the parent, the orbit body, the children, then
    // the star facet's state. The checksum leaves out the parent, the
    // presentation and the star facet; the sync log has "Star:<sum>".
    template <class Fields>
    void ArchiveState(Fields& fields);

    GalaxyBasis basis_;
    HeldMesh mesh_;
    FlairPointCache<1> flairPoints_;
    FlairEffects<1> flair_{10.0f};
    PipCloudContainer pipClouds_;
    ArchivableBlock<PipCloudContainer> pipCloudBlock_{pipClouds_};
};

} // namespace Tarv
