#pragma once
// A piece of debris left by something destroyed: it drifts, spins and slows
// at an orbit body until its lifetime runs out. Its motion is the debris
// facet's; its basis and mesh are the facet's too.

#include "entity/model/Entity.h"
#include "facets/FacetState.h"
#include "facets/ICheckSum.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IChild.h"
#include "facets/movement/ISpatial.h"
#include "facets/presentation/IMesh.h"
#include "facets/presentation/IRender.h"
#include "facets/spawned/IDebris.h"

namespace Tarv {

class DebrisDef;

class Debris final : public Entity,
                     public SummedEntityState<Debris>,
                     public IChild,
                     public IDebris,
                     public OwnedByPlayer,
                     public ISpatial,
                     public ISpatialModification,
                     public IMesh,
                     public IRender {
public:
    explicit Debris(EntityDef& definition);
    ~Debris() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IChild, GetIChild)
    TARV_ENTITY_ANSWERS(IDebris, GetIDebris)
    TARV_ENTITY_ANSWERS(IPlayerOwned, GetIPlayerOwned)
    TARV_ENTITY_ANSWERS(ISpatial, GetISpatial)
    TARV_ENTITY_ANSWERS(ISpatialModification, GetISpatialModification)
    TARV_ENTITY_ANSWERS(IMesh, GetIMesh)
    TARV_ENTITY_ANSWERS(IRender, GetIRender)

    const GalaxyBasis& GetBasis() const override { return Basis(); }
    float GetRadius() const override { return Mesh().Radius(); }
    GalaxyBasis& GetModifiableBasis() override { return Basis(); }

    // Drawn with the ships while the "ShowDebris" setting is on, within its
    // radius times the debris multiplier of the visibility distances.
    int32_t GetMeshKind() const override;
    Tarv::Mesh* GetMesh() const override { return Mesh().Get(); }
    bool IsMeshVisibleInView(int32_t view) override;
    float GetRenderRadius() const override { return GetRadius(); }
    Entity* GetLightingStar() const override { return GetStar(); }
    float GetViewOpacity(int32_t /*view*/) const override { return 1.0f; }

private:
    friend ArchivedEntityState<Debris>;
    // The parent, then the debris facet's state; the checksum adds the
    // spatial sum, and the sync log a line "Debris:<sum>".
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        fields.DumpTitle(u"Debris:");
        ArchiveFacetState(fields, static_cast<IChild&>(*this));
        ArchiveFacetState(fields, static_cast<IDebris&>(*this));
        SumSpatial(fields);
    }
};

} // namespace Tarv
