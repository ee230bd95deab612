#pragma once
// Stands in for the planet's own simulation step until the planet system
// runs it: every 50 ticks, each owned planet of the galaxy builds its
// upgrade queue for the half second that passed. Install it as a
// scenario's actions (or call it from them); it keeps no state, so a saved
// and loaded scenario goes on alike.

#include "entity/model/Entity.h"
#include "facets/OwnedByPlayer.h"
#include "facets/planets/IPlanet.h"
#include "facets/planets/PlanetUpgrade.h"
#include "support/GalaxyScenario.h"

#include <cstdint>

namespace Tarv::TestKit {

constexpr int32_t kPlanetStepTicks = 50;
constexpr float kPlanetStepSeconds = 0.5f;

inline PlanetUpgrade& UpgradeOfPlanet(Entity& planet)
{
    return *planet.GetIPlanet()->GetPlanetUpgrade();
}

inline void RunPlanetStepStandIn(GalaxyScenario& scenario, int32_t tick)
{
    if (tick % kPlanetStepTicks != 0)
        return;
    for (Entity* planet : scenario.World().EntitiesOfType(EntityType::Planet)) {
        if (GetEntityPlayerIndex(planet) != -1)
            UpgradeOfPlanet(*planet).Update(kPlanetStepSeconds);
    }
}

} // namespace Tarv::TestKit
