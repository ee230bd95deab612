/*
 * Passes the ship factory's current request to the build-effect holder each time the building
 * changes, reading the request afresh and ignoring the flag it is called with.
 */
#include "entitytypes/modules/PlanetModuleOrbit_ShipFactory.h"

#include "entitytypes/definitions/PlanetModuleOrbitDef.h"

namespace Tarv {

PlanetModuleOrbit_ShipFactory::PlanetModuleOrbit_ShipFactory(EntityDef& definition)
    : SharedRecordModule(definition),
      IBuildEffectHolder(static_cast<Entity&>(*this),
                         static_cast<PlanetModuleOrbit_ShipFactoryDef&>(definition).buildEffects)
{
}

void PlanetModuleOrbit_ShipFactory::OnBuildingChanged(bool)
{
    SetBuildingRequest(IShipBuilderFactory::GetBuildingRequest());
}

} // namespace Tarv
