// The ranking records: dense places over the players of occupied slots,
// group scores from the members' places, the place's text and where its
// colour stands, and the records through a save.
#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "facets/PlayerMiscStat.h"
#include "facets/presentation/InterfaceColors.h"
#include "player/PlayerFacet.h"
#include "player/PlayerRankings.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;
using Type = PlayerRankingType;

class Rankings : public testing::Test {
protected:
    void PlaceHumans(int32_t count)
    {
        std::vector<ScenarioPlayer> players;
        for (int32_t slot = 0; slot < count; ++slot)
            players.emplace_back(slot, u"PlayerSurveyor");
        scenario.PlacePlayers(players);
        scenario.Flush();
    }
    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }
    void SetFleet(int32_t index, float slots) { Player(index).economy.shipSlots.supplySlotsUsedByFrigates.value = slots; }
    void Rank() { scenario.World().Players().UpdateRankings(); }
    const PlayerRanking::PlayerRankingInfo& Record(int32_t index, Type type) { return Player(index).ranking[type]; }

    GalaxyScenario scenario;
};

// Fleets of 10, 10 and 4: places 1, 1 and 2, the last place 2; the colour
// stands at the top, the top and the bottom of the gradient.
TEST_F(Rankings, EqualValuesSharePlacesDensely)
{
    PlaceHumans(3);
    SetFleet(0, 10.0f);
    SetFleet(1, 10.0f);
    SetFleet(2, 4.0f);
    Rank();
    const std::vector<int32_t> expected = {1, 1, 2};
    const std::vector<float> colours = {1.0f, 1.0f, 0.0f};
    for (int32_t index = 0; index < 3; ++index) {
        EXPECT_EQ(Record(index, Type::Fleet).value, index < 2 ? 10.0f : 4.0f);
        EXPECT_EQ(Record(index, Type::Fleet).number, expected[index]);
        EXPECT_EQ(Record(index, Type::Fleet).lowestNumber, 2);
        EXPECT_EQ(Player(index).ranking.GetNumberColorPosition(static_cast<int32_t>(Type::Fleet)), colours[index]);
        EXPECT_EQ(Player(index).ranking.GetNumberText(static_cast<int32_t>(Type::Fleet)),
                  std::u16string(index < 2 ? u"1" : u"2"));
    }
}

// Four players; player 0's credit, metal and crystal places are 1, 2 and
// 4, so its economy score is (4 - 1) + (4 - 2) + (4 - 4) = 5.
TEST_F(Rankings, AGroupScoresTheCountLessEachMembersPlace)
{
    PlaceHumans(4);
    const float credits[] = {40.0f, 30.0f, 20.0f, 10.0f};
    const float metal[] = {30.0f, 40.0f, 20.0f, 10.0f};
    const float crystal[] = {10.0f, 40.0f, 30.0f, 20.0f};
    for (int32_t index = 0; index < 4; ++index) {
        Player(index).economyRates.planetTaxIncomeRate = credits[index];
        Player(index).economyRates.metalExtractionRate = metal[index];
        Player(index).economyRates.crystalExtractionRate = crystal[index];
    }
    Rank();
    EXPECT_EQ(Record(0, Type::CreditIncome).number, 1);
    EXPECT_EQ(Record(0, Type::MetalIncome).number, 2);
    EXPECT_EQ(Record(0, Type::CrystalIncome).number, 4);
    EXPECT_EQ(Record(0, Type::Economy).value, 5.0f);
    // Player 1: 2, 1, 1 gives 2 + 3 + 3 = 8, the best economy.
    EXPECT_EQ(Record(1, Type::Economy).value, 8.0f);
    EXPECT_EQ(Record(1, Type::Economy).number, 1);
    EXPECT_EQ(Record(0, Type::Economy).number, 2);
}

// Alone, a player shares the one place with nobody: number and last place
// 1, the "no place" text, the sub-value colour. Unoccupied slots' players
// keep their old records.
TEST_F(Rankings, ASinglePlayerHasNoPlaceToShow)
{
    scenario.LoadStrings();
    PlaceHumans(1);
    Player(1).ranking[Type::Fleet].number = 7;
    Rank();
    for (int32_t type = 0; type < PlayerRanking::kRankingCount; ++type) {
        EXPECT_EQ(Player(0).ranking.records[type].number, 1) << type;
        EXPECT_EQ(Player(0).ranking.records[type].lowestNumber, 1) << type;
    }
    EXPECT_EQ(Player(0).ranking.GetNumberText(static_cast<int32_t>(Type::Fleet)), u"-");
    EXPECT_EQ(Player(0).ranking.GetNumberColorPosition(static_cast<int32_t>(Type::Fleet)), -1.0f);
    EXPECT_EQ(Player(1).ranking[Type::Fleet].number, 7);
}

// A player out of the game is still ranked, with no research; culture is
// its statistic, ranked like any measure.
TEST_F(Rankings, APlayerOutOfTheGameIsRankedWithoutResearch)
{
    PlaceHumans(2);
    Player(1).victoryStatus = 2;
    Player(0).stats.playerMiscStats[PlayerMiscStat::OverallCulturePercentage] = 0.25f;
    Player(1).stats.playerMiscStats[PlayerMiscStat::OverallCulturePercentage] = 0.5f;
    Rank();
    EXPECT_EQ(Record(1, Type::Research).value, 0.0f);
    EXPECT_EQ(Record(1, Type::Research).lowestNumber, Record(0, Type::Research).lowestNumber);
    EXPECT_EQ(Record(1, Type::Culture).number, 1);
    EXPECT_EQ(Record(0, Type::Culture).number, 2);
}

// The places run from "minHull" (the last) through "middleHull" to
// "maxHull" (the first); a place all share shows "subValue". The alpha is
// scaled by the window's.
TEST(RankingColours, APlaceIsColouredOnTheInterfacesHullGradient)
{
    InterfaceColors colors;
    colors.minHull = {1.0f, 0.0f, 0.0f, 1.0f};
    colors.middleHull = {0.0f, 1.0f, 0.0f, 1.0f};
    colors.maxHull = {0.0f, 0.0f, 1.0f, 1.0f};
    colors.subValue = {0.5f, 0.5f, 0.5f, 0.8f};
    const InterfaceColors* previous = SetInterfaceColors(&colors);
    struct Case {
        int32_t number;
        int32_t lowestNumber;
        Color expected;
    };
    const Case cases[] = {
        {1, 3, {0.0f, 0.0f, 1.0f, 0.5f}},
        {2, 3, {0.0f, 1.0f, 0.0f, 0.5f}},
        {3, 3, {1.0f, 0.0f, 0.0f, 0.5f}},
        {2, 5, {0.0f, 0.5f, 0.5f, 0.5f}},
        {1, 1, {0.5f, 0.5f, 0.5f, 0.4f}},
    };
    for (const Case& c : cases) {
        PlayerRanking ranking;
        ranking[Type::Fleet].number = c.number;
        ranking[Type::Fleet].lowestNumber = c.lowestNumber;
        EXPECT_EQ(ranking.GetNumberColor(static_cast<int32_t>(Type::Fleet), 0.5f), c.expected)
            << c.number << " of " << c.lowestNumber;
    }
    // Another number than a type: the sub-value colour.
    EXPECT_EQ(PlayerRanking().GetNumberColor(12, 1.0f), colors.subValue);
    SetInterfaceColors(previous);
}

TEST_F(Rankings, NamesAndMembersByType)
{
    EXPECT_EQ(PlayerRanking::GetRankingNameStringID(0), u"IDSPlayerRankingNameMilitary");
    EXPECT_EQ(PlayerRanking::GetRankingNameStringID(11), u"IDSPlayerRankingNameCrystalIncome");
    EXPECT_TRUE(PlayerRanking::GetRankingNameStringID(12).empty());
    EXPECT_TRUE(PlayerRanking::GetRankingNameStringID(-1).empty());
    const auto military = PlayerRanking::GetSubRankings(0);
    ASSERT_EQ(military.Count(), 3);
    EXPECT_EQ(military[0], Type::Fleet);
    EXPECT_EQ(military[1], Type::TacticalModule);
    EXPECT_EQ(military[2], Type::CapitalShip);
    EXPECT_EQ(PlayerRanking::GetSubRankings(1)[0], Type::PlanetsOwned);
    EXPECT_EQ(PlayerRanking::GetSubRankings(2)[2], Type::CrystalIncome);
    EXPECT_EQ(PlayerRanking::GetSubRankings(3).Count(), 0);
    EXPECT_TRUE(PlayerRanking().GetNumberText(12).empty());
    // Places read from a damaged save stay on the gradient.
    PlayerRanking damaged;
    damaged[Type::Fleet].number = 9;
    damaged[Type::Fleet].lowestNumber = 3;
    EXPECT_EQ(damaged.GetNumberColorPosition(static_cast<int32_t>(Type::Fleet)), 0.0f);
    damaged[Type::Fleet].number = -4;
    EXPECT_EQ(damaged.GetNumberColorPosition(static_cast<int32_t>(Type::Fleet)), 1.0f);
}

// The records are saved with the player and summed into its checksum.
TEST_F(Rankings, RecordsSurviveASaveInBothEncodings)
{
    PlaceHumans(3);
    SetFleet(0, 10.0f);
    SetFleet(2, 4.0f);
    Rank();
    const int32_t sum = Player(2).ranking.ComputeCheckSum();
    EXPECT_NE(sum, PlayerRanking().ComputeCheckSum());
    for (const bool binary : {false, true}) {
        ASSERT_TRUE(scenario.Reload(binary));
        EXPECT_EQ(Player(2).ranking.ComputeCheckSum(), sum);
        EXPECT_EQ(Player(2).ranking[Type::Fleet].number, 2);
    }
}

} // namespace
} // namespace Tarv
