#pragma once
// The largest player-built warship. It begins with the facets of motion: it
// moves, turns, jumps, collides and orbits, and holds the mesh of its
// level; the facets of experience, combat, abilities, squads and the rest
// join it, each at its place in the saved state and the checksum, as they
// are built.

#include "entity/types/AbilityHolder.h"
#include "entity/types/MovingShip.h"
#include "facets/FacetState.h"
#include "facets/units/ICapitalShip.h"

namespace Tarv {

class CapitalShipDef;

class CapitalShip final : public MovingShip,
                          public ArchivedEntityState<CapitalShip>,
                          public AbilityHolder,
                          public ICapitalShip {
public:
    explicit CapitalShip(EntityDef& definition);
    ~CapitalShip() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICapitalShip, GetICapitalShip)
    TARV_ENTITY_ANSWERS(IChangeMesh<10>, GetCapitalShipChangeMesh)
    TARV_ABILITY_HOLDER_ANSWERS

    // The definition's tables at the ship's experience level.
    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;

    std::span<ResearchPrerequisite> GetResearchPrerequisites() override;
    CapitalShipRoleType GetRoleType() const override;
    // Level 0 until the experience facet joins the ship.
    int32_t GetExperienceLevel() const override { return 0; }

    // The basis, the antimatter, the ability and buff containers, the mesh
    // index, the parent's id, the hyperspace terms, the
    // orbit velocity, the move queue, the rigid body, the physics state,
    // the children, the owner and the spatial sum.
    int32_t ComputeSum() override;
    // The "Ba=%d , AC=%d, ..." line (0 for the facets not built), then the
    // move queue's and the physics state's lines.
    void PrintSums(OpenedFile* file) override;

private:
    friend ArchivedEntityState<CapitalShip>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    CapitalShipDef& Def() const;
};

} // namespace Tarv
