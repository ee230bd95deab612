/*
 * Walks the galaxy's capital ships and steps three facets of each without a null check, so every
 * listed ship must carry them.
 */
#include "galaxy/systems/CapitalShipSystem.h"

#include "entity/model/Entity.h"
#include "facets/IScuttle.h"
#include "facets/presentation/IChangeMesh.h"
#include "facets/units/ICapitalShip.h"
#include "galaxy/systems/GalaxySystemHost.h"

namespace Tarv {

void CapitalShipSystem::Update(const EntityList& capitalShips)
{
    for (Entity* ship : capitalShips) {
        ship->GetIScuttle()->Update();
        ship->GetCapitalShipChangeMesh()->UpdateMesh();
        // Comes after the mesh step, so UpdateMesh above has not yet seen a level that arrives in
        // this pass.
        ship->GetICapitalShip()->CompleteLevelPurchase();
    }
}

void CapitalShipSystem::RunPass(GalaxySystemHost& galaxy, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    Update(galaxy.EntitiesOfType(EntityType::CapitalShip));
}

} // namespace Tarv
