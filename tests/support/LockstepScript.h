#pragma once
// The orders of the scripted "Duel" games: every peer sends orders on
// ticks of its own as its interface would (between frames, when its clock
// reaches the tick), its own player's ships moved, set on the rival's
// planet and research queued; the watcher's orders name the players'
// things too, and are refused everywhere alike. Header-only, so the
// benchmarks play the same game.

#include "facets/IPlayerOwned.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/SessionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/core/Game.h"
#include "player/PlayerFacet.h"
#include "support/ShipPlacing.h"

#include <cstddef>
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

// The two players' capital ships in the galaxy's order.
inline std::vector<Entity*> ShipsOf(Galaxy& galaxy, int32_t player)
{
    std::vector<Entity*> ships;
    for (Entity* ship : galaxy.EntitiesOfType(EntityType::CapitalShip)) {
        const IPlayerOwned* owned = ship->GetIPlayerOwned();
        if (owned && owned->GetPlayerIndex() == player)
            ships.push_back(ship);
    }
    return ships;
}

inline Entity* HomeOf(Galaxy& galaxy, int32_t player)
{
    PlayerFacet* facet = GetPlayerFacet(galaxy.GetPlayerEntity(player));
    return facet ? facet->GetHomePlanet() : nullptr;
}

class LockstepOrders {
public:
    enum class Order { Move, Attack, Research };
    struct Step {
        int32_t tick;
        // Whose ships or research the order names.
        int32_t player;
        Order order;
        // The other player: the target's owner, or the home planet moved to.
        int32_t other;
    };

    // Each peer's orders: the server plays 0, the first client 1; the
    // watcher orders the players' things, which is refused.
    static const std::vector<Step>& StepsOf(int32_t peer)
    {
        static const std::vector<Step> steps[3] = {
            {{200, 0, Order::Move, 1}, {900, 0, Order::Research, 0}, {1600, 0, Order::Attack, 1},
             {3000, 0, Order::Move, 0}},
            {{350, 1, Order::Research, 1}, {1100, 1, Order::Attack, 0}, {2500, 1, Order::Move, 0}},
            {{500, 1, Order::Move, 0}, {1200, 0, Order::Research, 0}},
        };
        return steps[peer < 0 || peer > 2 ? 2 : peer];
    }

    // Before the peer's frame: the orders whose tick its clock has reached.
    void OnFrame(int32_t peer, Game& game)
    {
        const std::vector<Step>& steps = StepsOf(peer);
        size_t& next = next_[peer < 0 || peer > 2 ? 2 : peer];
        while (next < steps.size() && game.gameTimeTick >= steps[next].tick)
            Send(game, steps[next++]);
    }

    int32_t sent = 0;

private:
    void Send(Game& game, const Step& step)
    {
        Galaxy& galaxy = game.GetGalaxy();
        const std::vector<Entity*> ships = ShipsOf(galaxy, step.player);
        Entity* home = HomeOf(galaxy, step.other);
        switch (step.order) {
        case Order::Move: {
            SetCapitalShipsMoveToTargetCommand move(MakeIdList(ships), home ? home->id : -1, true);
            game.Send(move);
            break;
        }
        case Order::Attack: {
            SetCapitalShipsAttackTargetCommand attack(MakeIdList(ships), MakeIdList(ShipsOf(galaxy, step.other)), true);
            game.Send(attack);
            break;
        }
        case Order::Research: {
            AddResearchUpgradeCommand research(step.player, EntityDefName(u"ResearchArmorPlating"));
            game.Send(research);
            break;
        }
        }
        ++sent;
    }

    size_t next_[3] = {0, 0, 0};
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
