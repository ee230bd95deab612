// The players' setting, fleet, rally, ability and ping commands in the
// three-peer "Duel" game: each player starts with two cruisers at its home
// planet (auto-attack on at the gravity-well range, joining fleets on, the
// shield ability in slot 0). Each row is sent by one peer on its tick, runs
// on every peer on the same tick, and leaves the change worked out below
// on every peer; the three checksum traces stay equal.
#include "entity/model/Entity.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/display/IPing.h"
#include "facets/orders/IFleet.h"
#include "facets/production/IShipBuilder.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandIdList.h"
#include "game/commands/DiplomacyCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "game/commands/UnitSettingCommands.h"
#include "support/GalaxyScenario.h"
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::HomeOf;
using TestKit::LockstepPeers;
using TestKit::ShipsOf;

// Plays a table of commands in a game of several peers and checks that each effect appears on
// every peer as expected. A row gives the sending peer, a tick, a function that builds the command
// and a predicate; the script sends each row once, and the predicates are evaluated in every
// peer's galaxy after the run. Entities are looked up again in each galaxy, because a pointer
// belongs to one peer and commands carry ids. A second test sends several range changes at once
// and compares the sender's pending view with the executed result.
constexpr int32_t kSeed = 7;

// Picks a ship by its place in the player's ship list. at() throws for an index outside that list,
// and a negative index becomes a huge one and throws as well.
Entity* DuelShip(Galaxy& galaxy, int32_t player, int32_t index)
{
    return ShipsOf(galaxy, player).at(static_cast<size_t>(index));
}

// Keeps the given order and any duplicates. The id of every entry is read, so none may be null.
CommandIdList ListOf(std::initializer_list<Entity*> entities)
{
    CommandIdList ids;
    for (Entity* entity : entities)
        ids.PushBack(entity->id);
    return ids;
}

// Reads the executed range from the field; GetAutoAttackRange(true), used in the last test, also
// counts pending changes.
AutoAttackRangeType RangeOfShip(Entity* ship)
{
    return ship->GetIAttacker()->autoAttackRange;
}

// Builds a T, lets the row fill in its fields and hands it over as a plain Command. T cannot be
// deduced from a lambda, so each row names it, and the lambda's auto& then becomes that type.
template <class T>
std::unique_ptr<Command> MadeCommand(std::function<void(T&)> fill)
{
    auto command = std::make_unique<T>();
    fill(*command);
    return command;
}

// One scripted command. The make function runs at the moment of sending, in the sender's galaxy;
// holds runs only after the whole game, so the result of a row has to survive all the rows sent
// after it.
struct CommandRow {
    const char* what;
    // The peer that sends it (0 plays player 0, 1 player 1) and its tick.
    int32_t peer;
    // The earliest tick for sending: the row goes out on the first script call at or after it.
    int32_t tick;
    std::function<std::unique_ptr<Command>(Galaxy&)> make;
    // On every peer once the game has run; given the peer's local player.
    std::function<bool(Galaxy&, int32_t local)> holds;
};

// The rows need not stand in tick order, since the script looks at every row on each call: the
// cohesion row at 260 comes before the ability row at 200. All of them share one game, so a new
// row must not undo what another row's predicate expects at the end.
std::vector<CommandRow> CommandRows()
{
    return {
        {"the range cycles from gravity well (2) to none (0)", 0, 100,
         [](Galaxy& g) {
             // Only the first cruiser is listed; the predicate uses the second to show that the
             // change stays within the list.
             return MadeCommand<ChangeAutoAttackRangeCommand>([&](auto& c) { c.entityIDs = ListOf({DuelShip(g, 0, 0)}); });
         },
         [](Galaxy& g, int32_t) {
             return RangeOfShip(DuelShip(g, 0, 0)) == AutoAttackRangeType::None &&
                    RangeOfShip(DuelShip(g, 0, 1)) == AutoAttackRangeType::GravityWell;
         }},
        {"player 1 cannot cycle player 0's range", 1, 120,
         [](Galaxy& g) {
             // The second cruiser is still at the gravity well, so an accepted command would move
             // it to none and fail the predicate.
             return MadeCommand<ChangeAutoAttackRangeCommand>([&](auto& c) { c.entityIDs = ListOf({DuelShip(g, 0, 1)}); });
         },
         [](Galaxy& g, int32_t) { return RangeOfShip(DuelShip(g, 0, 1)) == AutoAttackRangeType::GravityWell; }},
        {"auto-attack turns off for both of the list", 1, 140,
         [](Galaxy& g) {
             // A toggle flips the state, so running the command twice on a peer would turn
             // auto-attack on again and be noticed.
             return MadeCommand<ToggleAutoAttackCommand>(
                 [&](auto& c) { c.entityIDs = ListOf({DuelShip(g, 1, 0), DuelShip(g, 1, 1)}); });
         },
         [](Galaxy& g, int32_t) {
             return !DuelShip(g, 1, 0)->GetIAttacker()->autoAttackEnabled &&
                    !DuelShip(g, 1, 1)->GetIAttacker()->autoAttackEnabled;
         }},
        {"joining fleets turns off", 0, 160,
         [](Galaxy& g) {
             return MadeCommand<ToggleAutoJoinFleetCommand>([&](auto& c) { c.entityIDs = ListOf({DuelShip(g, 0, 1)}); });
         },
         [](Galaxy& g, int32_t) { return !DuelShip(g, 0, 1)->GetIFleetMember()->isAutoJoinFleetEnabled; }},
        {"a fleet forms led by the second cruiser", 1, 180,
         [](Galaxy& g) {
             // The leader is the second entry of the ship list, so the predicate can tell leaderID
             // from a mere choice of the first ship.
             return MadeCommand<CreateFleetCommand>([&](auto& c) {
                 c.leaderID = DuelShip(g, 1, 1)->id;
                 c.shipIDs = ListOf({DuelShip(g, 1, 0), DuelShip(g, 1, 1)});
             });
         },
         [](Galaxy& g, int32_t) {
             // The null test has to come first: with no fleet formed, both members would give null
             // and compare equal.
             const IFleet* fleet = GetMemberFleet(*DuelShip(g, 1, 0));
             return fleet && fleet == GetMemberFleet(*DuelShip(g, 1, 1)) && fleet->GetLeader() == DuelShip(g, 1, 1) &&
                    fleet->Ships().Count() == 2;
         }},
        // Named by both members, the fleet moves once: near (1) to far (2).
        {"the fleet's cohesion moves on once", 1, 260,
         [](Galaxy& g) {
             // Needs the fleet of the row at tick 180, sent 80 ticks earlier. One step per listed
             // ship would carry the range past far.
             return MadeCommand<ChangeCohesionRangeCommand>(
                 [&](auto& c) { c.entityIDs = ListOf({DuelShip(g, 1, 0), DuelShip(g, 1, 1)}); });
         },
         [](Galaxy& g, int32_t) {
             const IFleet* fleet = GetMemberFleet(*DuelShip(g, 1, 0));
             return fleet && fleet->cohesionRange == CohesionRangeType::Far;
         }},
        {"the shield ability casts on its own", 0, 200,
         [](Galaxy& g) {
             // The ability is itself an entity, found in the sender's galaxy; only its id goes
             // into the command.
             Entity* ability = DuelShip(g, 0, 0)->GetIAbilityContainer()->GetAbility(0);
             return MadeCommand<SetAbilityAutoCastCommand>([=](auto& c) {
                 c.abilityEntityIDs = ListOf({ability});
                 c.isAutoCastEnabled = true;
             });
         },
         [](Galaxy& g, int32_t) {
             return DuelShip(g, 0, 0)->GetIAbilityContainer()->GetAbility(0)->GetIAbility()->isAutoCastEnabled;
         }},
        {"player 0's new ships gather at player 1's home", 0, 220,
         [](Galaxy& g) {
             return MadeCommand<MoveToRallyPointCommand>([&](auto& c) {
                 c.shipBuilderID = HomeOf(g, 0)->id;
                 c.rallySettingPlayerIndex = 0;
                 c.targetID = HomeOf(g, 1)->id;
             });
         },
         [](Galaxy& g, int32_t) {
             // A builder keeps a rally point per player, so player 1's entry on the same planet
             // must stay unset.
             const IShipBuilder* builder = HomeOf(g, 0)->GetIShipBuilder();
             return builder->GetRallyPoint(0).target == HomeOf(g, 1) && builder->GetRallyPoint(1).target == nullptr;
         }},
        {"player 1 cannot set player 0's rally point", 1, 240,
         [](Galaxy& g) {
             // The builder is the sender's own home; what disagrees is the sender, 1, and the
             // player whose rally point would be set, 0.
             return MadeCommand<MoveToRallyPointCommand>([&](auto& c) {
                 c.shipBuilderID = HomeOf(g, 1)->id;
                 c.rallySettingPlayerIndex = 0;
                 c.targetID = HomeOf(g, 0)->id;
             });
         },
         [](Galaxy& g, int32_t) { return HomeOf(g, 1)->GetIShipBuilder()->GetRallyPoint(0).target == nullptr; }},
        // The rivals are at war: the ping shows on the pinger's peer only.
        {"a ping marks the planet on the pinger's peer", 0, 280,
         [](Galaxy& g) {
             // The predicate compares two truths: the ping must be running where the local player
             // is 0 and must not be running elsewhere. It has to last from about tick 280 until
             // the checks after tick 400.
             return MadeCommand<PingCommand>([&](auto& c) {
                 c.playerID = 0;
                 c.entityID = HomeOf(g, 1)->id;
             });
         },
         [](Galaxy& g, int32_t local) { return (HomeOf(g, 1)->GetIPing()->pingTime > 0.0f) == (local == 0); }},
    };
}

TEST(PlayerCommandsLockstep, EachCommandChangesEveryPeerAlike)
{
    TestKit::ReportCapture reports;
    LockstepPeers peers(TestKit::DuelPeerIds());
    peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), kSeed);
    const std::vector<CommandRow> rows = CommandRows();
    // One flag per row, because the tick condition stays true on every later call and would send
    // the row again.
    std::vector<bool> sent(rows.size(), false);
    // The script holds rows and sent by reference, so both must stay alive while the peers run.
    peers.script = [&](int32_t peer, Game& game) {
        for (size_t row = 0; row < rows.size(); ++row) {
            if (sent[row] || rows[row].peer != peer || game.gameTimeTick < rows[row].tick)
                continue;
            std::unique_ptr<Command> command = rows[row].make(game.GetGalaxy());
            game.Send(*command);
            sent[row] = true;
        }
    };
    // The last row goes out at tick 280, which leaves 120 ticks for it to run.
    constexpr int32_t kEnd = 400;
    ASSERT_TRUE(peers.RunUntilTick(kEnd, kEnd * 4));
    for (int32_t frame = 0; frame < 100; ++frame)
        peers.RunFrame();
    for (int32_t peer = 0; peer < peers.Count(); ++peer) {
        Galaxy& galaxy = peers.Peer(peer).GetGalaxy();
        // The predicates mean something only after every row has run, so a peer that lags behind
        // stops the test here.
        ASSERT_GE(peers.Peer(peer).gameTimeTick, kEnd);
        for (const CommandRow& row : rows)
            EXPECT_TRUE(row.holds(galaxy, galaxy.Players().localPlayerIndex)) << row.what << " on peer " << peer;
    }
    const std::vector<TestKit::TracePoint>& server = peers.Trace(0);
    for (int32_t peer = 1; peer < peers.Count(); ++peer) {
        const std::vector<TestKit::TracePoint>& trace = peers.Trace(peer);
        // The peers may have recorded different numbers of points, so only the shared beginning is
        // compared. At least 400 / 100 = 4 points are required, since two empty traces would also
        // be equal.
        const size_t common = std::min(trace.size(), server.size());
        ASSERT_GE(common, static_cast<size_t>(kEnd / 100));
        EXPECT_EQ(std::vector<TestKit::TracePoint>(trace.begin(), trace.begin() + static_cast<std::ptrdiff_t>(common)),
                  std::vector<TestKit::TracePoint>(server.begin(), server.begin() + static_cast<std::ptrdiff_t>(common)))
            << "peer " << peer;
    }
    EXPECT_FALSE(peers.Peer(0).Sync().errorInfo.isDetected);
}

} // namespace
} // namespace Tarv

namespace Tarv {
namespace {

// Three presses of the range button before the first command runs, on a
// cruiser at the gravity well (2): the sender shows 0, 1 and 2 at once;
// the executed range steps the same way and ends at 2 with nothing
// pending, and the other peers never see a pending value.
TEST(PlayerCommandsLockstep, ThreeRangePressesShowAtOnceAndEndAsExecuted)
{
    TestKit::ReportCapture reports;
    LockstepPeers peers(TestKit::DuelPeerIds());
    peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), kSeed);
    std::vector<int32_t> shown;
    bool sent = false;
    peers.script = [&](int32_t peer, Game& game) {
        if (sent || peer != 0 || game.gameTimeTick < 100)
            return;
        // This is the sender's own copy of the cruiser, the one whose pending ranges the presses
        // fill.
        IAttacker& attacker = *DuelShip(game.GetGalaxy(), 0, 1)->GetIAttacker();
        for (int32_t press = 0; press < 3; ++press) {
            ChangeAutoAttackRangeCommand change;
            change.entityIDs = ListOf({DuelShip(game.GetGalaxy(), 0, 1)});
            game.Send(change);
            // Read right after sending, within the same script call, so the value comes from the
            // pending changes: 2 wraps to 0, then 1, then 2.
            shown.push_back(static_cast<int32_t>(attacker.GetAutoAttackRange(true)));
        }
        sent = true;
    };
    ASSERT_TRUE(peers.RunUntilTick(200, 800));
    for (int32_t frame = 0; frame < 100; ++frame)
        peers.RunFrame();
    EXPECT_EQ(shown, (std::vector<int32_t>{0, 1, 2}));
    for (int32_t peer = 0; peer < peers.Count(); ++peer) {
        const IAttacker& attacker = *DuelShip(peers.Peer(peer).GetGalaxy(), 0, 1)->GetIAttacker();
        // Three steps through three values lead back to the starting range; the empty list below
        // shows that the sender's pending entries were also taken off.
        EXPECT_EQ(attacker.autoAttackRange, AutoAttackRangeType::GravityWell) << "peer " << peer;
        EXPECT_TRUE(attacker.pendingAutoAttackRanges.IsEmpty()) << "peer " << peer;
    }
}

} // namespace
} // namespace Tarv
