#include "entitytypes/modules/PlanetModuleOrbit_Refinery.h"

#include "archive/ArchiveFields.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"
#include "foundation/CheckSum.h"

namespace Tarv {

PlanetModuleOrbit_Refinery::PlanetModuleOrbit_Refinery(EntityDef& definition)
    : PlanetModuleOrbit(definition),
      IRefinery(static_cast<PlanetModuleOrbit_RefineryDef&>(definition).refineryDefinition,
                static_cast<Entity&>(*this))
{
}

template <class Fields>
void PlanetModuleOrbit_Refinery::ArchiveState(Fields& fields)
{
    ArchiveModuleState(fields);
    if constexpr (Fields::kReading)
        IRefinery::ReadState(fields.GetArchive());
    else
        IRefinery::WriteState(fields.GetArchive());
}

int32_t PlanetModuleOrbit_Refinery::ComputeSum()
{
    return CheckSumTotal().Add(ModuleSum()).Add(IRefinery::ComputeCheckSum()).Value();
}

TARV_ARCHIVED_STATE(PlanetModuleOrbit_Refinery)

} // namespace Tarv
