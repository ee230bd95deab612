#pragma once
// The player facet of a player index, found through any entity's galaxy;
// null for -1, an entity in no galaxy, or an index no player holds.

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"

#include <cstdint>

namespace Tarv {

inline IPlayer* GetPlayerAtIndex(const Entity& anyEntity, int32_t playerIndex)
{
    Entity* player = playerIndex != -1 && anyEntity.galaxy ? anyEntity.galaxy->GetPlayerEntity(playerIndex) : nullptr;
    return player ? player->GetIPlayer() : nullptr;
}

} // namespace Tarv
