/*
 * Steps every listed cannon shell by one period's seconds and tells the shells when a planet
 * leaves the galaxy.
 */
#include "galaxy/systems/CannonShellSystem.h"

#include "entity/model/Entity.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/spawned/ICannonShell.h"

namespace Tarv {

void CannonShellSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    for (Entity* shell : shells_)
        shell->GetICannonShell()->Update(PassSeconds(kPeriod));
}

void CannonShellSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    if (entity.GetICannonShell())
        shells_.PushBack(&entity);
}

void CannonShellSystem::OnEntityRemoved(GalaxySystemHost& /*galaxy*/, Entity& entity, bool /*fullRemoval*/)
{
    // Every shell is told, whatever its target, and on partial removals too, before the planet can
    // go away for good.
    if (entity.GetIPlanet()) {
        for (Entity* shell : shells_)
            shell->GetICannonShell()->ForgetPlanet(&entity);
    }
    shells_.Erase(&entity);
}

} // namespace Tarv
