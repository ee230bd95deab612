#pragma once
// A module that keeps squads: up to its command points and its buffs'
// bonus, built for its antimatter while it is built and working, launched
// from the "Hangar" points of its mesh. It attacks with its weapons too.

#include "entitytypes/modules/ArmedModule.h"
#include "facets/FacetState.h"
#include "facets/squads/ISquadOwner.h"

namespace Tarv {

class PlanetModuleOrbit_HangarDefenseDef;

class PlanetModuleOrbit_HangarDefense final : public ArmedModule,
                                              public SummedEntityState<PlanetModuleOrbit_HangarDefense>,
                                              public ISquadOwner {
public:
    explicit PlanetModuleOrbit_HangarDefense(EntityDef& definition);
    ~PlanetModuleOrbit_HangarDefense() override;

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(ISquadOwner, GetISquadOwner)

    std::span<EntityDefName, kSquadTypeCount> GetSquadDefNames() override;
    bool HasHangar() const override { return true; }
    // Alive, built, and neither construction nor the module switched off
    // by a buff.
    bool AreSquadsActive() const override;
    // The buffs' "BonusMaxSquads", floored, and "baseCommandPoints".
    int32_t GetMaxSquads() const override;
    // The buffs' "FightersPerSquadron" and the owner's
    // "HangarFightersPerSquadAdjustment".
    float GetBonusFightersPerSquad() const override;
    const Mesh* GetHangarMesh() const override { return GetCurrentMesh(); }

    bool CanAttackNow() const override { return true; }

protected:
    void OnPlayerIndexChanged(int32_t oldPlayerIndex, bool flag) override;
    void AttachMeshPoints(int32_t level) override;

private:
    friend ArchivedEntityState<PlanetModuleOrbit_HangarDefense>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    PlanetModuleOrbit_HangarDefenseDef& Def() const;
};

} // namespace Tarv
