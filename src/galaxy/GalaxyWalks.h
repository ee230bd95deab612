#pragma once
// Walks over a galaxy's entities through what every entity may ask of it:
// all of them type by type, each in the order it joined; its missions; its
// planets' features.

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityType.h"
#include "facets/orders/IMission.h"
#include "facets/planets/state/IPlanet.h"

namespace Tarv {

class PlanetFeatures;

template <class Visit>
void ForEachGalaxyEntity(const EntityGalaxyCallback& galaxy, Visit visit)
{
    for (int32_t type = 0; type < kEntityTypeCount; ++type) {
        for (Entity* entity : galaxy.EntitiesOfType(static_cast<EntityType>(type)))
            visit(*entity);
    }
}

inline int32_t CountGalaxyEntities(const EntityGalaxyCallback& galaxy)
{
    int32_t count = 0;
    for (int32_t type = 0; type < kEntityTypeCount; ++type)
        count += galaxy.EntitiesOfType(static_cast<EntityType>(type)).Count();
    return count;
}

// The mission facet of each mission entity, kind by kind.
template <class Action>
void ForEachGalaxyMission(const EntityGalaxyCallback& galaxy, Action action)
{
    for (int32_t type = TypeIndex(EntityType::MissionAttackPlanet); type <= TypeIndex(EntityType::MissionRaid); ++type) {
        for (Entity* mission : galaxy.EntitiesOfType(static_cast<EntityType>(type))) {
            if (IMission* facet = mission->GetIMission())
                action(*facet);
        }
    }
}

// Each planet's features, in the planets' order.
template <class Action>
void ForEachPlanetFeatures(const EntityGalaxyCallback& galaxy, Action action)
{
    for (Entity* planet : galaxy.EntitiesOfType(EntityType::Planet)) {
        if (PlanetFeatures* features = planet->GetIPlanet() ? planet->GetIPlanet()->GetFeatures() : nullptr)
            action(*features);
    }
}

} // namespace Tarv
