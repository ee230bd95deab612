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
#include "facets/spawned/IDebris.h"

namespace Tarv {

class DebrisDef;

class Debris final : public Entity,
                     public ArchivedEntityState<Debris>,
                     public ICheckSum,
                     public IChild,
                     public IDebris,
                     public OwnedByPlayer,
                     public ISpatial,
                     public ISpatialModification {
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

    // The parent's id, the debris facet's sum and the spatial sum.
    int32_t ComputeSum() override;
    // "Debris:%d".
    void PrintSums(OpenedFile* file) override;

    const GalaxyBasis& GetBasis() const override { return Basis(); }
    float GetRadius() const override { return Mesh().Radius(); }
    GalaxyBasis& GetModifiableBasis() override { return Basis(); }

private:
    friend ArchivedEntityState<Debris>;
    // The parent, then the debris facet's state.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveFacetState(fields, static_cast<IChild&>(*this));
        ArchiveFacetState(fields, static_cast<IDebris&>(*this));
    }
};

} // namespace Tarv
