/*
 * Sets up an armed module from the attacker and weapon parts of its definition, and saves both
 * facets after the module's shared state.
 */
#include "entitytypes/modules/PlanetModuleOrbit_WeaponDefense.h"

#include "entitytypes/definitions/PlanetModuleOrbitDef.h"

namespace Tarv {

PlanetModuleOrbit_WeaponDefense::PlanetModuleOrbit_WeaponDefense(EntityDef& definition)
    : ArmedModule(definition, static_cast<PlanetModuleOrbit_WeaponDefenseDef&>(definition).attackerDefinition,
                  static_cast<PlanetModuleOrbit_WeaponDefenseDef&>(definition).weaponOwnerDefinition)
{
}

template <class Fields>
void PlanetModuleOrbit_WeaponDefense::ArchiveState(Fields& fields)
{
    ArchiveModuleState(fields);
    // The attacker comes before the weapons in the record; swapping the two would change the saved
    // layout.
    ArchiveFacetState(fields, static_cast<IAttacker&>(*this));
    ArchiveFacetState(fields, static_cast<IWeaponOwner&>(*this));
}

TARV_SUMMED_STATE(PlanetModuleOrbit_WeaponDefense)

} // namespace Tarv
