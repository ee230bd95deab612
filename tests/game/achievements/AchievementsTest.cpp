// Achievements in a world of the scenario kit: the definitions of the data
// folder's "AchievementsDef.AchievementsDef", a scripted win of the local
// player as each race (the data folder's one race named as each in turn)
// completing that race's achievement once, the periodic checks on the
// multiples of 500 ticks, and the progress file, which round-trips and
// falls back to the defaults when missing or damaged.
#include "files/FolderTable.h"
#include "game/achievements/Achievements.h"
#include "player/PlayerFacet.h"
#include "player/PlayerWinCallback.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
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
    AchievementsInAGame() : previous_(SetPlayerWinCallback(&achievements))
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
