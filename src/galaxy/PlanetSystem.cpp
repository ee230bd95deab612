#include "galaxy/PlanetSystem.h"

#include "entity/model/Entity.h"
#include "facets/planets/state/IPlanet.h"

namespace Tarv {

void PlanetSystem::Update(const EntityList& planets, float dt)
{
    // A planet's step may queue removals (entry vehicles) but adds and
    // removes no planet: the list holds still during the walk.
    for (Entity* planet : planets) {
        if (IPlanet* facet = planet->GetIPlanet())
            facet->Update(dt);
    }
    // The hyperspace detectors research grants planets join with the
    // research that grants them.
}

} // namespace Tarv
