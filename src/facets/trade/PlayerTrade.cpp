/*
 * Resolves an entity to its player's trade interface, passing null through each step, so callers
 * need only one check at the end.
 */
#include "facets/trade/PlayerTrade.h"

#include "entity/model/Entity.h"
#include "facets/IPlayer.h"
#include "facets/OwnedByPlayer.h"

namespace Tarv {

PlayerTrade* GetPlayerTrade(Entity* player)
{
    IPlayer* facet = player ? player->GetIPlayer() : nullptr;
    return facet ? facet->GetTrade() : nullptr;
}

PlayerTrade* GetOwnerTrade(const Entity& entity)
{
    return GetPlayerTrade(GetEntityPlayer(entity));
}

} // namespace Tarv
