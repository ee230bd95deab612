#pragma once
// The player facet of a player index, found through any entity's galaxy;
// null for -1, an entity in no galaxy, or an index no player holds. And
// the taunts game happenings have that player's computer send.

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/IPlayer.h"
#include "facets/TauntType.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

inline IPlayer* GetPlayerAtIndex(const Entity& anyEntity, int32_t playerIndex)
{
    Entity* player = playerIndex != -1 && anyEntity.galaxy ? anyEntity.galaxy->GetPlayerEntity(playerIndex) : nullptr;
    return player ? player->GetIPlayer() : nullptr;
}

// The taunt of the kind from the player of the index to the local player;
// nothing for -1 or an index no player holds.
inline bool TrySendTauntForPlayerIndex(const Entity& anyEntity, int32_t playerIndex, TauntType kind,
                                       std::u16string_view argument)
{
    IPlayer* player = GetPlayerAtIndex(anyEntity, playerIndex);
    return player && player->TrySendTaunt(kind, argument);
}

} // namespace Tarv
