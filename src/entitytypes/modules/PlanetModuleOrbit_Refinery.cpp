/*
 * Adds a refinery facet to an orbital module, giving it the definition's refinery part and the
 * module itself as its entity, and puts the facet's state after the module's own in the record.
 */
#include "entitytypes/modules/PlanetModuleOrbit_Refinery.h"

#include "archive/ArchiveFields.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"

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
    ArchiveFacetState(fields, static_cast<IRefinery&>(*this));
}

TARV_SUMMED_STATE(PlanetModuleOrbit_Refinery)

} // namespace Tarv
