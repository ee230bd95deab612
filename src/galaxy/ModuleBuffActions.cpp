/*
 * Reads an entity's role from its planet module facet, which also decides whether there is one.
 */
#include "galaxy/ModuleBuffActions.h"

#include "entity/model/Entity.h"
#include "facets/planets/IPlanetModule.h"

namespace Tarv {

PlanetModuleRoleType GetModuleRole(const Entity& entity)
{
    const IPlanetModule* module = entity.GetIPlanetModule();
    return module ? module->GetPlanetModuleType() : PlanetModuleRoleType::Invalid;
}

} // namespace Tarv
