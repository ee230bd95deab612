#include "entitytypes/Fleet.h"

#include "archive/ArchiveFields.h"
#include "entitytypes/definitions/FleetDef.h"

namespace Tarv {

Fleet::Fleet(EntityDef& definition)
    : Entity(definition), IEmpireWindow(static_cast<Entity&>(*this)),
      IFleet(static_cast<Entity&>(*this), static_cast<FleetDef&>(definition).fleetDefinition),
      OwnedByPlayer(static_cast<Entity&>(*this))
{
    pipCloudBlock = &pipCloudBlock_;
}

template <class Fields>
void Fleet::ArchiveState(Fields& fields)
{
    // Written only with the interface's state.
    ArchiveFacetState(fields, static_cast<IEmpireWindow&>(*this));
    ArchiveFleet(fields);
    ArchivePlayerIndex(fields);
}

TARV_ARCHIVED_STATE(Fleet)

} // namespace Tarv
