/*
 * Ties a module's weapons to its placement, its mesh and its release.
 */
#include "entity/types/modules/ArmedModule.h"

namespace Tarv {

ArmedModule::ArmedModule(EntityDef& definition, const IAttackerDefinition& attacker,
                         const IWeaponOwnerDefinition& weapons)
    : PlanetModuleOrbit(definition), IAttacker(static_cast<Entity&>(*this), attacker, false),
      IWeaponOwner(static_cast<Entity&>(*this)), weapons_(weapons)
{
}

void ArmedModule::Release()
{
    PlanetModuleOrbit::Release();
    DestroyWeapons(true);
}

void ArmedModule::OnPlaced()
{
    // The test keeps a second placement from making a second set of weapons.
    if (!IsSetup())
        CreateWeapons();
}

void ArmedModule::AttachWeaponPoints()
{
    // Does nothing until the weapons are set up.
    if (IsSetup())
        SetupWeaponPointsFromMesh();
}

} // namespace Tarv
