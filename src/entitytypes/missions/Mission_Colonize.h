#pragma once
// The mission that colonises its target planet: it recruits the nearest
// colony frigate (or colony capital ship), clears the route through the
// player's attack missions and, while the route is safe, has the ship use
// its colonise ability on the planet. It stops when the planet can no
// longer be colonised by its player.

#include "entitytypes/missions/MissionEntity.h"
#include "facets/orders/IMissionKinds.h"

namespace Tarv {

class PlayerFacet;

// The player has explored the planet and may colonise it; a computer
// player also needs its allies there not to outmatch its own strength.
bool IsValidColonizeTarget(const Entity* target, const PlayerFacet* player);

class Mission_Colonize final : public MissionEntity, public IMissionColonize {
public:
    explicit Mission_Colonize(EntityDef& definition) : MissionEntity(definition, u"Mission_Colonize:%d\n") {}
    ~Mission_Colonize() override = default;

    TARV_ENTITY_ANSWERS(IMissionColonize, GetIMissionColonize)

    bool RouteHasThreat(const Entity* ship, bool alternative) const override
    {
        return RouteCrossesThreat(ship, alternative, true);
    }

protected:
    void UpdateKind(float timeStep) override;
    void StopKind() override { StopFirstAndRelease(); }

private:
    bool IsTargetValid() const;
};

} // namespace Tarv
