/*
 * Passes the planet's step, owner change, entity removal and end of load on to those of its
 * feature objects that take part in each.
 */
#include "facets/planets/features/PlanetFeatures.h"

namespace Tarv {

void PlanetFeatures::Update(float dt)
{
    resources.Update(dt);
    ruin.Update(dt);
}

void PlanetFeatures::OnOwnerChanged(int32_t oldOwner, int32_t newOwner)
{
    resources.OnOwnerChanged();
    artifacts.OnOwnerChanged(oldOwner, newOwner);
}

void PlanetFeatures::OnEntityRemoved(Entity* entity)
{
    resources.OnEntityRemoved(entity);
    modules.OnEntityRemoved(entity);
}

void PlanetFeatures::FinishLoad()
{
    resources.FinishLoad();
    bonuses.FinishLoad();
    modules.FinishLoad();
}

} // namespace Tarv
