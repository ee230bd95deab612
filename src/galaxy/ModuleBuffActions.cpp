#include "galaxy/ModuleBuffActions.h"

#include "entity/model/Entity.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/production/IBuildOverTime.h"

namespace Tarv {

PlanetModuleRoleType GetModuleRole(const Entity& entity)
{
    const IPlanetModule* module = entity.GetIPlanetModule();
    return module ? module->GetPlanetModuleType() : PlanetModuleRoleType::Invalid;
}

bool IsModuleUnderConstruction(const Entity& entity)
{
    const IBuildOverTime* construction = entity.GetIPlanetModule() ? entity.GetIBuildOverTime() : nullptr;
    return construction && !construction->IsConstructionFinished();
}

} // namespace Tarv
