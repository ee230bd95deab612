// Three games kept in step over the in-memory network on the two-player
// scenario "Duel": the server plays slot 0, one client slot 1, and a
// second client watches (it holds no slot, so what it orders is stamped
// with no player and refused everywhere alike). Every peer sends orders;
// the three galaxies agree at every 100th tick and end equal, and a local
// game alone given the same commands on the same ticks runs the same,
// pinned, trace. A galaxy perturbed on one peer raises the sync error at
// the first due check after it, naming that peer's player, and every peer
// writes its record.
#include "entity/model/Entity.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/ISpatial.h"
#include "files/FolderTable.h"
#include "galaxy/Galaxy.h"
#include "game/commands/SessionCommands.h"
#include "support/GalaxyScenario.h"
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::LockstepPeers;
using TestKit::ReportCapture;
using TestKit::TracePoint;

constexpr int32_t kTicks = 5000;
constexpr int32_t kLockstepSeed = 7;

// One hull point less on the first entity that has more than one.
bool PerturbOneHull(Galaxy& galaxy)
{
    for (int32_t type = 0; type < kEntityTypeCount; ++type) {
        for (Entity* entity : galaxy.EntitiesOfType(static_cast<EntityType>(type))) {
            if (IDamage* damage = entity->GetIDamage(); damage && damage->hullPoints > 1.0f) {
                damage->hullPoints -= 1.0f;
                return true;
            }
        }
    }
    return false;
}

// The senders of the commands that ran, in order of sender.
std::vector<int32_t> SendersInHistory(const CommandSystem& commands)
{
    std::vector<int32_t> senders;
    for (const SimulationCommandClump& clump : commands.clumps) {
        for (const auto& command : clump.commands)
            senders.push_back(command->senderPlayerIndex);
    }
    std::sort(senders.begin(), senders.end());
    return senders;
}

// From the player's first ship to the other player's home planet.
float DistanceToHome(Galaxy& galaxy, int32_t player, int32_t other)
{
    const std::vector<Entity*> ships = TestKit::ShipsOf(galaxy, player);
    Entity* home = TestKit::HomeOf(galaxy, other);
    if (ships.empty() || !home)
        return 0.0f;
    return std::sqrt(LengthSquared(
        ships.front()->GetISpatial()->GetBasis().position.GetOffsetTo(home->GetISpatial()->GetBasis().position)));
}

class Lockstep : public testing::Test {
protected:
    void Start()
    {
        peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), kLockstepSeed);
    }
    // The peers all at the tick (the server first; its clients follow
    // within their allowance).
    void RunAllTo(int32_t tick)
    {
        ASSERT_TRUE(peers.RunUntilTick(tick, tick * 4));
        for (int32_t frame = 0; frame < 100 && !AllAt(tick); ++frame)
            peers.RunFrame();
    }
    bool AllAt(int32_t tick)
    {
        for (int32_t peer = 0; peer < peers.Count(); ++peer) {
            if (peers.Peer(peer).gameTimeTick < tick)
                return false;
        }
        return true;
    }
    static std::vector<TracePoint> Upto(const std::vector<TracePoint>& trace, int32_t tick)
    {
        std::vector<TracePoint> kept;
        for (const TracePoint& point : trace) {
            if (point.tick < tick)
                kept.push_back(point);
        }
        return kept;
    }

    ReportCapture reports;
    LockstepPeers peers{TestKit::DuelPeerIds()};
};

// The trace of the scripted game, folded, and samples of it.
constexpr int32_t kLockstepFoldedTrace = -55917115;

TEST_F(Lockstep, ThreePeersAgreeEveryHundredTicksAndALocalGameRunsTheSameTrace)
{
    Start();
    TestKit::LockstepOrders orders;
    // How far the server's first ship is from the rival's home before its
    // move order (at tick 200) and before the order back (at 3000).
    std::vector<float> distances;
    peers.script = [&](int32_t peer, Game& game) {
        orders.OnFrame(peer, game);
        if (peer == 0 && (game.gameTimeTick == 150 || game.gameTimeTick == 2950))
            distances.push_back(DistanceToHome(game.GetGalaxy(), 0, 1));
    };
    RunAllTo(kTicks);
    const std::vector<TracePoint> server = Upto(peers.Trace(0), kTicks);
    ASSERT_EQ(server.size(), static_cast<size_t>(kTicks / 100));
    for (int32_t peer = 1; peer < peers.Count(); ++peer)
        EXPECT_EQ(Upto(peers.Trace(peer), kTicks), server) << "peer " << peer;
    EXPECT_FALSE(peers.Peer(0).Sync().errorInfo.isDetected);
    // Every peer's orders reached the history; the watcher's were stamped
    // with no player.
    EXPECT_EQ(TestKit::CountRan(peers.Peer(0).Commands()), orders.sent);
    ASSERT_EQ(distances.size(), 2u);
    EXPECT_LT(distances[1], distances[0] - 5000.0f);
    EXPECT_EQ(SendersInHistory(peers.Peer(0).Commands()), (std::vector<int32_t>{-1, -1, 0, 0, 0, 0, 1, 1, 1}));

    TestKit::ReplayedGame local(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), kLockstepSeed,
                                peers.Peer(0).Commands());
    local.RunTicks(kTicks);
    EXPECT_EQ(local.Trace(), server);
    EXPECT_EQ(TestKit::FoldTrace(server), kLockstepFoldedTrace);
}

TEST_F(Lockstep, APerturbedPeerRaisesTheSyncErrorAtTheFirstDueCheckAfterIt)
{
    std::filesystem::remove_all(TestKit::Narrow(GetFolderPath(kFolderChecksum).View()));
    Start();
    constexpr int32_t kPerturbedTick = 1234;
    bool perturbed = false;
    peers.script = [&](int32_t peer, Game& game) {
        if (peer != 1 || game.gameTimeTick != kPerturbedTick)
            return;
        perturbed = PerturbOneHull(game.GetGalaxy());
        peers.script = nullptr;
    };
    RunAllTo(1600);
    ASSERT_TRUE(perturbed);
    // The checksum cached at tick 1300, the first due after the change,
    // goes out with the report sent before tick 1400. The clients take
    // each grant a frame before the server's own client does, so the
    // perturbed client's report is the slot's first, and the server's is
    // the one found to differ: the error names the two.
    for (int32_t peer = 0; peer < peers.Count(); ++peer) {
        SCOPED_TRACE("peer " + std::to_string(peer));
        const SyncErrorInfo& info = peers.Peer(peer).Sync().errorInfo;
        EXPECT_TRUE(info.isDetected);
        EXPECT_EQ(info.playerIndexA, 1);
        EXPECT_EQ(info.playerIndexB, 0);
        EXPECT_EQ(info.tick, 1400);
    }
    // Every peer wrote its record, on the one tick the report ran.
    std::vector<std::string> written;
    for (const auto& entry :
         std::filesystem::directory_iterator(TestKit::Narrow(GetFolderPath(kFolderChecksum).View())))
        written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    ASSERT_EQ(written.size(), 3u);
    const std::string tick = written[0].substr(0, written[0].find("-Player"));
    EXPECT_GT(std::stoi(tick.substr(std::string("SyncError-Tick").size())), 1400);
    EXPECT_EQ(written, (std::vector<std::string>{tick + "-Player-1.txt", tick + "-Player0.txt",
                                                 tick + "-Player1.txt"}));
    // One record a game: later reports and a second error change nothing.
    RunAllTo(1900);
    std::vector<std::string> after;
    for (const auto& entry :
         std::filesystem::directory_iterator(TestKit::Narrow(GetFolderPath(kFolderChecksum).View())))
        after.push_back(entry.path().filename().string());
    EXPECT_EQ(after.size(), 3u);
}

} // namespace
} // namespace Tarv
