#pragma once
// The ordinary player-built ship. Like the capital ship it begins with the
// facets of motion, and keeps its weapon level (0 to 2), which its
// research fixes when it is built; the facets of combat, cargo, module
// building and the rest join it as they are built.

#include "entity/types/AbilityHolder.h"
#include "entity/types/MovingShip.h"
#include "facets/FacetState.h"
#include "facets/units/IFrigate.h"

namespace Tarv {

class FrigateDef;

class Frigate final : public MovingShip, public ArchivedEntityState<Frigate>, public AbilityHolder, public IFrigate {
public:
    static constexpr int32_t kHighestLevel = 2;

    explicit Frigate(EntityDef& definition);
    ~Frigate() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(IFrigate, GetIFrigate)
    TARV_ENTITY_ANSWERS(IChangeMesh<10>, GetFrigateChangeMesh)
    TARV_ABILITY_HOLDER_ANSWERS

    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;

    std::span<ResearchPrerequisite> GetResearchPrerequisites() override;
    std::span<const FrigateRoleType> GetRoleTypes() const override;

    // The damage facet's values of the weapon level.
    float GetBaseMaxHullPoints() const override;
    float GetBaseMaxShieldPoints() const override;
    float GetBaseHullRestoreRate() const override;
    float GetBaseShieldRestoreRate() const override;
    float GetBaseArmorPoints() const override;
    float GetMaxShieldMitigation() const override;
    float GetExperienceForDestroying() const override;
    void OnDestroyed(Entity* killer) override;
    // The weapons of the weapon level.
    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override;

    // The capital ship's terms for the facets a frigate has, then the level
    // and the mesh index.
    int32_t ComputeSum() override;
    // The "Ba=%d , AT=%d , ..." line, then the move queue's and the
    // physics state's lines.
    void PrintSums(OpenedFile* file) override;

    int32_t Level() const { return level_; }
    int32_t GetBombingLevel() const override { return level_; }

private:
    friend ArchivedEntityState<Frigate>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    FrigateDef& Def() const;

    int32_t level_ = 0;
};

} // namespace Tarv
