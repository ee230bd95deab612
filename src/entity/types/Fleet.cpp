/*
 * Ties a fleet's facets to its entity and definition, and saves and loads its state.
 */
#include "entity/types/Fleet.h"

#include "archive/ArchiveFields.h"
#include "entity/types/definitions/FleetDef.h"

namespace Tarv {

Fleet::Fleet(EntityDef& definition)
    : Entity(definition), IFleet(static_cast<Entity&>(*this), static_cast<FleetDef&>(definition).fleetDefinition),
      OwnedByPlayer(static_cast<Entity&>(*this))
{
    pipCloudBlock = &pipCloudBlock_;
}

template <class Fields>
void Fleet::ArchiveState(Fields& fields)
{
    // One template both writes and reads, so the two cannot drift apart.
    fields(u"areChildrenVisible", areChildrenVisible);
    ArchiveFleet(fields);
    ArchivePlayerIndex(fields);
}

TARV_ARCHIVED_STATE(Fleet)

} // namespace Tarv
