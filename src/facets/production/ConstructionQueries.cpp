/*
 * Answers construction questions for any entity: one without the build-over-time facet counts as
 * done, and also as unable to progress.
 */
#include "facets/ConstructionQueries.h"

#include "entity/model/Entity.h"
#include "facets/production/IBuildOverTime.h"

namespace Tarv {

bool IsConstructionDone(const Entity& entity)
{
    const IBuildOverTime* building = entity.GetIBuildOverTime();
    return !building || building->IsConstructionFinished();
}

bool CanConstructionProgress(const Entity& entity)
{
    const IBuildOverTime* building = entity.GetIBuildOverTime();
    return building && building->CanUpdateConstruction();
}

} // namespace Tarv
