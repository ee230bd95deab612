#pragma once
// The ordinary player-built ship. Beyond what every built ship has, it
// keeps its weapon level (0 to 2), which its owner's research fixes when it
// is built, and which chooses its weapons and every per-level value of its
// definition. A frigate of the role "ModuleConstructor" builds modules at
// the planet it serves.

#include "entitytypes/bases/BuiltShip.h"
#include "facets/FacetState.h"
#include "facets/trade/ICargoShip.h"
#include "facets/units/IFrigate.h"
#include "facets/units/IModuleConstructor.h"

namespace Tarv {

class FrigateDef;

class Frigate final : public BuiltShip,
                      public SummedEntityState<Frigate>,
                      public IFrigate,
                      public IModuleConstructor,
                      public ICargoShip {
public:
    static constexpr int32_t kHighestLevel = 2;

    explicit Frigate(EntityDef& definition);
    ~Frigate() override = default;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IFrigate, GetIFrigate)
    TARV_ENTITY_ANSWERS(ICargoShip, GetICargoShip)
    TARV_ENTITY_ANSWERS(IChangeMesh<10>, GetFrigateChangeMesh)
    TARV_ENTITY_ANSWERS(IModuleConstructor, GetIModuleConstructor)

    float GetBaseMaxAntiMatter() const override;
    float GetBaseRestoreRate() const override;

    std::span<ResearchPrerequisite> GetResearchPrerequisites() override;
    std::span<const FrigateRoleType> GetRoleTypes() const override;
    bool IsModuleConstructor() const override;
    // A level outside 0 to 2 takes the nearest.
    void InitializeAtLevel(int32_t playerIndex, int32_t level) override;

    // The definition's tables at the weapon level.
    float LevelValue(ShipLevelValue value) const override;
    void OnDestroyed(Entity* killer) override;
    // The weapons of the weapon level.
    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override;
    // The text of the definition's name.
    std::u16string_view GetScuttleName() const override;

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
