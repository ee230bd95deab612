// Recordings of the scripted "Duel" game of three peers: the server's
// recording of 5,000 ticks (made once a process in each encoding) plays
// back in a game alone with every tick's checksum matching the recorded
// one, then holds; a recording whose one
// command is altered stops at the first checksum after it, with the
// report; a damaged recording is refused and plays no tick.
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "game/core/Game.h"
#include "support/GalaxyScenario.h"
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::SoloGame;
using TestKit::LockstepPeers;
using TestKit::ReportCapture;
using TestKit::ScopedSetting;
using TestKit::TracePoint;

constexpr int32_t kRecordedTicks = 5000;
constexpr int32_t kRecordKind = 5;

std::string RecordingPath(std::u16string_view name)
{
    return TestKit::Narrow(SavedFilePath(kRecordKind, name).View());
}

// What the server's recording of the scripted game left: its file and what
// the tests compare the playback with.
struct RecordedDuel {
    std::string bytes;
    std::vector<int32_t> checkSums;
    int32_t serverTick = 0;
    std::vector<TracePoint> serverTrace;
    int32_t ordersSent = 0;
    int32_t ownHomeId = -1;
};

// The scripted game of kRecordedTicks, recorded by the server in the
// encoding: played once a process for each encoding (three peers for 5,000
// ticks is most of a test's time), the same game whichever test asks first.
const RecordedDuel& RecordedInEncoding(int32_t format)
{
    static RecordedDuel recorded[2];
    RecordedDuel& duel = recorded[format];
    if (!duel.bytes.empty())
        return duel;
    const ScopedSetting encoding(kSettingRecordedGameFileFormat, format);
    LockstepPeers peers{TestKit::DuelPeerIds()};
    TestKit::LockstepOrders orders;
    peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), GalaxyScenario::kDefaultSeed);
    peers.script = [&orders](int32_t peer, Game& game) { orders.OnFrame(peer, game); };
    EXPECT_TRUE(peers.RunAllUntilTick(kRecordedTicks));
    EXPECT_TRUE(peers.Peer(0).SaveGame(u"Duel", kRecordKind, false));
    Game& server = peers.Peer(0);
    duel.checkSums = server.Recording().recordedCheckSums;
    duel.serverTick = server.gameTimeTick;
    duel.serverTrace = peers.Trace(0);
    duel.ordersSent = orders.sent;
    if (Entity* ownHome = TestKit::HomeOf(peers.Peer(0).GetGalaxy(), 0))
        duel.ownHomeId = ownHome->id;
    duel.bytes = TestKit::ReadFileBytes(RecordingPath(u"Duel"));
    return duel;
}

class Recordings : public testing::Test {
protected:
    // The scripted game's recording in the encoding, in the recordings'
    // folder, and the data the game was played on, for a playback.
    const RecordedDuel& Record(int32_t format)
    {
        const RecordedDuel& duel = RecordedInEncoding(format);
        TestKit::WriteFileBytes(RecordingPath(u"Duel"), duel.bytes);
        environment = std::make_unique<GalaxyScenario>(GalaxyScenario::ScenarioDataFolders(),
                                                       GalaxyScenario::kDefaultSeed);
        environment->LoadGalaxyGeneration();
        return duel;
    }

    ReportCapture reports;
    std::unique_ptr<GalaxyScenario> environment;
};

TEST_F(Recordings, ARecordedGamePlaysBackWithEveryChecksumMatching)
{
    const RecordedDuel& duel = Record(1);
    const int32_t recorded = static_cast<int32_t>(duel.checkSums.size());
    ASSERT_EQ(recorded, duel.serverTick);

    SoloGame playback;
    playback.StartSaved(kRecordKind, u"Duel");
    Game& game = playback.GetGame();
    ASSERT_TRUE(game.Recording().IsPlayingBack());
    EXPECT_EQ(game.Recording().recordedCheckSums, duel.checkSums);
    playback.RunToEnd(recorded + 100);
    EXPECT_EQ(game.Recording().StoppedAtTick(), -1) << reports.Text();
    // Exactly the recorded ticks ran, then the game holds.
    EXPECT_EQ(game.gameTimeTick, recorded);
    EXPECT_EQ(playback.Trace(), duel.serverTrace);
    EXPECT_EQ(TestKit::CountRan(game.Commands()), duel.ordersSent);
}

TEST_F(Recordings, AnAlteredCommandStopsPlaybackAtTheFirstChecksumAfterIt)
{
    const RecordedDuel& duel = Record(0);
    std::string text = duel.bytes;
    // The first move order (player 0's, sent at tick 200) sends the ships
    // to their own home planet instead of the rival's.
    const size_t clump = text.find("simulationCommandClump");
    ASSERT_NE(clump, std::string::npos);
    const size_t tickAt = text.find("executeTick ", clump);
    const int32_t executeTick = std::stoi(text.substr(tickAt + std::string("executeTick ").size()));
    const size_t target = text.find("TargetID ", clump);
    ASSERT_NE(target, std::string::npos) << text.substr(clump, 600);
    const size_t value = target + std::string("TargetID ").size();
    const size_t end = text.find_first_of("\r\n", value);
    const int32_t rivalHome = std::stoi(text.substr(value, end - value));
    ASSERT_NE(duel.ownHomeId, -1);
    ASSERT_NE(duel.ownHomeId, rivalHome);
    text.replace(value, end - value, std::to_string(duel.ownHomeId));
    TestKit::WriteFileBytes(RecordingPath(u"Altered"), text);

    reports.Clear();
    SoloGame playback;
    playback.StartSaved(kRecordKind, u"Altered");
    playback.RunToEnd(kRecordedTicks + 100);
    Game& game = playback.GetGame();
    // The checksum is taken every 100 ticks: the first one after the
    // command ran is the first to differ.
    const int32_t expected = (executeTick + 99) / 100 * 100;
    EXPECT_EQ(game.Recording().StoppedAtTick(), expected);
    EXPECT_EQ(game.gameTimeTick, expected + 1);
    EXPECT_FALSE(game.Recording().HasTicksToPlay());
    EXPECT_TRUE(reports.Contains("Playback stopped at tick " + std::to_string(expected))) << reports.Text();
}

TEST_F(Recordings, ADamagedRecordingIsRefusedAndPlaysNoTick)
{
    const std::string& bytes = Record(1).bytes;
    // Cut inside the checksums that follow the starting state.
    TestKit::WriteFileBytes(RecordingPath(u"Cut"), bytes.substr(0, bytes.size() - bytes.size() / 20));
    reports.Clear();
    SoloGame playback;
    playback.StartSaved(kRecordKind, u"Cut");
    playback.RunToEnd(100);
    Game& game = playback.GetGame();
    EXPECT_TRUE(reports.Contains("Refused the recording")) << reports.Text();
    EXPECT_FALSE(game.Recording().HasTicksToPlay());
    EXPECT_TRUE(game.Commands().clumps.empty());
    EXPECT_EQ(game.GetGalaxy().Players().GetPlayerCount(), 0);
}

} // namespace
} // namespace Tarv
