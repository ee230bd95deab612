// Saved games of a running game: the scripted "Duel" game of three peers
// (both players' cruisers sent at each other and fighting, research
// queued; played once a process) is saved by its server mid-fight in both
// encodings, loaded into a game alone, and saved again; the two saves are
// the same bytes in both encodings, and the loaded game runs on with the
// trace of the game that never stopped. The header is read alone; a
// damaged save is refused with nothing of it left in the game; names are
// plain file names.
#include "files/SavedFilePaths.h"
#include "files/Settings.h"
#include "galaxy/Galaxy.h"
#include "game/core/Game.h"
#include "game/save/SavedGame.h"
#include "support/GalaxyScenario.h"
#include "support/LockstepPeers.h"
#include "support/LockstepScript.h"
#include "support/ScopedSetting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// Mid-fight: player 1 ordered the attack at 1100, player 0 at 1600; no
// order follows until 2500.
constexpr int32_t kSaveTick = 1700;
constexpr int32_t kRunOnTo = 2400;
constexpr int32_t kSaveKind = 1;

std::string SavedBytes(int32_t kind, std::u16string_view name)
{
    return TestKit::ReadFileBytes(TestKit::Narrow(SavedFilePath(kind, name).View()));
}

// What the server of the scripted game saved mid-fight, in each encoding,
// and how its game went on after.
struct SavedDuel {
    std::string bytes[2];
    int32_t savedAt = 0;
    int32_t playerCount = 0;
    // The server's checksums from the save to kRunOnTo.
    std::vector<TracePoint> ranOn;
};

// The scripted game played to kSaveTick, saved there in both encodings and
// run on to kRunOnTo: played once a process, whichever test asks first.
// Its peers (and the data they were played on) are gone when it returns.
const SavedDuel& DuelSavedMidFight()
{
    static SavedDuel duel;
    if (!duel.bytes[0].empty())
        return duel;
    LockstepPeers peers{TestKit::DuelPeerIds()};
    TestKit::LockstepOrders orders;
    peers.Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), GalaxyScenario::kDefaultSeed);
    peers.script = [&orders](int32_t peer, Game& game) { orders.OnFrame(peer, game); };
    EXPECT_TRUE(peers.RunAllUntilTick(kSaveTick));
    Game& server = peers.Peer(0);
    duel.savedAt = server.gameTimeTick;
    duel.playerCount = server.GetGalaxy().Players().GetPlayerCount();
    for (const int32_t format : {0, 1}) {
        ScopedSetting encoding(kSettingSavedGameFileFormat, format);
        EXPECT_TRUE(server.SaveGame(u"Duel", kSaveKind, true));
        duel.bytes[format] = SavedBytes(kSaveKind, u"Duel");
    }
    EXPECT_TRUE(peers.RunAllUntilTick(kRunOnTo));
    duel.ranOn = TestKit::TraceBetween(peers.Trace(0), duel.savedAt, kRunOnTo);
    return duel;
}

class SavedGames : public testing::Test {
protected:
    // The scripted game run to the tick on every peer.
    void PlayTo(int32_t tick)
    {
        peers = std::make_unique<LockstepPeers>(TestKit::DuelPeerIds());
        peers->Start(GalaxyScenario::SetupOfFile(u"Duel"), TestKit::DuelLobby(), GalaxyScenario::kDefaultSeed);
        peers->script = [this](int32_t peer, Game& game) { orders.OnFrame(peer, game); };
        ASSERT_TRUE(peers->RunAllUntilTick(tick));
    }

    // The scripted game's save in the encoding, as "Duel" in its kind's
    // folder, and the data it was played on, for a load. The data is set
    // up after the game was played: a scenario's end takes the process's
    // definitions with it, so one ending inside this test's would leave a
    // load nothing to make its entities of.
    const SavedDuel& Saved(int32_t format)
    {
        const SavedDuel& duel = DuelSavedMidFight();
        TestKit::WriteFileBytes(TestKit::Narrow(SavedFilePath(kSaveKind, u"Duel").View()), duel.bytes[format]);
        if (!environment) {
            environment = std::make_unique<GalaxyScenario>(GalaxyScenario::ScenarioDataFolders(),
                                                           GalaxyScenario::kDefaultSeed);
            environment->LoadGalaxyGeneration();
        }
        return duel;
    }

    ReportCapture reports;
    std::unique_ptr<GalaxyScenario> environment;
    std::unique_ptr<LockstepPeers> peers;
    TestKit::LockstepOrders orders;
};

TEST_F(SavedGames, SaveLoadSaveGivesTheSameBytesAndTheLoadedGameRunsTheSameTrace)
{
    for (const int32_t format : {0, 1}) {
        SCOPED_TRACE(format == 0 ? "text" : "binary");
        const SavedDuel& duel = Saved(format);
        ScopedSetting encoding(kSettingSavedGameFileFormat, format);

        SoloGame loaded;
        loaded.StartSaved(kSaveKind, u"Duel");
        ASSERT_EQ(loaded.GetGame().gameTimeTick, duel.savedAt);
        ASSERT_TRUE(loaded.GetGame().SaveGame(u"Again", kSaveKind, false));
        // Compared whole: a difference is found in the two files.
        EXPECT_TRUE(SavedBytes(kSaveKind, u"Again") == duel.bytes[format]) << "the loaded game saves otherwise";
        EXPECT_FALSE(reports.Contains("isn't the same")) << reports.Text();

        if (format == 1) {
            loaded.RunTicks(kRunOnTo - duel.savedAt);
            const std::vector<TracePoint> ran = TestKit::TraceBetween(loaded.Trace(), duel.savedAt, kRunOnTo);
            ASSERT_EQ(ran.size(), static_cast<size_t>((kRunOnTo - kSaveTick) / 100));
            EXPECT_EQ(ran, duel.ranOn);
        }
    }
}

TEST_F(SavedGames, TheHeaderIsReadAloneAndOfVersionFifteenOnly)
{
    const SavedDuel& duel = Saved(0);
    std::string saved = duel.bytes[0];
    // Everything after the header garbled: the header still reads.
    const size_t galaxy = saved.find("playerSetup");
    ASSERT_NE(galaxy, std::string::npos);
    std::string headerOnly = saved.substr(0, galaxy) + "garbage that is no section\n";
    TestKit::WriteFileBytes(TestKit::Narrow(SavedFilePath(kSaveKind, u"Header").View()), headerOnly);
    GameSaveInfo info;
    ASSERT_TRUE(ReadSavedGameInfo(kSaveKind, u"Header", info));
    EXPECT_TRUE(info.IsValid());
    EXPECT_EQ(info.playerCount, duel.playerCount);
    // 1700 ticks of 0.01 seconds in single precision.
    EXPECT_NEAR(info.gameTime, 17.0f, 0.01f);

    // Versions 14 and 16 give an invalid header, and a load changes nothing
    // in a game under way (the saved one, loaded).
    SoloGame loaded;
    loaded.StartSaved(kSaveKind, u"Duel");
    Game& game = loaded.GetGame();
    ASSERT_EQ(game.gameTimeTick, duel.savedAt);
    for (const char* version : {"14", "16"}) {
        std::string other = saved;
        const size_t at = other.find("versionNumber 15");
        ASSERT_NE(at, std::string::npos);
        other.replace(at + std::string("versionNumber ").size(), 2, version);
        TestKit::WriteFileBytes(TestKit::Narrow(SavedFilePath(kSaveKind, u"Other").View()), other);
        GameSaveInfo read;
        ASSERT_TRUE(ReadSavedGameInfo(kSaveKind, u"Other", read));
        EXPECT_FALSE(read.IsValid());
        const int32_t tick = game.gameTimeTick;
        const int32_t checksum = game.GetGalaxy().ComputeChecksum(true);
        EXPECT_FALSE(game.LoadGame(kSaveKind, u"Other"));
        EXPECT_EQ(game.gameTimeTick, tick);
        EXPECT_EQ(game.GetGalaxy().ComputeChecksum(true), checksum);
    }
}

TEST_F(SavedGames, ADamagedSaveIsRefusedWithNothingOfItLeft)
{
    for (const int32_t format : {0, 1}) {
        SCOPED_TRACE(format == 0 ? "text" : "binary");
        const std::string& saved = Saved(format).bytes[format];
        // Cut inside the galaxy section.
        TestKit::WriteFileBytes(TestKit::Narrow(SavedFilePath(kSaveKind, u"Cut").View()),
                                saved.substr(0, saved.size() * 2 / 3));
        reports.Clear();
        SoloGame loaded;
        loaded.StartSaved(kSaveKind, u"Cut");
        Game& game = loaded.GetGame();
        EXPECT_TRUE(reports.Contains("Refused the saved game")) << reports.Text();
        EXPECT_EQ(game.gameTimeTick, 0);
        EXPECT_EQ(game.GetGalaxy().Players().GetPlayerCount(), 0);
        for (int32_t type = 0; type < kEntityTypeCount; ++type)
            EXPECT_TRUE(game.GetGalaxy().EntitiesOfType(static_cast<EntityType>(type)).IsEmpty()) << type;
    }
}

TEST_F(SavedGames, NamesArePlainFileNamesInTheirKindsFolder)
{
    PlayTo(100);
    Game& game = peers->Peer(0);
    const std::filesystem::path user = TestKit::Narrow(SavedFileFolder(0).View());
    for (const std::u16string_view name : {u"../Escaped", u"a/b", u"", u".."}) {
        SCOPED_TRACE(TestKit::Narrow(name));
        EXPECT_FALSE(game.SaveGame(name, 0, false));
        EXPECT_FALSE(game.LoadGame(0, name));
        EXPECT_FALSE(game.DoesSaveFileExist(0, name));
        EXPECT_FALSE(game.DeleteSavedFile(0, name));
    }
    EXPECT_FALSE(std::filesystem::exists(user.parent_path() / "Escaped.save"));
    EXPECT_FALSE(game.SaveGame(u"Fine", 8, false));
    EXPECT_FALSE(game.SaveGame(u"Fine", -1, false));
}

TEST_F(SavedGames, StatisticsGoInTheSaveOrBesideIt)
{
    PlayTo(100);
    Game& game = peers->Peer(0);
    {
        ScopedSetting stats(kSettingSaveStats, true);
        ASSERT_TRUE(game.SaveGame(u"WithSide", 0, false));
        EXPECT_TRUE(std::filesystem::exists(TestKit::Narrow(SavedFileFolder(0).View()) + "/WithSide.stats"));
        ASSERT_TRUE(game.DeleteSavedFile(0, u"WithSide"));
        EXPECT_FALSE(std::filesystem::exists(TestKit::Narrow(SavedFileFolder(0).View()) + "/WithSide.stats"));
    }
    ScopedSetting stats(kSettingSaveStats, false);
    ScopedSetting encoding(kSettingSavedGameFileFormat, 0);
    ASSERT_TRUE(game.SaveGame(u"Embedded", 0, false));
    EXPECT_FALSE(std::filesystem::exists(TestKit::Narrow(SavedFileFolder(0).View()) + "/Embedded.stats"));
    EXPECT_NE(SavedBytes(0, u"Embedded").find("hasMostRecentGameStats TRUE"), std::string::npos);
}

TEST_F(SavedGames, AutosavesAreNumberedByTheirPeriodAndSkipTheFirstTick)
{
    ScopedSetting on(kSettingIsAutoSaveOn, true);
    // 100 x 2 ticks.
    ScopedSetting frequency(kSettingAutoSaveTickFrequency, 2);
    std::filesystem::remove_all(TestKit::Narrow(SavedFileFolder(3).View()));
    PlayTo(450);
    std::vector<SavedFileEntry> saves;
    peers->Peer(0).ListSavedFiles(3, saves);
    std::vector<std::string> names;
    for (const SavedFileEntry& entry : saves)
        names.push_back(TestKit::Narrow(entry.name.View()));
    std::sort(names.begin(), names.end());
    // Ticks 200 and 400; tick 0 is skipped. The clients are connected: kind 3.
    EXPECT_EQ(names, (std::vector<std::string>{"AutoSave-1", "AutoSave-2"}));
}

} // namespace
} // namespace Tarv
