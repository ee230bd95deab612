#pragma once
// A module that trades for its owner at its planet. Its trade facet (the
// cargo-ship controller with its saved state and sums, the trade step of
// the module system) joins with the trade network: it answers the income
// rate and whether it trades from here.

#include "entity/types/modules/SharedRecordModule.h"

namespace Tarv {

class PlanetModuleOrbit_TradePort final : public SharedRecordModule<PlanetModuleOrbit_TradePort> {
public:
    explicit PlanetModuleOrbit_TradePort(EntityDef& definition) : SharedRecordModule(definition) {}

    // The definition's "baseTradeIncomeRate".
    float GetBaseTradeIncomeRate() const;
    // Trades only while operational.
    bool IsActive() const { return IsOperational(); }
};

} // namespace Tarv
