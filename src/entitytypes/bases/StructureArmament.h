#pragma once
// The attacker and the weapons of a structure (a star base, an armed
// module): weapons made once it stands in the galaxy, fired from the
// weapon points of its current mesh, taken along as it leaves. A structure
// that cannot move waits for its targets to come and looks no farther than
// its guns.

#include "facets/combat/IAttacker.h"
#include "facets/combat/IWeaponOwner.h"

namespace Tarv {

class Entity;
class IAttackerDefinition;
class IWeaponOwnerDefinition;

class StructureArmament : public IAttacker, public IWeaponOwner {
public:
    const IWeaponOwnerDefinition& GetWeaponOwnerDefinition() const override { return weapons_; }

protected:
    StructureArmament(Entity& owner, const IAttackerDefinition& attacker, const IWeaponOwnerDefinition& weapons,
                      bool canMove)
        : IAttacker(owner, attacker, canMove), IWeaponOwner(owner), weapons_(weapons)
    {
    }
    ~StructureArmament() override = default;

    // Once, in the galaxy.
    void ArmOnce()
    {
        if (!IsSetup())
            CreateWeapons();
    }
    // The weapon points of a new mesh, once the weapons are made.
    void BindWeaponPoints()
    {
        if (IsSetup())
            SetupWeaponPointsFromMesh();
    }
    void Disarm() { DestroyWeapons(true); }

private:
    const IWeaponOwnerDefinition& weapons_;
};

} // namespace Tarv
