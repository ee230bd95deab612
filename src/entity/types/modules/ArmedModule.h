#pragma once
// A module with weapons and an attacker: the hangar defence and the weapon
// defence. It waits for its targets to come (it never moves to attack),
// fires from the weapon points of its current mesh, makes its weapons once
// placed and takes them along as it leaves the galaxy.

#include "entity/types/modules/PlanetModuleOrbit.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IWeaponOwner.h"

namespace Tarv {

class IAttackerDefinition;
class IWeaponOwnerDefinition;

class ArmedModule : public PlanetModuleOrbit, public IAttacker, public IWeaponOwner {
public:
    TARV_ENTITY_ANSWERS(IAttacker, GetIAttacker)
    TARV_ENTITY_ANSWERS(IWeaponOwner, GetIWeaponOwner)

    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override { return weapons_; }
    const Mesh* GetWeaponMesh() const override { return GetCurrentMesh(); }

    // The shared release, then the weapons.
    void Release() override;

protected:
    ArmedModule(EntityDef& definition, const IAttackerDefinition& attacker, const IWeaponOwnerDefinition& weapons);
    ~ArmedModule() override = default;

    void OnPlaced() override;
    // The weapon points of the level's mesh, once the weapons are made.
    void AttachWeaponPoints();

private:
    const IWeaponOwnerDefinition& weapons_;
};

} // namespace Tarv
