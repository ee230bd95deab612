/*
 * Works out which player a path request speaks for and sets its exploration check from that
 * player.
 */
#include "facets/movement/OrbitBodyFindPathRequest.h"

#include "entity/model/Entity.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerQueries.h"

namespace Tarv {

Entity* OrbitBodyFindPathRequest::GetPlayer() const
{
    // A player named outright wins, even when a travelling entity is also given.
    if (player)
        return player;
    return travellingEntity ? GetEntityPlayer(*travellingEntity) : nullptr;
}

void OrbitBodyFindPathRequest::ApplyPlayerTravelFlags()
{
    const PlayerQueries* queries = GetPlayerQueries(GetPlayer());
    if (!queries)
        return;
    checkExplored = !(queries->IsPirateRaider() || queries->IsRebel());
}

} // namespace Tarv
