/*
 * Hands the galaxy's list of space mines to a stateless walk that steps two countdowns on each,
 * the mine's own before its scuttle.
 */
#include "galaxy/systems/SpaceMineSystem.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/IScuttle.h"
#include "facets/spawned/ISpaceMine.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

void SpaceMineSystem::Update(const EntityList& mines)
{
    for (Entity* entity : mines) {
        // The two facets are tested apart, so an entity lacking one still gets the other's step.
        if (ISpaceMine* mine = entity->GetISpaceMine())
            mine->CountDown(kStepSeconds);
        if (IScuttle* scuttle = entity->GetIScuttle())
            scuttle->Update();
    }
}

void SpaceMineSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    Update(galaxy.EntitiesOfType(EntityType::SpaceMine));
}

} // namespace Tarv
