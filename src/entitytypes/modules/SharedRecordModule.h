#pragma once
// A module kind whose saved record, checksum and dump are the shared ones
// alone (so far): the standard module and the ship factory.

#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/FacetState.h"

namespace Tarv {

template <class Self>
class SharedRecordModule : public PlanetModuleOrbit, public SummedEntityState<Self> {
public:
    TARV_ENTITY_ANSWERS(IArchive, GetIArchive)
    TARV_ENTITY_ANSWERS(ICheckSum, GetICheckSum)

protected:
    explicit SharedRecordModule(EntityDef& definition) : PlanetModuleOrbit(definition) {}
    ~SharedRecordModule() override = default;

private:
    friend ArchivedEntityState<Self>;
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        ArchiveModuleState(fields);
    }
};

} // namespace Tarv
