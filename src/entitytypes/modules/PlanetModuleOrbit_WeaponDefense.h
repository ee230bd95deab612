#pragma once
// A module armed with weapons on the points of its mesh. Its attacker
// never calls an attack of its own: the weapons fire at what its target
// choice finds.

#include "entitytypes/modules/ArmedModule.h"
#include "facets/FacetState.h"

namespace Tarv {

class PlanetModuleOrbit_WeaponDefense final : public ArmedModule,
                                              public ArchivedEntityState<PlanetModuleOrbit_WeaponDefense> {
public:
    explicit PlanetModuleOrbit_WeaponDefense(EntityDef& definition);

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)

    bool CanAttackNow() const override { return false; }

    // The shared sum, the attacker's and the weapon count.
    int32_t ComputeSum() override;
    void PrintSums(OpenedFile* file) override;

protected:
    void AttachMeshPoints(int32_t) override { AttachWeaponPoints(); }

private:
    friend ArchivedEntityState<PlanetModuleOrbit_WeaponDefense>;
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
