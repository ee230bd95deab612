/*
 * Adds a trade facet to an orbital module and supplies it with the income rate from the module's
 * definition.
 */
#include "entitytypes/modules/PlanetModuleOrbit_TradePort.h"

#include "archive/ArchiveFields.h"
#include "entitytypes/definitions/PlanetModuleOrbitDef.h"

namespace Tarv {

// The module base is declared first, so the entity is already built when the facet receives a
// reference to it.
PlanetModuleOrbit_TradePort::PlanetModuleOrbit_TradePort(EntityDef& definition)
    : PlanetModuleOrbit(definition),
      ITradePort(static_cast<PlanetModuleOrbit_TradePortDef&>(definition).tradePortDefinition,
                 static_cast<Entity&>(*this))
{
}

PlanetModuleOrbit_TradePortDef& PlanetModuleOrbit_TradePort::Def() const
{
    // The cast is unchecked: the module must have been constructed with a trade port definition.
    return static_cast<PlanetModuleOrbit_TradePortDef&>(*definition);
}

float PlanetModuleOrbit_TradePort::GetBaseTradeIncome() const
{
    return Def().baseTradeIncomeRate;
}

template <class Fields>
void PlanetModuleOrbit_TradePort::ArchiveState(Fields& fields)
{
    ArchiveModuleState(fields);
    ArchiveFacetState(fields, static_cast<ITradePort&>(*this));
}

TARV_SUMMED_STATE(PlanetModuleOrbit_TradePort)

} // namespace Tarv
