#pragma once
// A module with weapons and an attacker: the hangar defence and the weapon
// defence. It waits for its targets to come (it never moves to attack),
// fires from the weapon points of its current mesh, makes its weapons once
// placed and takes them along as it leaves the galaxy.

#include "entitytypes/bases/StructureArmament.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"

namespace Tarv {

class ArmedModule : public PlanetModuleOrbit, public StructureArmament {
public:
    TARV_ENTITY_ANSWERS(IAttacker, GetIAttacker)
    TARV_ENTITY_ANSWERS(IWeaponOwner, GetIWeaponOwner)

    const Mesh* GetWeaponMesh() const override { return GetCurrentMesh(); }

    // The shared release, then the weapons.
    void Release() override;

protected:
    ArmedModule(EntityDef& definition, const IAttackerDefinition& attacker, const IWeaponOwnerDefinition& weapons);
    ~ArmedModule() override = default;

    void OnPlaced() override { ArmOnce(); }
    // The weapon points of the level's mesh, once the weapons are made.
    void AttachWeaponPoints() { BindWeaponPoints(); }
};

} // namespace Tarv
