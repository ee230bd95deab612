/*
 * Puts a fleet together from its facets and places its main-view icon over its leader. Its own
 * position plays no part in drawing: the icon borrows the leader's render record for the view.
 */
#include "entitytypes/Fleet.h"

#include "archive/ArchiveFields.h"
#include "entitytypes/definitions/FleetDef.h"
#include "facets/presentation/IRender.h"
#include "facets/presentation/MainViewIcons.h"

namespace Tarv {

Fleet::Fleet(EntityDef& definition)
    : Entity(definition), IEmpireWindow(static_cast<Entity&>(*this)),
      IFleet(static_cast<Entity&>(*this), static_cast<FleetDef&>(definition).fleetDefinition),
      IMainViewIcon(static_cast<Entity&>(*this), MainViewIconKind::Fleet),
      OwnedByPlayer(static_cast<Entity&>(*this))
{
    // Points at the fleet's own member, so the block lives exactly as long as the fleet.
    pipCloudBlock = &pipCloudBlock_;
}

void Fleet::QueueIcon(int32_t viewIndex, Point /*screenPoint*/, float depth)
{
    const Entity* leader = GetLeader();
    const IRender* render = leader ? leader->GetIRender() : nullptr;
    const RenderViewRecord* record = render ? render->GetViewRecord(viewIndex) : nullptr;
    const MainViewIconList* list = GetMainViewIconList(viewIndex);
    // A record from an earlier frame is refused, as its screen point would be stale. Without a
    // leader or a current on-screen record no icon is queued.
    if (record && list && record->projectionFrame == list->frameStamp && record->onScreen)
        IMainViewIcon::QueueIcon(viewIndex, record->screenPoint, depth);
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
