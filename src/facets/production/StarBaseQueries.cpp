/*
 * Lets callers query an entity's star-base facet without including it; an entity that has none
 * gives false or a total of 0.
 */
#include "facets/StarBaseQueries.h"

#include "entity/model/Entity.h"
#include "facets/production/IStarBase.h"

namespace Tarv {

bool HasStarBase(const Entity& entity)
{
    return entity.GetIStarBase() != nullptr;
}

float GetStarBaseUpgradePropertyTotal(const Entity& entity, bool includeQueued, StarBaseUpgradePropertyType type)
{
    const IStarBase* starBase = entity.GetIStarBase();
    return starBase ? starBase->GetUpgradePropertyTotal(includeQueued, type) : 0.0f;
}

} // namespace Tarv
