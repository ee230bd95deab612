#pragma once
// A module that trades for its owner at its planet: its trade facet keeps
// the cargo ships (saved after the shared record, summed after the shared
// sum) and earns from the definition's income rate while it is built.

#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/FacetState.h"
#include "facets/trade/ITradePort.h"

namespace Tarv {

class PlanetModuleOrbit_TradePortDef;

class PlanetModuleOrbit_TradePort final : public PlanetModuleOrbit,
                                          public SummedEntityState<PlanetModuleOrbit_TradePort>,
                                          public ITradePort {
public:
    explicit PlanetModuleOrbit_TradePort(EntityDef& definition);

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(ITradePort, GetITradePort)

    // The definition's "baseTradeIncomeRate".
    float GetBaseTradeIncome() const override;
    // Trades only while operational.
    bool IsActive() const override { return IsOperational(); }

private:
    friend ArchivedEntityState<PlanetModuleOrbit_TradePort>;
    template <class Fields>
    void ArchiveState(Fields& fields);

    PlanetModuleOrbit_TradePortDef& Def() const;
};

} // namespace Tarv
