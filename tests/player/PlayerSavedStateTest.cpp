// Players in saved games, which are outside data: the player table and the
// references into it, the records of each player, and what a damaged save
// does to them. Each case edits the text of a saved game and loads it into
// a fresh galaxy.
#include "entity/model/Entity.h"
#include "facets/production/IResearchSubject.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::Replaced;

class PlayerSavedStateTest : public testing::Test {
protected:
    PlayerSavedStateTest()
    {
        scenario.LoadStrings();
        scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {100.0f, 0.0f, 0.0f}));
        scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, Price(500.0f, 0.0f, 0.0f)},
                               {1, u"PlayerSurveyor", PlayerSlotStatus::AI}});
        scenario.Flush();
        saved = scenario.Save(false);
    }

    Entity* Armor(int32_t player)
    {
        EntityDefName name(u"ResearchArmorPlating");
        return scenario.PlayerAt(player).research.FindResearchSubject(name);
    }
    // Loads the edited save; the result's checksum need not match.
    void LoadEdited(const std::string& text)
    {
        TestKit::ReportCapture capture;
        scenario.Load(text);
        reports = capture.Messages();
    }

    GalaxyScenario scenario;
    std::string saved;
    std::vector<std::u16string> reports;
};

TEST_F(PlayerSavedStateTest, AMissingVictoryStatusReadsAsMinusOne)
{
    LoadEdited(Replaced(saved, "\tvictoryStatus 0\r\n", ""));
    EXPECT_EQ(scenario.PlayerAt(0).victoryStatus, -1);
    EXPECT_EQ(scenario.PlayerAt(1).victoryStatus, 0);
}

// Twelve records where nine fit: the first nine are kept, the count is
// reported once, and the fields after the records are still read.
TEST_F(PlayerSavedStateTest, ResurrectionRecordsBeyondNineAreReportedAndDropped)
{
    std::string records = "\tdeadShipLevelInfoCount 12\r\n";
    for (int32_t i = 0; i < 12; ++i)
        records += "\tdeadShipLevelInfo\r\n\t\tshipType \"Hull" + std::to_string(i) + "\"\r\n\t\tlevel " +
                   std::to_string(i) + "\r\n";
    std::string text = Replaced(saved, "\tdeadShipLevelInfoCount 0\r\n", records);
    LoadEdited(Replaced(text, "\tnextFleetIconIndex -1\r\n", "\tnextFleetIconIndex 5\r\n"));
    const PlayerShipResurrection& resurrection = scenario.PlayerAt(0).shipResurrection;
    ASSERT_EQ(resurrection.deadShipLevels.Count(), 9);
    EXPECT_EQ(resurrection.deadShipLevels[8].shipType.View(), u"Hull8");
    EXPECT_EQ(resurrection.deadShipLevels[8].level, 8);
    EXPECT_EQ(scenario.PlayerAt(0).nextFleetIconIndex, 5);
    EXPECT_EQ(reports, std::vector<std::u16string>{u"deadShipLevelInfoCount exceeds the maximum allowed. 12 requested "
                                                   u"but only 9 allowed. If a larger number is needed bug a programmer!\n"});
}

// Twelve bounty values where ten players are: the tenth is the last kept,
// the count is reported and the record goes on in step.
TEST_F(PlayerSavedStateTest, APerPlayerArrayKeepsTenValues)
{
    const std::string values = "\t\t\tvalue 0.00 Bits=0\r\n";
    std::string tail;
    for (int32_t i = 0; i < 10; ++i)
        tail += values;
    std::string twelve = "\t\t\tplayerCount 12\r\n";
    for (int32_t i = 0; i < 9; ++i)
        twelve += values;
    twelve += "\t\t\tvalue 25.00 Bits=1103626240\r\n\t\t\tvalue 7.00 Bits=1088421888\r\n" + values;
    // The bounties' array, not the orbit bodies' culture arrays before it.
    const size_t bounty = saved.find("\tbounty\r\n");
    std::string text = saved.substr(0, bounty) + Replaced(saved.substr(bounty), "\t\t\tplayerCount 10\r\n" + tail, twelve);
    LoadEdited(Replaced(text, "\thighestCapitalShipSlotCost 0.00 Bits=0\r\n", "\thighestCapitalShipSlotCost 3.00 Bits=1077936128\r\n"));
    const PlayerEconomy& economy = scenario.PlayerAt(0).economy;
    EXPECT_EQ(economy.GetBountyOnPlayer(9, false), 25.0f);
    EXPECT_EQ(economy.highestCapitalShipSlotCost, 3.0f);
    EXPECT_EQ(reports, std::vector<std::u16string>{u"playerCount exceeds the maximum allowed. 12 requested but only "
                                                   u"10 allowed. If a larger number is needed bug a programmer!\n"});
}

// References that name no player, or nothing, are empty places; a table
// count beyond the data costs only the entries really there.
TEST_F(PlayerSavedStateTest, ReferencesThatNameNoPlayerAreEmptied)
{
    const int32_t star = scenario.World().EntitiesOfType(EntityType::Star).Front()->id;
    const auto reference = [](const char* label, int32_t id) {
        return "\t\t" + std::string(label) + " " + std::to_string(id) + "\r\n";
    };
    const int32_t first = scenario.PlayerAt(0).Self().id;
    const int32_t second = scenario.PlayerAt(1).Self().id;
    std::string text = Replaced(saved, reference("NormalPlayer0", first), reference("NormalPlayer0", star));
    text = Replaced(text, reference("Player1", second), reference("Player1", 9999));
    text = Replaced(text, "\t\tallPlayersCount 10\r\n", "\t\tallPlayersCount 2000000000\r\n");
    text = Replaced(text, "\t\tnpcPlayers 0\r\n", "\t\tnpcPlayers 3\r\n" + reference("id", star));
    LoadEdited(text);
    PlayerSystem& system = scenario.World().Players();
    EXPECT_EQ(system.GetNormalPlayer(0), nullptr);
    EXPECT_NE(system.GetNormalPlayer(1), nullptr);
    EXPECT_EQ(system.GetPlayerCount(), 10);
    EXPECT_EQ(system.GetPlayer(1), nullptr);
    EXPECT_NE(system.GetPlayer(2), nullptr);
    EXPECT_TRUE(system.NpcPlayers().IsEmpty());
    // The running game goes on with what is left.
    scenario.World().Start();
    scenario.RunTicks(101);
}

// A queue entry of another player's subject, or of a subject with no level
// queued, is dropped; a subject's queued levels without entries get them.
TEST_F(PlayerSavedStateTest, ResearchQueuesAgreeWithTheSubjectsAfterALoad)
{
    const int32_t mine = Armor(0)->id;
    const int32_t theirs = Armor(1)->id;
    std::string text = Replaced(saved, "\tresearchSubjectsQueuedForUpgrade:Combat 0\r\n",
                                "\tresearchSubjectsQueuedForUpgrade:Combat 3\r\n\tid " + std::to_string(theirs) +
                                    "\r\n\tid " + std::to_string(mine) + "\r\n\tid -1\r\n");
    LoadEdited(text);
    PlayerResearch& research = scenario.PlayerAt(0).research;
    EXPECT_TRUE(research.upgradeQueues[static_cast<int32_t>(ResearchField::Combat)].IsEmpty());
    EXPECT_EQ(research.subjects.Count(), 3);

    const std::string subject = "\tentityID " + std::to_string(mine) + "\r\n\tplayerIndex 0\r\n\tCurrentLevel 0\r\n";
    LoadEdited(Replaced(saved, subject + "\tQueuedLevels 0\r\n", subject + "\tQueuedLevels 2\r\n"));
    EntityList& queue = scenario.PlayerAt(0).research.upgradeQueues[static_cast<int32_t>(ResearchField::Combat)];
    EXPECT_EQ(TestKit::IdsOf(queue), (std::vector<int32_t>{mine, mine}));
    // They progress as queued levels do.
    scenario.World().Start();
    scenario.RunTicks(400);
    EXPECT_EQ(Armor(0)->GetIResearchSubject()->GetCurrentLevel(), 1);
}

// Ten normal players and two computer-only ones: twelve entries, and the
// same bytes when saved again.
TEST(PlayerSavedState, ATableOfTwelveRestoresTheComputerOnlyPlayers)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    PlayerSystem& system = scenario.World().Players();
    for (int32_t i = 0; i < 2; ++i)
        system.AddNpcPlayer(scenario.Create(u"PlayerSurveyor"));
    system.RebuildPlayerTable();
    for (const bool binary : {false, true}) {
        EXPECT_TRUE(scenario.Reload(binary));
        PlayerSystem& loaded = scenario.World().Players();
        EXPECT_EQ(loaded.GetPlayerCount(), 12);
        EXPECT_EQ(loaded.NpcPlayers().Count(), 2);
        EXPECT_EQ(GetPlayerFacet(loaded.GetPlayer(11))->index, 11);
        EXPECT_EQ(GetPlayerFacet(loaded.GetPlayer(11))->System(), &loaded);
    }
}

} // namespace
} // namespace Tarv
