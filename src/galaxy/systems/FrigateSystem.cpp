/*
 * Steps each frigate's scuttle countdown and then its mesh, using both facets without a null
 * check, so every entity listed as a frigate must carry them.
 */
#include "galaxy/systems/FrigateSystem.h"

#include "entity/model/Entity.h"
#include "facets/IScuttle.h"
#include "facets/presentation/IChangeMesh.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

void FrigateSystem::Update(const EntityList& frigates)
{
    for (Entity* frigate : frigates) {
        frigate->GetIScuttle()->Update();
        frigate->GetFrigateChangeMesh()->UpdateMesh();
    }
}

void FrigateSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    Update(galaxy.EntitiesOfType(EntityType::Frigate));
}

} // namespace Tarv
