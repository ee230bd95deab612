// The player system of a real galaxy: the local player, slots and players
// still in the game, the research and economy steps, rebellions, constant
// experience, and the economy summary written to the per-user "Stats"
// folder.
#include "facets/production/IResearchSubject.h"
#include "files/FolderTable.h"
#include "files/OpenedFile.h"
#include "files/Settings.h"
#include "foundation/Core.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/ScopedSetting.h"
#include "player/PlayerThings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::OwnedThing;

// Gives a writable handle on one research total. The tests assign a float through it, which sets
// the total directly, with no research subject queued or finished.
PlayerResearch::FloatTotalHandle Modifier(PlayerFacet& player, ResearchFloatModifier modifier)
{
    return player.research.WritableTotal(modifier);
}

TEST(PlayerSystem, TheLastHumanSlotOfALocalGameIsTheLocalPlayer)
{
    GalaxyScenario scenario;
    // Slots 0 and 2 are both human, so the expected local player 2 shows that the last human slot
    // wins over the first.
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human},
                           {1, u"PlayerSurveyor", PlayerSlotStatus::AI},
                           {2, u"PlayerSurveyor", PlayerSlotStatus::Human},
                           {3, u"PlayerSurveyor", PlayerSlotStatus::Closed}});
    PlayerSystem& system = scenario.World().Players();
    EXPECT_EQ(system.localPlayerIndex, 2);
    EXPECT_TRUE(scenario.PlayerAt(2).IsLocalPlayer());
    EXPECT_EQ(system.GetLocalNormalPlayer(), &scenario.PlayerAt(2));
    // The human, AI and human slots make 3; the closed slot 3 is left out.
    EXPECT_EQ(system.CountOccupiedSlots(), 3);
    EXPECT_EQ(system.CountPlayersStillInGame(), 3);
    // The defeat must show in the next count, 3 down to 2, with no table rebuild or tick in
    // between.
    scenario.PlayerAt(1).MarkAsDefeated();
    EXPECT_EQ(system.CountPlayersStillInGame(), 2);
    // PlayerAt(3) still yields a player for the closed slot, so having a player is not the same as
    // being occupied.
    EXPECT_FALSE(scenario.PlayerAt(3).IsSlotOccupied());
    // Out of range, the answers are none.
    EXPECT_EQ(system.GetPlayer(10), nullptr);
    EXPECT_EQ(system.GetPlayer(-1), nullptr);
    // Index 10 is where computer-only players begin. None was added here, so the lookup must
    // answer null for it.
    EXPECT_EQ(system.GetNormalPlayer(10), nullptr);
    EXPECT_FALSE(system.IsSlotOccupied(10));
    EXPECT_EQ(scenario.World().GetPlayerEntity(12), nullptr);
    EXPECT_EQ(GetPlayerDebugLabel(&system, -1), u"-1-???                 ");
    EXPECT_EQ(GetPlayerDebugLabel(&system, 1), u"1-Player1             ");
}

TEST(PlayerSystem, ComputerOnlyPlayersTakeIndicesFromTenAndAlwaysCount)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    PlayerSystem& system = scenario.World().Players();
    Entity* pirates = scenario.Create(u"PlayerSurveyor");
    Entity* rebels = scenario.Create(u"PlayerSurveyor");
    system.AddNpcPlayer(pirates);
    system.AddNpcPlayer(rebels);
    // The indices are checked after this rebuild and follow the order of adding: pirates came
    // first and get 10, rebels get 11.
    system.RebuildPlayerTable();
    // The roles are set after the rebuild, so the two Find calls below must go by the flags as
    // they stand now, not by roles gathered while the table was built.
    GetPlayerFacet(pirates)->ai.isPirateRaider = true;
    GetPlayerFacet(rebels)->ai.isRebel = true;
    EXPECT_EQ(GetPlayerFacet(pirates)->index, 10);
    EXPECT_EQ(GetPlayerFacet(rebels)->index, 11);
    EXPECT_EQ(system.GetPlayer(11), rebels);
    EXPECT_TRUE(GetPlayerFacet(rebels)->IsSlotOccupied());
    EXPECT_EQ(system.FindPirateRaiderPlayer(), pirates);
    EXPECT_EQ(system.FindRebelPlayer(), rebels);
    // A player of no index yet counts as occupied too.
    Entity* loose = scenario.Create(u"PlayerSurveyor");
    // This one was created but not passed to AddNpcPlayer, so no rebuild has given it a place in
    // the table.
    EXPECT_TRUE(GetPlayerFacet(loose)->IsSlotOccupied());
}

// A player out of the game researches no more; its economy step still
// runs (its capital ship slots follow CapitalShipMaxSlots, floored).
TEST(PlayerSystem, ResearchSkipsPlayersOutOfTheGameWhileTheEconomyRunsForAll)
{
    GalaxyScenario scenario;
    scenario.LoadStrings();
    // Both players start with 1000 credits and 100 metal, so a lack of resources cannot explain
    // why player 1 stays at level 0.
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, Price(1000.0f, 100.0f, 0.0f)},
                           {1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, Price(1000.0f, 100.0f, 0.0f)}});
    scenario.World().Start();
    for (int32_t index = 0; index < 2; ++index) {
        EntityDefName name(u"ResearchEfficientLabs");
        scenario.PlayerAt(index).research.FindResearchSubject(name)->GetIResearchSubject()->QueueUpgrade();
        // The fraction is deliberate: the 2 slots expected below show that 2.5 is cut down, not
        // rounded up to 3.
        Modifier(scenario.PlayerAt(index), ResearchFloatModifier::CapitalShipMaxSlots) = 2.5f;
    }
    // The defeat comes after the upgrade was queued, so the later level 0 means that queued work
    // stood still.
    scenario.PlayerAt(1).MarkAsDefeated();
    scenario.RunTicks(1);
    EntityDefName name(u"ResearchEfficientLabs");
    for (int32_t index = 0; index < 2; ++index)
        EXPECT_EQ(scenario.PlayerAt(index).economy.shipSlots.maxCapitalShipSlots, 2) << index;
    // Long enough for player 0 to finish the level. Without that success, level 0 for player 1
    // would prove nothing.
    scenario.RunTicks(400);
    EXPECT_EQ(scenario.PlayerAt(0).research.FindResearchSubject(name)->GetIResearchSubject()->GetCurrentLevel(), 1);
    EXPECT_EQ(scenario.PlayerAt(1).research.FindResearchSubject(name)->GetIResearchSubject()->GetCurrentLevel(), 0);
}

// Supply: ShipMaxSlots 100, times the factor of PlanetSlotsShipsAdjustment
// 1 (2), times the game's fleet supply scalar (Large: 1.5).
TEST(PlayerSystem, SupplySlotsFollowResearchAndTheFleetSupplyOption)
{
    TestKit::ScopedGameplayConstants constants;
    constants->fleetSupply.records[2].fleetSupplyScalar = 1.5f;
    GalaxyScenario scenario;
    // The option is an index into the fleetSupply records, not a factor: 2 picks records[2], whose
    // scalar was set to 1.5 above.
    scenario.World().gameOptions.fleetSupplyScalar = 2;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    PlayerFacet& player = scenario.PlayerAt(0);
    Modifier(player, ResearchFloatModifier::ShipMaxSlots) = 100.0f;
    Modifier(player, ResearchFloatModifier::PlanetSlotsShipsAdjustment) = 1.0f;
    // One direct step, without starting the world. The totals must be set before it, because this
    // call turns them into supply slots.
    scenario.World().Players().UpdatePlayers(1.0f);
    EXPECT_EQ(player.economy.shipSlots.maxSupplySlots, 300.0f);
    // The totals with queued levels stay the research's own: the trade
    // research's base 100, factor 1, times 1.5.
    EXPECT_EQ(player.economy.shipSlots.maxQueuedSupplySlots, 150.0f);
}

// A RebellionLevel of 0.9 floors to 0: no rebellion and no draw. At level
// 1 the next rebellion comes between 30 and 50 s later, one draw.
TEST(PlayerSystem, RebellionsNeedALevelAndARebelPlayer)
{
    TestKit::ScopedGameplayConstants constants;
    RebellionInfo rebellion;
    rebellion.minTimeBetweenAttacks = 30.0f;
    rebellion.maxTimeBetweenAttacks = 50.0f;
    // Level 1 takes its 30 to 50 second range from this record, so it has to be in the constants
    // before UpdateRebellion runs.
    constants->research.rebellionInfos.PushBack(rebellion);
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    Entity* rebels = scenario.Create(u"PlayerSurveyor");
    scenario.World().Players().AddNpcPlayer(rebels);
    scenario.World().Players().RebuildPlayerTable();
    // The rebel player is ready from the start, so in the first half the low level alone holds the
    // rebellion back.
    GetPlayerFacet(rebels)->ai.isRebel = true;
    PlayerResearch& research = scenario.PlayerAt(0).research;
    RandomStream& random = GetCore().SynchronisedRandom();
    // The clock stands past the initial timeOfNextRebellion of 0, so the time does not hold back
    // the first rebellion.
    scenario.Clock().seconds = 10.0;
    Modifier(scenario.PlayerAt(0), ResearchFloatModifier::RebellionLevel) = 0.9f;
    // A copy of the stream's state. A draw would move the shared stream on, and the comparison
    // after the call would fail.
    const RandomStream before = random;
    research.UpdateRebellion();
    EXPECT_TRUE(random == before);
    EXPECT_EQ(research.timeOfNextRebellion, 0.0f);

    Modifier(scenario.PlayerAt(0), ResearchFloatModifier::RebellionLevel) = 1.5f;
    // The copy makes the one draw that is expected of the method. Equal streams afterwards mean
    // that the method drew exactly as much, which keeps the synchronised stream in step.
    RandomStream expected = random;
    const float draw = expected.NextFloat();
    research.UpdateRebellion();
    EXPECT_TRUE(random == expected);
    // The draw is spread over the 20 seconds between minimum and maximum: a draw of 0.5 gives 10 +
    // 30 + 10 = 50.
    EXPECT_EQ(research.timeOfNextRebellion, 10.0f + 30.0f + draw * 20.0f);
    // Not again before that time.
    research.UpdateRebellion();
    // The clock still reads 10 while the next rebellion is due at 40 or later, so the second call
    // must not draw.
    EXPECT_TRUE(random == expected);
}

// A cap of 3 lets only ships below level 2 gain: rate 2 a second.
TEST(PlayerSystem, ConstantExperienceStopsBelowTheLevelCap)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human}});
    PlayerFacet& player = scenario.PlayerAt(0);
    Modifier(player, ResearchFloatModifier::ExperienceConstantGainRate) = 2.0f;
    // The cap counts as 3. Rounded up to 4 it would let the ship of level 2 gain too, and the
    // third value below would not be 0.
    Modifier(player, ResearchFloatModifier::ExperienceConstantGainLevelCap) = 3.7f;
    std::vector<std::unique_ptr<OwnedThing>> ships;
    for (int32_t level = 0; level < 4; ++level) {
        ships.push_back(std::make_unique<OwnedThing>(scenario.World(), 900 + level, OwnedThing::Kind::CapitalShip));
        ships.back()->level = level;
        // Taking the player's index puts the ship into that player's ownedCapitalShips, as the
        // count after the loop confirms.
        ships.back()->SetPlayerIndex(0, false);
    }
    EXPECT_EQ(player.entities.ownedCapitalShips.Count(), 4);
    player.research.UpdateConstantExperience(1.0f);
    std::vector<float> experience;
    for (const auto& ship : ships)
        experience.push_back(ship->experience);
    // One second at rate 2 gives 2 points to levels 0 and 1; levels 2 and 3 are at or past the
    // limit and stay at 0.
    EXPECT_EQ(experience, (std::vector<float>{2.0f, 2.0f, 0.0f, 0.0f}));
    // The vector owns the ships and is destroyed before the scenario, so they leave the player
    // first and its list keeps no ship that is gone.
    for (const auto& ship : ships)
        ship->SetPlayerIndex(-1, false);
}

// Two occupied slots' players: the file "PlayerEconomy-MMDDHHMM.stats" in
// the per-user Stats folder, a block for all players, then one each.
TEST(PlayerSystem, TheEconomySummaryGoesToTheStatsFolder)
{
    GalaxyScenario scenario;
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, Price(1000.0f, 0.0f, 0.0f)},
                           {1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, Price(500.0f, 40.0f, 0.0f)}});
    // Only player 0 spends, so the lost half of its block and of the block for all players must be
    // the same.
    scenario.PlayerAt(0).economy.SpendPrice(ResourceChangeContext::LostToShipPurchase, Price(250.0f, 0.0f, 0.0f));
    PlayerSystem& system = scenario.World().Players();
    // The first call comes before the setting is switched on and must report false; after that the
    // same call must succeed.
    EXPECT_FALSE(system.WriteEconomySummary());
    TestKit::ScopedSetting details(kSettingSavePlayerEconomyDetails, true);
    const std::filesystem::path folder(TestKit::Narrow(GetFolderPath(kFolderStats).View()));
    // The test takes the single file it finds for the new summary, so leftovers from earlier runs
    // would break the count of 1.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(system.WriteEconomySummary());
    std::vector<std::filesystem::path> written;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        written.push_back(entry.path());
    ASSERT_EQ(written.size(), 1u);
    // Only the shape of the name is checked, as the eight digits depend on the time of the run.
    EXPECT_TRUE(std::regex_match(written[0].filename().string(), std::regex("PlayerEconomy-[0-9]{8}\\.stats")));
    const std::string pad(30, ' ');
    // Builds one table line: name and cells are padded to 30 characters, with " : " after the name
    // and one space between cells. Three cells give 30 + 3 + 3 * 30 + 2 = 125 characters, trailing
    // padding included.
    const auto row = [](std::string name, std::vector<std::string> cells) {
        name.resize(30, ' ');
        std::string line = name + " : ";
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i].resize(30, ' ');
            line += cells[i] + (i + 1 < cells.size() ? " " : "");
        }
        return line;
    };
    // The header has no " : ", so three spaces stand in for it and the titles line up with the
    // cells.
    const std::string header = pad + "   " + std::string("Credits") + std::string(23, ' ') + " Metal" +
                               std::string(25, ' ') + " Crystal" + std::string(23, ' ');
    struct Part {
        std::vector<std::pair<std::string, std::vector<std::string>>> rows;
        std::vector<std::string> totals;
    };
    std::vector<std::string> expected;
    // Appends one block: a title, the header, then the gained and the lost half, each closed by a
    // dashed line and its total.
    const auto block = [&](const std::string& name, const Part& gained, const Part& lost) {
        expected.push_back("Summary for " + name);
        expected.push_back(header);
        for (const auto& [part, total] : {std::pair{&gained, "Total Gained"}, std::pair{&lost, "Total Lost"}}) {
            for (const auto& [context, cells] : part->rows)
                expected.push_back(row(context, cells));
            expected.push_back("------------------");
            expected.push_back(row(total, part->totals));
        }
    };
    // A total of nothing prints as 0, while an empty cell in a context row prints as a dash.
    const std::vector<std::string> nothing = {"0", "0", "0"};
    const Part shipBought{{{"LostToShipPurchase", {"250        (100%)", "-", "-"}}}, {"250", "0", "0"}};
    // The block for all players adds up both: 1000 + 500 credits and 0 + 40 metal. The share is
    // 100% because each resource has a single source.
    block("All Players", {{{"GainedFromGameSetup", {"1500       (100%)", "40         (100%)", "-"}}}, {"1500", "40", "0"}},
          shipBought);
    block("Player0", {{{"GainedFromGameSetup", {"1000       (100%)", "-", "-"}}}, {"1000", "0", "0"}}, shipBought);
    // Player 1 spent nothing, so its lost half has no context rows, just the dashed line and zero
    // totals.
    block("Player1", {{{"GainedFromGameSetup", {"500        (100%)", "40         (100%)", "-"}}}, {"500", "40", "0"}},
          {{}, nothing});
    std::string text = TestKit::ReadFileBytes(written[0].string());
    ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
    std::vector<std::string> lines;
    // Starts behind the three bytes of the byte order mark. A line counts only if it ends in
    // "\r\n", so text after the last line end would not be compared.
    for (size_t start = 3, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    EXPECT_EQ(lines, expected);
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace Tarv
