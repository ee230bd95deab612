/*
 * Forwards the fixed step, and the clean-up after a load, to the star base facet of each listed
 * entity, skipping entities without one.
 */
#include "galaxy/systems/StarBaseSystem.h"

#include "entity/model/Entity.h"
#include "facets/production/IStarBase.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

void StarBaseSystem::Update(const EntityList& starBases)
{
    // Tested here and not in RunPass, so a direct caller cannot step the star bases off their
    // period either.
    if (!IsDue())
        return;
    for (Entity* entity : starBases) {
        if (IStarBase* starBase = entity->GetIStarBase())
            starBase->Update(kTimeStep);
    }
}

void StarBaseSystem::FinishLoad(const EntityList& starBases)
{
    for (Entity* entity : starBases) {
        if (IStarBase* starBase = entity->GetIStarBase())
            starBase->DropForeignUpgrades();
    }
}

void StarBaseSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    Update(galaxy.EntitiesOfType(EntityType::StarBase));
}

} // namespace Tarv
