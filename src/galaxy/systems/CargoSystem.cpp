/*
 * Keeps a list of cargo ships, steps each one per pass, and tells them of entities that leave.
 */
#include "galaxy/systems/CargoSystem.h"

#include "entity/model/Entity.h"
#include "facets/TradeCombatQueries.h"
#include "facets/trade/ICargoShip.h"

namespace Tarv {

void CargoSystem::RunPass(GalaxySystemHost& /*galaxy*/, GalaxyPass /*pass*/, int32_t /*frame*/)
{
    for (Entity* ship : ships_)
        ship->GetICargoShip()->Update();
}

void CargoSystem::OnEntityAdded(GalaxySystemHost& /*galaxy*/, Entity& entity)
{
    if (IsCargoShip(entity))
        ships_.PushBack(&entity);
}

void CargoSystem::OnEntityLeaving(Entity& entity, bool fullRemoval)
{
    // The departing ship gives up its home and its place first, so the loop below never tells it
    // of its own leaving.
    if (fullRemoval && ships_.Contains(&entity)) {
        entity.GetICargoShip()->LeaveHome();
        ships_.Erase(&entity);
    }
    for (Entity* ship : ships_)
        ship->GetICargoShip()->OnEntityRemoved(entity);
}

} // namespace Tarv
