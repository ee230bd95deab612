/*
 * Reads the income rate from the definition, which must be a PlanetModuleOrbit_TradePortDef: the
 * cast is unchecked.
 */
#include "entity/types/modules/PlanetModuleOrbit_TradePort.h"

#include "entity/types/definitions/PlanetModuleOrbitDef.h"

namespace Tarv {

float PlanetModuleOrbit_TradePort::GetBaseTradeIncomeRate() const
{
    return static_cast<PlanetModuleOrbit_TradePortDef&>(*definition).baseTradeIncomeRate;
}

} // namespace Tarv
