#pragma once
// A module armed with weapons on the points of its mesh. Its attacker
// never calls an attack of its own: the weapons fire at what its target
// choice finds.

#include "entitytypes/modules/ArmedModule.h"
#include "facets/FacetState.h"

namespace Tarv {

class PlanetModuleOrbit_WeaponDefense final : public ArmedModule,
                                              public SummedEntityState<PlanetModuleOrbit_WeaponDefense> {
public:
    explicit PlanetModuleOrbit_WeaponDefense(EntityDef& definition);

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)

    bool CanAttackNow() const override { return false; }

protected:
    void AttachMeshPoints(int32_t) override { AttachWeaponPoints(); }

private:
    friend ArchivedEntityState<PlanetModuleOrbit_WeaponDefense>;
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
