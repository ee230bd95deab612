#pragma once
// The largest player-built warship. It begins with the facets of motion: it
// moves, turns, jumps, collides and orbits, and holds the mesh of its
// level; the facets of experience, combat, abilities, squads and the rest
// join it, each at its place in the saved state and the checksum, as they
// are built.

#include "entity/types/AbilityHolder.h"
#include "entity/types/CapitalShipHangar.h"
#include "entity/types/MovingShip.h"
#include "facets/FacetState.h"
#include "facets/units/ICapitalShip.h"
#include "facets/units/IExperience.h"

namespace Tarv {

class CapitalShipDef;

class CapitalShip final : public MovingShip,
                          public ArchivedEntityState<CapitalShip>,
                          public AbilityHolder,
                          public ICapitalShip,
                          public IExperience,
                          public CapitalShipHangar {
public:
    explicit CapitalShip(EntityDef& definition);
    ~CapitalShip() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICapitalShip, GetICapitalShip)
    TARV_ENTITY_ANSWERS(IChangeMesh<10>, GetCapitalShipChangeMesh)
    TARV_ENTITY_ANSWERS(IExperience, GetIExperience)
    TARV_ENTITY_ANSWERS(ISquadOwner, GetISquadOwner)
    TARV_ABILITY_HOLDER_ANSWERS

    // The definition's tables at the ship's experience level.
    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;

    std::span<ResearchPrerequisite> GetResearchPrerequisites() override;
    CapitalShipRoleType GetRoleType() const override;
    // Level 0 until the capital ship's experience facet raises it.
    int32_t GetExperienceLevel() const override { return level_; }

    // The damage facet's values of the experience level.
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override;
    float GetBaseHullRestoreRate() const override;
    float GetBaseShieldRestoreRate() const override;
    float GetBaseArmorPoints() const override;
    float GetMaxShieldMitigation() const override;
    // The level's entry of the gameplay constants' experience table.
    float GetExperienceForDestroying() const override;
    void OnDestroyed(Entity* killer) override;
    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override;
    // Accumulated; the levels it raises come with the capital ship's
    // experience facet.
    void AddExperience(float amount) override { experience_ += amount; }
    float Experience() const { return experience_; }

    // The basis, the antimatter, the ability and buff containers, the mesh
    // index, the parent's id, the hyperspace terms, the
    // orbit velocity, the move queue, the rigid body, the physics state,
    // the children, the owner and the spatial sum.
    int32_t ComputeSum() override;
    // The "Ba=%d , AC=%d, ..." line (0 for the facets not built), then the
    // move queue's and the physics state's lines.
    void PrintSums(OpenedFile* file) override;

protected:
    // The squads follow the ship's owner.
    void OnPlayerIndexChanged(int32_t oldPlayerIndex, bool flag) override;

private:
    friend ArchivedEntityState<CapitalShip>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    CapitalShipDef& Def() const;

    int32_t level_ = 0;
    float experience_ = 0.0f;
};

} // namespace Tarv
