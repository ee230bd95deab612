// A short "Duel" game in which the server's player plays only through
// injected input (selecting, keys for move, attack, a planet upgrade and
// stop, the clicks of the targeting modes as the main view makes them)
// runs the same checksum trace as the same game whose orders are sent as
// commands directly.
#include "game/commands/CommandIdList.h"
#include "game/commands/ProductionCommands.h"
#include "game/commands/UnitOrderCommands.h"
#include "facets/ResourceChangeContext.h"
#include "game/core/Game.h"
#include "input/Selection.h"
#include "input/UserInputSystem.h"
#include "input/actions/ActionDispatcher.h"
#include "platform/RecordingInputSource.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::LockstepPeers;
using TestKit::TracePoint;

constexpr int32_t kSeed = 4711;
constexpr int32_t kTicks = 2200;
constexpr Platform::InputKey kKey = Platform::InputKey::Home;

// The server player's turns: at each tick one thing done.
enum class Turn { MoveToRival, UpgradeHome, AttackRival, Stop };
struct Step {
    int32_t tick;
    Turn turn;
};
constexpr Step kSteps[] = {
    {200, Turn::MoveToRival}, {600, Turn::UpgradeHome}, {1500, Turn::AttackRival}, {1900, Turn::Stop}};

// The targeting mode the last key began; the click that follows carries it
// out.
class TargetingHost final : public PlayerActionHost {
public:
    int32_t GetTargetingMode() const override { return mode; }
    void SetTargetingMode(int32_t newMode) override { mode = newMode; }
    int32_t mode = 0;
};

// Player 0 at the server, playing through its input.
class InjectedPlayer {
public:
    explicit InjectedPlayer(Game& game) : game_(game), dispatcher_(selection_, game.GetGalaxy(), game, host_, input_)
    {
        input_.callback = &dispatcher_;
    }

    void Play(Turn turn)
    {
        Galaxy& galaxy = game_.GetGalaxy();
        const std::vector<Entity*> ships = TestKit::ShipsOf(galaxy, 0);
        switch (turn) {
        case Turn::MoveToRival:
            SelectOnly(ships);
            Press(72);
            if (host_.mode == 2)
                dispatcher_.Orders().OrderMoveToTarget(nullptr, TestKit::HomeOf(galaxy, 1));
            break;
        case Turn::UpgradeHome:
            SelectOnly({TestKit::HomeOf(galaxy, 0)});
            Press(208);
            break;
        case Turn::AttackRival: {
            SelectOnly(ships);
            Press(68);
            EntityList targets;
            for (Entity* target : TestKit::ShipsOf(galaxy, 1))
                targets.PushBack(target);
            if (host_.mode == 1)
                dispatcher_.Orders().OrderAttackTargets(targets);
            break;
        }
        case Turn::Stop:
            SelectOnly(ships);
            Press(78);
            break;
        }
    }

private:
    void SelectOnly(const std::vector<Entity*>& entities)
    {
        selection_.SelectOnly(nullptr);
        for (Entity* entity : entities)
            selection_.Add(entity);
    }
    void Press(int32_t id)
    {
        input_.ClearMappings(id);
        input_.AddMapping(id, kDeviceKeyboard, static_cast<int32_t>(kKey), false, false, false);
        Platform::RecordingInputSource source;
        source.TapKey(kKey);
        input_.Update(source);
        input_.ClearMappings(id);
    }

    Game& game_;
    Selection selection_;
    TargetingHost host_;
    UserInputSystem input_;
    ActionDispatcher dispatcher_;
};

// The same turns as the commands they come to.
void SendDirectly(Game& game, Turn turn)
{
    Galaxy& galaxy = game.GetGalaxy();
    const std::vector<Entity*> ships = TestKit::ShipsOf(galaxy, 0);
    switch (turn) {
    case Turn::MoveToRival: {
        SetCapitalShipsMoveToTargetCommand move(MakeIdList(ships), TestKit::HomeOf(galaxy, 1)->id, true);
        move.subSelectedID = ships.front()->id;
        game.Send(move);
        break;
    }
    case Turn::UpgradeHome: {
        ChangePlanetUpgradeQueuedLevelCommand upgrade;
        upgrade.planetID = TestKit::HomeOf(galaxy, 0)->id;
        upgrade.pathType = 0;
        upgrade.doIncrease = true;
        game.Send(upgrade);
        break;
    }
    case Turn::AttackRival: {
        SetCapitalShipsAttackTargetCommand attack(MakeIdList(ships), MakeIdList(TestKit::ShipsOf(galaxy, 1)), true);
        game.Send(attack);
        break;
    }
    case Turn::Stop: {
        SetCapitalShipsStopCommand stop;
        stop.moverIDs = MakeIdList(ships);
        game.Send(stop);
        break;
    }
    }
}

// The server's trace of the game, its turns played by the given hand; the
// count of commands that ran.
std::vector<TracePoint> PlayDuel(bool injected, int32_t& ran)
{
    LockstepPeers peers(TestKit::DuelPeerIds());
    std::unique_ptr<InjectedPlayer> player;
    size_t next = 0;
    // Enough to pay for the upgrade, on every peer alike.
    peers.started = [](Game& game) {
        PlayerFacet* player = GetPlayerFacet(game.GetGalaxy().GetPlayerEntity(0));
        for (int32_t resource = 0; resource < 3; ++resource)
            player->economy.AddResource(resource, ResourceChangeContext::GainedFromDebug, 10000.0f);
    };
    peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), kSeed);
    peers.script = [&](int32_t peer, Game& game) {
        if (peer != 0)
            return;
        while (next < std::size(kSteps) && game.gameTimeTick >= kSteps[next].tick) {
            Game::Scope scope(game);
            if (!injected) {
                SendDirectly(game, kSteps[next++].turn);
                continue;
            }
            if (!player)
                player = std::make_unique<InjectedPlayer>(game);
            player->Play(kSteps[next++].turn);
        }
    };
    EXPECT_TRUE(peers.RunUntilTick(kTicks, kTicks * 4));
    ran = TestKit::CountRan(peers.Peer(0).Commands());
    std::vector<TracePoint> trace;
    for (const TracePoint& point : peers.Trace(0)) {
        if (point.tick < kTicks)
            trace.push_back(point);
    }
    return trace;
}

// The trace of the game, folded.
constexpr int32_t kFoldedTrace = -1928608954;

TEST(InjectedGame, PlayingThroughInputRunsTheTraceOfTheSameCommands)
{
    TestKit::ReportCapture reports;
    int32_t ranInjected = 0;
    int32_t ranDirect = 0;
    const std::vector<TracePoint> injected = PlayDuel(true, ranInjected);
    const std::vector<TracePoint> direct = PlayDuel(false, ranDirect);
    // One command a turn; but the rival's ships lie beyond the player's
    // sight, so the attack click finds no target it may attack and sends
    // nothing, where the command sent directly is passed over when it
    // executes.
    EXPECT_EQ(ranInjected, 3);
    EXPECT_EQ(ranDirect, 4);
    EXPECT_EQ(injected, direct);
    EXPECT_EQ(TestKit::FoldTrace(injected), kFoldedTrace);
}

} // namespace
} // namespace Tarv
