#pragma once
// The mission that captures a planet's resource extractor: it recruits the
// nearest resource-capturing frigate, clears the route and moves the ship
// to the planet while the route is safe. It stops when the planet no longer
// holds an extractor its player may capture.

#include "entitytypes/missions/MissionEntity.h"
#include "facets/orders/IMissionKinds.h"

namespace Tarv {

class Mission_CaptureResources final : public MissionEntity, public IMissionCaptureResources {
public:
    explicit Mission_CaptureResources(EntityDef& definition)
        : MissionEntity(definition, u"Mission_CaptureResources:%d\n")
    {
    }
    ~Mission_CaptureResources() override = default;

    TARV_ENTITY_ANSWERS(IMissionCaptureResources, GetIMissionCaptureResources)

    bool RouteHasThreat(const Entity* ship, bool alternative) const override
    {
        return RouteCrossesThreat(ship, alternative, true);
    }

protected:
    void UpdateKind(float timeStep) override;
    void StopKind() override { StopFirstAndRelease(); }
};

} // namespace Tarv
