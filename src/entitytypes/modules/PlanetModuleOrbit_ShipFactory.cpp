#include "entitytypes/modules/PlanetModuleOrbit_ShipFactory.h"

#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "files/OpenedFile.h"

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

void PlanetModuleOrbit_ShipFactory::PrintSums(OpenedFile* file)
{
    SharedRecordModule::PrintSums(file);
    FilePrintf(file, u"IBuildEffectHolder:%d\n", 0);
}

} // namespace Tarv
