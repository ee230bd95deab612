// The end of a game on the two-player scenario "Duel": a player who loses
// its last planet is out at the next 100th tick and the other has won;
// players at peace both ways win together; locked teams count their
// partners' planets; previews and tutorials never end.
#include "archive/FileArchiveSystem.h"
#include "entity/model/Entity.h"
#include "facets/AllianceType.h"
#include "facets/IPlayerOwned.h"
#include "facets/planets/state/IPlanet.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/SystemMessageCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::ScenarioPlayer;

// The status is compared as a plain integer, so the enum values are cast once here.
constexpr int32_t kInGame = static_cast<int32_t>(PlayerVictoryStatus::InGame);
constexpr int32_t kWon = static_cast<int32_t>(PlayerVictoryStatus::Won);
constexpr int32_t kOut = static_cast<int32_t>(PlayerVictoryStatus::Out);

// Each test gets its own world, but the map is not there until the test calls Generate; planets
// and players are to be used after that.
class DuelVictory : public testing::Test {
protected:
    void Generate(GalaxySetup setup = TestKit::GalaxyScenario::SetupOfFile(u"Duel"))
    {
        // The order matters: the generation data and the lobby have to be in place before Generate
        // builds the map from them.
        world.LoadGalaxyGeneration();
        world.SetLobby({ScenarioPlayer(0, u"PlayerSurveyor", PlayerSlotStatus::Human),
                        ScenarioPlayer(1, u"PlayerSurveyor", PlayerSlotStatus::AI)});
        world.Generate(setup);
    }
    Entity* Planet(std::u16string_view designName)
    {
        for (Entity* planet : world.World().EntitiesOfType(EntityType::Planet)) {
            if (planet->GetIPlanet()->scenarioDesignName == designName)
                return planet;
        }
        return nullptr;
    }
    // The player's planets go to no one at the tick.
    void TakePlanetsAt(int32_t tick, int32_t player)
    {
        // Sets the world's action hook, replacing one set before. Tick and player are captured by
        // value, because the hook runs during RunTicks, long after this method has returned.
        world.actions = [this, tick, player](TestKit::GalaxyScenario&, int32_t now) {
            if (now != tick)
                return;
            for (Entity* planet : world.World().EntitiesOfType(EntityType::Planet)) {
                // An index of -1 means no owner, so the other player gains nothing from the loss.
                if (planet->GetIPlayerOwned()->GetPlayerIndex() == player)
                    planet->GetIPlayerOwned()->SetPlayerIndex(-1, false);
            }
        };
    }
    std::vector<int32_t> Statuses() { return {world.PlayerAt(0).victoryStatus, world.PlayerAt(1).victoryStatus}; }

    TestKit::GalaxyScenario world{TestKit::GalaxyScenario::ScenarioDataFolders(), 7};
    ReportCapture reports;
};

TEST_F(DuelVictory, TheLastPlanetLostEndsTheGameAtTheNextHundredthTick)
{
    Generate();
    TakePlanetsAt(150, 1);
    // Starts listening after the map is made, so the list compared below holds messages from the
    // ticks alone.
    TestKit::SystemMessageCapture messages;
    // The loss at tick 150 comes after the check at tick 100, so the next check is at 200. The
    // first 200 ticks stop just short of it, and the single tick below brings it.
    world.RunTicks(200);
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{kInGame, kInGame}));
    EXPECT_TRUE(messages.messages.empty());
    world.RunTicks(1);
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{kWon, kOut}));
    // Player 1 is the AI slot; being out also switches off its AI control.
    EXPECT_FALSE(world.PlayerAt(1).ai.isPlayerAIControlActive);
    // The order is part of the expectation: the defeat is told before the victory.
    EXPECT_EQ(messages.messages,
              (std::vector<std::string>{TestKit::Narrow(world.PlayerAt(1).name.View()) + " has been defeated.",
                                        TestKit::Narrow(world.PlayerAt(0).name.View()) + " has won."}));
    // Decided once: later checks change nothing and say nothing.
    world.RunTicks(200);
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{kWon, kOut}));
    EXPECT_EQ(messages.messages.size(), 2u);
}

// A cease-fire is no peace: no winner; a peace treaty both ways: both win.
TEST_F(DuelVictory, PlayersAtPeaceBothWaysWinTogether)
{
    Generate();
    world.Ally(0, 1, AllianceType::CeaseFire);
    // 101 ticks take in the check at tick 100; each further 100 takes in one more.
    world.RunTicks(101);
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{kInGame, kInGame}));
    // One side alone has the treaty now, so the check at tick 200 still finds no winner. No
    // planets change hands in this test, so the result depends on the alliance alone.
    world.PlayerAt(0).alliance.SetAllianceStatus(1, AllianceType::PeaceTreaty, true);
    world.RunTicks(100);
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{kInGame, kInGame}));
    world.PlayerAt(1).alliance.SetAllianceStatus(0, AllianceType::PeaceTreaty, true);
    world.RunTicks(100);
    EXPECT_EQ(Statuses(), (std::vector<int32_t>{kWon, kWon}));
}

// With teams locked a player without planets stays in while a partner at
// peace holds some.
TEST_F(DuelVictory, LockedTeamsCountTheirPartnersPlanets)
{
    GalaxySetup setup = TestKit::GalaxyScenario::SetupOfFile(u"Duel");
    setup.gameOptions.areTeamsLocked = true;
    Generate(setup);
    world.Ally(0, 1, AllianceType::PeaceTreaty);
    TakePlanetsAt(50, 1);
    world.RunTicks(101);
    // Players at peace may win together at this same check, so the status is not held to InGame;
    // being out is what must not happen.
    EXPECT_NE(world.PlayerAt(1).victoryStatus, kOut);
}

TEST(DuelEndings, PreviewsAndTutorialsNeverEnd)
{
    ReportCapture reports;
    for (const bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "tutorial");
        TestKit::GalaxyScenario fresh{TestKit::GalaxyScenario::ScenarioDataFolders(), 7};
        GalaxySetup setup = TestKit::GalaxyScenario::SetupOfFile(u"Duel");
        setup.isPreview = preview;
        // Each round has just one reason not to end: the preview has no tutorial, marked by -1,
        // and the tutorial is type 0 with the preview flag off.
        setup.tutorialType = preview ? -1 : 0;
        fresh.LoadGalaxyGeneration();
        fresh.SetLobby({ScenarioPlayer(0, u"PlayerSurveyor", PlayerSlotStatus::Human),
                        ScenarioPlayer(1, u"PlayerSurveyor", PlayerSlotStatus::AI)});
        fresh.Generate(setup);
        // Both players lose everything before the first tick, which in an ordinary game would put
        // them out at the first check. The 201 ticks below cover two checks.
        for (Entity* planet : fresh.World().EntitiesOfType(EntityType::Planet))
            planet->GetIPlayerOwned()->SetPlayerIndex(-1, false);
        fresh.RunTicks(201);
        EXPECT_EQ(fresh.PlayerAt(0).victoryStatus, kInGame);
        EXPECT_EQ(fresh.PlayerAt(1).victoryStatus, kInGame);
    }
}

// The setup travels in both encodings; its ints read -1 where missing.
TEST(GalaxySetupRecord, ReadsBackAsWrittenAndMissingIntsReadMinusOne)
{
    GalaxySetup written;
    written.useRandomScenario = true;
    written.randomScenario.useRandomGenerator = true;
    written.randomScenario.randomizerParams.stars.PushBack().maxPlayerCount = 3;
    written.scenarioFileName = u"Duel";
    written.scenarioFileLocation = 2;
    written.tutorialType = 1;
    written.gameOptions.useQuickStart = true;
    written.isChatEnabledWhenLost = true;
    TestKit::ScratchFolder folder;
    FileArchiveSystem& files = GetFileArchiveSystem();
    // Both rounds use the same file name, and the reader is not told the encoding, so it has to
    // find it from the file itself.
    for (const bool binary : {false, true}) {
        FileArchive* writer = files.OpenForWrite(folder.WideFile("setup"), false, binary);
        ASSERT_NE(writer, nullptr);
        written.Write(*writer);
        ASSERT_TRUE(files.Close(writer));
        GalaxySetup read;
        FileArchive* reader = files.OpenForRead(folder.WideFile("setup"), false);
        read.Read(*reader);
        EXPECT_TRUE(files.CloseRead(reader).CleanAndWhole());
        EXPECT_TRUE(read.useRandomScenario);
        // The count comes from the seats of the one random star, which shows that the nested
        // scenario and its randomizer params were read back too.
        EXPECT_EQ(read.randomScenario.GetPlayerCount(), 3);
        EXPECT_EQ(read.scenarioFileName.View(), u"Duel");
        EXPECT_EQ(read.scenarioFileLocation, 2);
        EXPECT_EQ(read.tutorialType, 1);
        EXPECT_TRUE(read.gameOptions.useQuickStart);
        EXPECT_TRUE(read.isChatEnabledWhenLost);
    }
    FileArchive* writer = files.OpenForWrite(folder.WideFile("text"), false, false);
    written.Write(*writer);
    files.Close(writer);
    // Cuts the whole line, line end included, out of the text form. The archive has to be closed
    // before its bytes are read, and the 1 must match the value written above.
    TestKit::WriteFileBytes(folder.File("text"),
                            TestKit::Replaced(TestKit::ReadFileBytes(folder.File("text")), "tutorialType 1\r\n", ""));
    GalaxySetup read;
    // A value other than -1, so the -1 expected below must come from Read and not from what the
    // setup held before.
    read.tutorialType = 5;
    ReportCapture missing;
    FileArchive* reader = files.OpenForRead(folder.WideFile("text"), false);
    read.Read(*reader);
    files.CloseRead(reader);
    EXPECT_EQ(read.tutorialType, -1);
}

TEST(GalaxySetupRecord, AssignCopiesTheFlagsThatAreNotSaved)
{
    GalaxySetup source;
    // The two flags get opposite values, so a copy that mixed them up would fail.
    source.isOrbitBodyPickingEnabled = false;
    source.isOrbitBodyCameraTrackingEnabled = true;
    source.randomScenario.stars.PushBack();
    GalaxySetup copy;
    copy.Assign(source);
    EXPECT_FALSE(copy.isOrbitBodyPickingEnabled);
    EXPECT_TRUE(copy.isOrbitBodyCameraTrackingEnabled);
    // The nested scenario is copied along with the flags, shown by its one star.
    EXPECT_EQ(copy.randomScenario.stars.Count(), 1);
}

} // namespace
} // namespace Tarv
