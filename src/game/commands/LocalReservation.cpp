/*
 * Enters one signed amount on each of the local player's three resource lists, zeros included, and
 * takes the oldest of each back. Every reserve therefore needs exactly one undo, whatever its
 * price was.
 */
#include "game/commands/LocalReservation.h"

#include "galaxy/Galaxy.h"
#include "game/commands/CommandTargets.h"
#include "player/PlayerFacet.h"

namespace Tarv {

void ReserveResources(Galaxy& galaxy, const Price& price, float sign)
{
    PlayerFacet* player = FindLocalPlayer(galaxy);
    if (!player)
        return;
    PlayerEconomy& economy = player->economy;
    // A price of 400 credits and 100 metal with a sign of -1 enters -400, -100 and 0.
    economy.credits.changes.PushBack(price.credits * sign);
    economy.metal.changes.PushBack(price.metal * sign);
    economy.crystal.changes.PushBack(price.crystal * sign);
}

void UndoResourceReservation(Galaxy& galaxy)
{
    PlayerFacet* player = FindLocalPlayer(galaxy);
    if (!player)
        return;
    PlayerEconomy& economy = player->economy;
    TakeBackOldest(economy.credits.changes);
    TakeBackOldest(economy.metal.changes);
    TakeBackOldest(economy.crystal.changes);
}

} // namespace Tarv
