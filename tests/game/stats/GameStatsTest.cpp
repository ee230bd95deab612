// The game's statistics, sampled from two rivals of the scenario kit whose
// statistics a script moves on each game minute: the samples hold the
// values worked out from those statistics, the extremes follow them, the
// ring keeps the last 500, and a saved game carries the newest sample.
#include "archive/Archive.h"
#include "files/FolderTable.h"
#include "game/stats/GameStats.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using Stat = GameStatType;
using TestKit::GalaxyScenario;

constexpr int32_t kMinute = GameStats::kSampleTickPeriod;

class GameStatsSampling : public testing::Test {
protected:
    GameStatsSampling() { scenario.PlaceRivals(Price(1000.0f, 500.0f, 250.0f)); }

    // One game minute of player 0: 100 credits of planet income, 10 metal
    // from buffs and 5 refunded, 7 crystal stolen, two frigates killed, a
    // colony frigate more and three pirates killed.
    void PlayMinute()
    {
        PlayerStats& stats = scenario.PlayerAt(0).stats;
        stats.resourceChangeTotals.Record(kResourceCredits, ResourceChangeContext::GainedFromPlanetIncome, 100.0f);
        stats.resourceChangeTotals.Record(kResourceMetal, ResourceChangeContext::GainedFromBuff, 10.0f);
        stats.resourceChangeTotals.Record(kResourceMetal, ResourceChangeContext::GainedFromRefund, 5.0f);
        stats.resourceChangeTotals.Record(kResourceCrystal, ResourceChangeContext::LostToStealing, -7.0f);
        stats.playerEntityCounts.killed[static_cast<int32_t>(StatCountType::AllFrigates)] += 2;
        ++stats.playerEntityCounts.alive[static_cast<int32_t>(StatCountType::FrigateColony)];
        stats.AddMiscStat(PlayerMiscStat::PiratesKilled, 3.0f);
    }

    // Every tick of the minutes, as the game's tick asks.
    void RunMinutes(int32_t minutes)
    {
        for (int32_t minute = 0; minute < minutes; ++minute) {
            PlayMinute();
            for (int32_t tick = 0; tick < kMinute; ++tick)
                stats.Sample(scenario.World(), tick_ + tick);
            tick_ += kMinute;
        }
    }

    GalaxyScenario scenario;
    GameStats stats;
    int32_t tick_ = 0;
};

TEST_F(GameStatsSampling, TenGameMinutesHoldTheValuesOfThePlayersStatistics)
{
    // Ticks 0, 6000, ..., 54000: one sample a minute, each taken after the
    // minute's script.
    RunMinutes(10);
    ASSERT_EQ(stats.SampleCount(), 10);
    for (int32_t sample = 0; sample < 10; ++sample) {
        SCOPED_TRACE(sample);
        const float minutes = static_cast<float>(sample + 1);
        EXPECT_EQ(stats.GetSampledValue(0, sample, Stat::CreditsGainedFromPlanetIncome), 100.0f * minutes);
        // Buffs and refunds are metal's "other" gains.
        EXPECT_EQ(stats.GetSampledValue(0, sample, Stat::MetalGainedFromOther), 15.0f * minutes);
        EXPECT_EQ(stats.GetSampledValue(0, sample, Stat::CrystalLostToOther), 7.0f * minutes);
        EXPECT_EQ(stats.GetSampledValue(0, sample, Stat::AllFrigatesKilled), 2.0f * minutes);
        EXPECT_EQ(stats.GetSampledValue(0, sample, Stat::FrigateColonyBuilt), minutes);
        EXPECT_EQ(stats.GetSampledValue(0, sample, Stat::PiratesKilled), 3.0f * minutes);
        // The granted means, sampled from the economy.
        EXPECT_EQ(stats.GetSampledValue(0, sample, Stat::CreditsAvailable), 1000.0f);
        EXPECT_EQ(stats.GetSampledValue(1, sample, Stat::MetalAvailable), 500.0f);
        EXPECT_EQ(stats.GetSampledValue(1, sample, Stat::CreditsGainedFromPlanetIncome), 0.0f);
        // An open slot stays 0.
        EXPECT_EQ(stats.GetSampledValue(2, sample, Stat::CreditsAvailable), 0.0f);
        EXPECT_EQ(stats.GetSampleTime(sample), 60.0f * static_cast<float>(sample));
    }
    EXPECT_EQ(stats.GetMostRecentValue(0, Stat::CreditsGainedFromPlanetIncome), 1000.0f);
    EXPECT_EQ(stats.GetSampledValue(0, 10, Stat::CreditsGainedFromPlanetIncome), 0.0f);
    EXPECT_EQ(stats.maxSampledStats[Stat::CreditsGainedFromPlanetIncome], 1000.0f);
    EXPECT_EQ(stats.minSampledStats[Stat::CreditsGainedFromPlanetIncome], 0.0f);
    EXPECT_EQ(stats.maxSampledStats[Stat::CrystalAvailable], 250.0f);
    EXPECT_EQ(stats.maxSampledStats[Stat::OverallCulturePercentage], 100.0f);
}

TEST_F(GameStatsSampling, TheRingKeepsTheLast500Samples)
{
    RunMinutes(1);
    // 504 more samples, one a minute.
    for (int32_t minute = 1; minute <= 504; ++minute) {
        PlayMinute();
        stats.Sample(scenario.World(), minute * kMinute);
    }
    ASSERT_EQ(stats.SampleCount(), 500);
    // Five dropped: the oldest kept is the sixth, at 300 seconds.
    EXPECT_EQ(stats.firstSampleTime, 300.0f);
    EXPECT_EQ(stats.GetSampledValue(0, 0, Stat::CreditsGainedFromPlanetIncome), 600.0f);
    EXPECT_EQ(stats.GetMostRecentValue(0, Stat::CreditsGainedFromPlanetIncome), 50500.0f);
}

TEST_F(GameStatsSampling, ASavedGameCarriesTheNewestSampleAndLoadsWithAnEmptyRing)
{
    RunMinutes(7);
    TestKit::RecordingArchive archive;
    stats.WriteMostRecent(archive);
    GameStats loaded;
    archive.Rewind();
    loaded.ReadMostRecent(archive);
    // Seven samples of 60 seconds.
    EXPECT_EQ(loaded.firstSampleTime, 420.0f);
    EXPECT_EQ(loaded.SampleCount(), 0);
    EXPECT_EQ(loaded.maxSampledStats[Stat::CreditsGainedFromPlanetIncome], 700.0f);
    EXPECT_EQ(loaded.maxSampledStats[Stat::OverallCulturePercentage], 100.0f);
}

TEST(GameStatsPages, ThePagesListTheirStatisticsInOrder)
{
    EXPECT_TRUE(GameStats::GetPageStats(9).empty());
    EXPECT_TRUE(GameStats::GetPageStats(-1).empty());
    // Three, the fourteen frigate kinds, five.
    const std::vector<Stat> ships = GameStats::GetPageStats(3);
    ASSERT_EQ(ships.size(), 22u);
    EXPECT_EQ(ships[3], Stat::FrigateColonyBuilt);
    EXPECT_EQ(ships[16], Stat::FrigateMineLayerBuilt);
    EXPECT_EQ(ships.back(), Stat::AllFightersBuilt);
    EXPECT_EQ(GameStats::GetPageStats(8).size(), 13u);
    EXPECT_EQ(GameStats::GetStatStringId(Stat::UserActions), u"IDS_GameStat_UserActions");
    EXPECT_TRUE(GameStats::GetStatStringId(Stat::Invalid).empty());
}

} // namespace
} // namespace Tarv
