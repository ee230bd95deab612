#pragma once
// A module that refines what the extractors of its owner's asteroids bring:
// its refinery facet keeps the cargo ships and the extractors it serves
// (saved after the shared record, summed after the shared sum).

#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/FacetState.h"
#include "facets/trade/IRefinery.h"

namespace Tarv {

class PlanetModuleOrbit_Refinery final : public PlanetModuleOrbit,
                                         public SummedEntityState<PlanetModuleOrbit_Refinery>,
                                         public IRefinery {
public:
    explicit PlanetModuleOrbit_Refinery(EntityDef& definition);

    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)
    TARV_ENTITY_ANSWERS(IRefinery, GetIRefinery)

private:
    friend ArchivedEntityState<PlanetModuleOrbit_Refinery>;
    template <class Fields>
    void ArchiveState(Fields& fields);
};

} // namespace Tarv
