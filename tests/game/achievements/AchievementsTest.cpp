// Achievements in a world of the scenario kit: the definitions of the data
// folder's "AchievementsDef.AchievementsDef", a scripted win of the local
// player as each race (the data folder's one race named as each in turn)
// completing that race's achievement once, the periodic checks on the
// multiples of 500 ticks, the research, capital-ship, slot and planet-bonus
// conditions reached (and just missed) by a scripted world, and the
// progress file, which round-trips and falls back to the defaults when
// missing or damaged.
#include "facets/IPlayerOwned.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "files/FolderTable.h"
#include "game/achievements/Achievements.h"
#include "player/PlayerFacet.h"
#include "player/PlayerWinCallback.h"
#include "player/race/IPlayerDef.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace Tarv {
namespace {

using A = AchievementType;
using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;

std::string ProgressPath()
{
    return TestKit::Narrow(GetFolderPath(kFolderSetting).View()) + "/achievements.achievements";
}

class AchievementsInAGame : public testing::Test {
protected:
    // The scenario data over the galaxy data: its planet bonuses include
    // one of space ponies.
    AchievementsInAGame()
        : scenario(GalaxyScenario::ScenarioDataFolders(), GalaxyScenario::kDefaultSeed),
          previous_(SetPlayerWinCallback(&achievements))
    {
        std::filesystem::remove(ProgressPath());
        // The local human on team 0 against a hard computer player on team 1.
        scenario.PlacePlayers({ScenarioPlayer(0, u"PlayerSurveyor", PlayerSlotStatus::Human,
                                              static_cast<int32_t>(PlayerAIDifficulty::Medium), 0),
                               ScenarioPlayer(1, u"PlayerSurveyor", PlayerSlotStatus::AI,
                                              static_cast<int32_t>(PlayerAIDifficulty::Hard), 1)});
        achievements.Load();
        achievements.galaxy = &scenario.World();
        achievements.isGameRunning = true;
    }
    ~AchievementsInAGame() override { SetPlayerWinCallback(previous_); }

    PlayerFacet& Local() { return scenario.PlayerAt(0); }

    GalaxyScenario scenario;
    Achievements achievements;
    TestKit::RecordedGameEvents events;

private:
    PlayerWinCallback* previous_;
};

TEST_F(AchievementsInAGame, TheDefinitionsComeFromTheDataFolder)
{
    const AchievementsDef& def = achievements.definition;
    EXPECT_EQ(def.techName.View(), u"PlayerSurveyor");
    EXPECT_EQ(def.pirateBaseName.View(), u"PlanetPirateBase");
    EXPECT_EQ(def.squadsBuilt, 10);
    EXPECT_EQ(def.galaxyCulturePerc, 0.5f);
    EXPECT_EQ(def.planetsColonized, 12);
    EXPECT_EQ(def.uiInfo.infos[static_cast<int32_t>(A::HasPreviewedRandomGalaxy)].desc.View(),
              u"IDS_ACHIEVEMENT_DESC_HASPREVIEWEDRANDOMGALAXY");
    EXPECT_TRUE(achievements.AreAchievementsCountable());
}

TEST_F(AchievementsInAGame, AWinAsEachRaceEarnsItsAchievementOnce)
{
    const EntityDefName surveyor(u"PlayerSurveyor");
    const EntityDefName other(u"PlayerNobody");
    const A races[] = {A::HasWonAsTech, A::HasWonAsPsi, A::HasWonAsPhase};
    for (int32_t race = 0; race < 3; ++race) {
        SCOPED_TRACE(race);
        achievements.completed = {};
        achievements.definition.techName = race == 0 ? surveyor : other;
        achievements.definition.psiName = race == 1 ? surveyor : other;
        achievements.definition.phaseName = race == 2 ? surveyor : other;
        events.events.clear();
        for (int32_t win = 0; win < 2; ++win) {
            Local().victoryStatus = 0;
            Local().MarkAsWinner();
        }
        for (const A type : races)
            EXPECT_EQ(achievements.IsCompleted(type), type == races[race]);
        // One event per achievement completed, whatever the second win.
        int32_t raceEvents = 0;
        for (const GameEvent& event : events.events)
            raceEvents += event.type == GameEventType::AchievementCompleted &&
                          event.achievementIndex == static_cast<int32_t>(races[race]);
        EXPECT_EQ(raceEvents, 1);
        // One hard opponent, not allied; nothing was built.
        EXPECT_TRUE(achievements.IsCompleted(A::HasWonAgainst1AI));
        EXPECT_FALSE(achievements.IsCompleted(A::HasWonAgainst2AI));
        EXPECT_TRUE(achievements.IsCompleted(A::HasWonWithNoFrigates));
    }
    // The computer player's win completes nothing.
    achievements.completed = {};
    scenario.PlayerAt(1).MarkAsWinner();
    EXPECT_EQ(achievements.GetCompletedFraction(), 0.0f);
}

TEST_F(AchievementsInAGame, ChecksRunOnTheMultiplesOf500Ticks)
{
    // Eleven squads: more than "squadsBuilt" 10.
    Local().stats.playerEntityCounts.alive[static_cast<int32_t>(StatCountType::AllSquads)] = 11;
    for (const int32_t tick : {499, 501}) {
        achievements.Update(tick);
        EXPECT_FALSE(achievements.IsCompleted(A::HasBuiltSquads)) << tick;
    }
    achievements.Update(500);
    EXPECT_TRUE(achievements.IsCompleted(A::HasBuiltSquads));
    // Ten do not.
    achievements.completed = {};
    Local().stats.playerEntityCounts.alive[static_cast<int32_t>(StatCountType::AllSquads)] = 10;
    achievements.Update(1000);
    EXPECT_FALSE(achievements.IsCompleted(A::HasBuiltSquads));
    // A culture share of 50 meets "galaxyCulturePerc" 0.5.
    Local().stats.playerMiscStats[PlayerMiscStat::OverallCulturePercentage] = 50.0f;
    achievements.Update(1500);
    EXPECT_TRUE(achievements.IsCompleted(A::HasUsedCulture));
}

// A condition of the periodic checks: the script brings the local player
// just short of it (reach false), then onto it (reach true).
struct ReachedCase {
    const char* name;
    A achievement;
    std::function<void(GalaxyScenario&, AchievementsDef&, bool reach)> script;
};

void ResearchAsRace(AchievementsDef& def, int32_t race)
{
    const EntityDefName surveyor(u"PlayerSurveyor");
    const EntityDefName other(u"PlayerNobody");
    def.techName = race == 0 ? surveyor : other;
    def.psiName = race == 1 ? surveyor : other;
    def.phaseName = race == 2 ? surveyor : other;
}

void Grant(GalaxyScenario& scenario, std::u16string_view subject, int32_t levels)
{
    PlayerFacet& player = scenario.PlayerAt(0);
    player.economy.credits.value = player.economy.metal.value = player.economy.crystal.value = 1.0e6f;
    for (int32_t level = 0; level < levels; ++level)
        scenario.GrantResearchLevel(0, subject);
}

// The data race's research: Combat "ResearchArmorPlating" (3 levels),
// NonCombat "ResearchEfficientLabs" and "ResearchTradeRoutes" (2 each), no
// Defense subject.
ReachedCase AllCombat(const char* name, A achievement, int32_t race)
{
    return {name, achievement, [race](GalaxyScenario& scenario, AchievementsDef& def, bool reach) {
                ResearchAsRace(def, race);
                Grant(scenario, u"ResearchArmorPlating", reach ? 1 : 2);
            }};
}

ReachedCase AllNonCombat(const char* name, A achievement, int32_t race)
{
    return {name, achievement, [race](GalaxyScenario& scenario, AchievementsDef& def, bool reach) {
                ResearchAsRace(def, race);
                if (!reach)
                    Grant(scenario, u"ResearchEfficientLabs", 2);
                Grant(scenario, u"ResearchTradeRoutes", 1);
            }};
}

// The race lists the cruiser and the carrier: short owns a cruiser, reach
// adds a carrier.
ReachedCase EveryCapitalShipType(const char* name, A achievement, int32_t race)
{
    return {name, achievement, [race](GalaxyScenario& scenario, AchievementsDef& def, bool reach) {
                ResearchAsRace(def, race);
                auto& types = scenario.PlayerAt(0).Race()->entities.capitalShipInfo.pages[0].names;
                if (!reach) {
                    types.Clear();
                    types.PushBack(EntityDefName(u"CapitalShipCruiser"));
                    types.PushBack(EntityDefName(u"CapitalShipCarrier"));
                }
                Entity* planet =
                    scenario.PlaceTerranWorld(GalaxyPosition(reach ? 1 : 0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
                scenario.PlaceShip(reach ? u"CapitalShipCarrier" : u"CapitalShipCruiser", *planet,
                                   {5000.0f, 0.0f, 0.0f}, 0);
                scenario.Flush();
            }};
}

const ReachedCase kReachedCases[] = {
    AllCombat("AllCombatTech", A::HasResearchedAllCombatTech, 0),
    AllCombat("AllCombatPsi", A::HasResearchedAllCombatPsi, 1),
    AllCombat("AllCombatPhase", A::HasResearchedAllCombatPhase, 2),
    AllNonCombat("AllNonCombatTech", A::HasResearchedAllNonCombatTech, 0),
    AllNonCombat("AllNonCombatPsi", A::HasResearchedAllNonCombatPsi, 1),
    AllNonCombat("AllNonCombatPhase", A::HasResearchedAllNonCombatPhase, 2),
    EveryCapitalShipType("EveryCapitalShipTech", A::HasBuiltEveryCapitalShipTypeTech, 0),
    EveryCapitalShipType("EveryCapitalShipPsi", A::HasBuiltEveryCapitalShipTypePsi, 1),
    EveryCapitalShipType("EveryCapitalShipPhase", A::HasBuiltEveryCapitalShipTypePhase, 2),
    // Slot level 7.9 rounds down to 7; with 8 and three of three capital
    // slots used none is free.
    {"CapitalShipSlots", A::HasMaxedCapitalShipSlots,
     [](GalaxyScenario& scenario, AchievementsDef&, bool reach) {
         PlayerFacet& player = scenario.PlayerAt(0);
         player.research.SetCurrentTotal(ResearchFloatModifier::CapitalShipMaxSlotLevel, reach ? 8.0f : 7.9f);
         player.economy.shipSlots.maxCapitalShipSlots = 3;
         player.economy.shipSlots.usedCapitalShipSlots.value = 3;
     }},
    // 100 supply: 60 held by frigates and 39.5 by capital ships leave half
    // a slot free; 40 leave none.
    {"ShipSlots", A::HasMaxedShipSlots,
     [](GalaxyScenario& scenario, AchievementsDef&, bool reach) {
         PlayerFacet& player = scenario.PlayerAt(0);
         player.research.SetCurrentTotal(ResearchFloatModifier::ShipMaxSlotLevel, 8.0f);
         player.economy.shipSlots.maxSupplySlots = 100.0f;
         player.economy.shipSlots.supplySlotsUsedByFrigates.value = 60.0f;
         player.economy.shipSlots.supplySlotsUsedByCapitalShips.value = reach ? 40.0f : 39.5f;
     }},
    // An owned planet with a market bonus (no ponies), then another with
    // the pony bonus.
    {"SpacePonies", A::HasFoundSpacePonies,
     [](GalaxyScenario& scenario, AchievementsDef&, bool reach) {
         Entity* planet = scenario.PlaceTerranWorld(GalaxyPosition(reach ? 1 : 0, 0, 0, {}), {150000.0f, 0.0f, 0.0f});
         Entity* bonus = scenario.Create(reach ? u"PlanetBonusSpacePony" : u"PlanetBonusMarket");
         planet->GetIPlanet()->GetFeatures()->bonuses.AddBonus(bonus);
         planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
         scenario.Flush();
     }},
};

class AchievementsReached : public AchievementsInAGame, public testing::WithParamInterface<ReachedCase> {};

TEST_P(AchievementsReached, EarnedOnceWhenReachedAndNotJustShort)
{
    const ReachedCase& reached = GetParam();
    reached.script(scenario, achievements.definition, false);
    achievements.Update(500);
    EXPECT_FALSE(achievements.IsCompleted(reached.achievement));
    reached.script(scenario, achievements.definition, true);
    achievements.Update(1000);
    achievements.Update(1500);
    EXPECT_TRUE(achievements.IsCompleted(reached.achievement));
    int32_t earned = 0;
    for (const GameEvent& event : events.events)
        earned += event.type == GameEventType::AchievementCompleted &&
                  event.achievementIndex == static_cast<int32_t>(reached.achievement);
    EXPECT_EQ(earned, 1);
}

INSTANTIATE_TEST_SUITE_P(Conditions, AchievementsReached, testing::ValuesIn(kReachedCases),
                         [](const testing::TestParamInfo<ReachedCase>& info) { return std::string(info.param.name); });

TEST_F(AchievementsInAGame, ARaceWithoutArtifactsOrCapitalShipsEarnsNeither)
{
    // The data race offers no artifact subject and lists no capital ship.
    achievements.Update(500);
    EXPECT_FALSE(achievements.IsCompleted(A::HasFoundEveryArtifact));
    EXPECT_FALSE(achievements.IsCompleted(A::HasBuiltEveryCapitalShipTypeTech));
    EXPECT_FALSE(achievements.IsCompleted(A::HasResearchedAllCombatTech));
}

TEST_F(AchievementsInAGame, AGameOfOneTeamCountsNothing)
{
    PlayerSetup lobby = scenario.World().Players().GetPlayerSetup();
    lobby.slots[1].teamIndex = 0;
    scenario.World().Players().SetPlayerSetup(lobby);
    EXPECT_FALSE(achievements.AreAchievementsCountable());
    Local().stats.playerEntityCounts.alive[static_cast<int32_t>(StatCountType::AllSquads)] = 11;
    Local().MarkAsWinner();
    achievements.Update(500);
    EXPECT_EQ(achievements.GetCompletedFraction(), 0.0f);
}

TEST_F(AchievementsInAGame, TheProgressFileRoundTripsAndFallsBackToTheDefaults)
{
    achievements.completed = {};
    achievements.Complete(A::HasKilledPirates);
    // Already completed: no event, the file not written again.
    events.events.clear();
    const auto written = std::filesystem::last_write_time(ProgressPath());
    std::filesystem::last_write_time(ProgressPath(), written - std::chrono::hours(1));
    EXPECT_TRUE(achievements.Complete(A::HasKilledPirates));
    EXPECT_TRUE(events.events.empty());
    EXPECT_EQ(std::filesystem::last_write_time(ProgressPath()), written - std::chrono::hours(1));

    Achievements reloaded;
    ASSERT_TRUE(reloaded.LoadProgress());
    for (int32_t type = 0; type < kAchievementCount; ++type)
        EXPECT_EQ(reloaded.completed[type], achievements.completed[type]) << type;
    EXPECT_EQ(reloaded.GetCompletedFraction(), 1.0f / 63.0f);

    // Damaged: a value that is no bool. Missing: no file. Another version.
    const std::string damaged = "\xEF\xBB\xBFTXT\r\nVersion 8\r\nHasWonAsTech maybe\r\n";
    const std::string otherVersion = "\xEF\xBB\xBFTXT\r\nVersion 7\r\nHasWonAsTech TRUE\r\n";
    for (const std::string* bytes : {&damaged, static_cast<const std::string*>(nullptr), &otherVersion}) {
        if (bytes)
            TestKit::WriteFileBytes(ProgressPath(), *bytes);
        else
            std::filesystem::remove(ProgressPath());
        Achievements fresh;
        fresh.LoadProgress();
        EXPECT_EQ(fresh.GetCompletedFraction(), 0.0f);
        // Written anew from the defaults.
        const std::string rewritten = TestKit::ReadFileBytes(ProgressPath());
        EXPECT_NE(rewritten.find("Version 8"), std::string::npos);
        EXPECT_NE(rewritten.find("HasPreviewedRandomGalaxy FALSE"), std::string::npos);
    }
}

} // namespace
} // namespace Tarv
