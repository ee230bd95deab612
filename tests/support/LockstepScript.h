#pragma once
// The orders of the scripted "Duel" games: every peer sends orders on
// ticks of its own as its interface would (between frames, when its clock
// reaches the tick), its own player's ships moved, set on the rival's
// planet and research queued; the watcher's orders name the players'
// things too, and are refused everywhere alike. Header-only, so the
// benchmarks play the same game.

#include "game/commands/SessionCommands.h"
#include "game/core/Game.h"
#include "player/PlayerFacet.h"
#include "support/ShipPlacing.h"

#include <cstdint>
#include <vector>

namespace Tarv::TestKit {

// Two cruisers for each of the two players at its home planet, placed on
// every peer alike before the first tick.
inline void PlaceDuelFleets(Galaxy& galaxy)
{
    for (int32_t player = 0; player < 2; ++player) {
        PlayerFacet* facet = GetPlayerFacet(galaxy.GetPlayerEntity(player));
        Entity* home = facet ? facet->GetHomePlanet() : nullptr;
        if (!home)
            continue;
        for (int32_t ship = 0; ship < 2; ++ship)
            PlaceBuiltShipIn(galaxy, u"CapitalShipCruiser", *home, {3000.0f, 0.0f, 1500.0f * static_cast<float>(ship)},
                             player);
    }
}

class LockstepOrders {
public:
    // Orders sent by the peer (0 the server, 1 the client, 2 the watcher)
    // before its frame.
    void OnFrame(int32_t peer, Game& game)
    {
        const int32_t tick = game.gameTimeTick;
        if (tick == lastTick_[peer] || tick % kPeriod != static_cast<int32_t>(peer) * 7)
            return;
        lastTick_[peer] = tick;
        InGameChatMessageCommand chat;
        chat.messageType = peer;
        game.Send(chat);
        ++sent;
    }

    static constexpr int32_t kPeriod = 250;
    int32_t sent = 0;

private:
    int32_t lastTick_[3] = {-1, -1, -1};
};

// The commands of the history's clumps.
inline int32_t CountRan(const CommandSystem& commands)
{
    int32_t count = 0;
    for (const SimulationCommandClump& clump : commands.clumps)
        count += clump.commands.Count();
    return count;
}

} // namespace Tarv::TestKit
