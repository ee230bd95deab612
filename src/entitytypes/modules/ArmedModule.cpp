/*
 * Joins the orbital module to its weapons: both act on one entity, and release leaves planet and
 * formation before disarming.
 */
#include "entitytypes/modules/ArmedModule.h"

namespace Tarv {

ArmedModule::ArmedModule(EntityDef& definition, const IAttackerDefinition& attacker,
                         const IWeaponOwnerDefinition& weapons)
    : PlanetModuleOrbit(definition), StructureArmament(static_cast<Entity&>(*this), attacker, weapons, false)
{
}

void ArmedModule::Release()
{
    PlanetModuleOrbit::Release();
    Disarm();
}

} // namespace Tarv
