#pragma once
// The fleet's definition: its one part, the fleet definition.

#include "entity/model/EntityDef.h"
#include "facets/orders/IFleetDefinition.h"

namespace Tarv {

class FleetDef final : public DefinedBy<FleetDef> {
public:
    IFleetDefinition fleetDefinition;

private:
    template <class, class, class>
    friend class ArchivedRecord;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(fleetDefinition);
    }
};

} // namespace Tarv
