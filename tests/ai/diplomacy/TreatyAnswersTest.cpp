// A computer player's answers to treaties: a table of worlds and the answer
// worked out by hand from its rules, and the answer given through the
// alliance command and the computer's own update, with its taunt.
#include "ai/diplomacy/PlayerDiplomacyAI.h"
#include "facets/AllianceType.h"
#include "facets/DebugAISwitches.h"
#include "game/commands/DiplomacyCommands.h"
#include "ai/diplomacy/DiplomacyWorld.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Tarv {
namespace {

enum class Question { Accept, Break };

struct TreatyCase {
    std::string name;
    Question question;
    int32_t other;
    AllianceType kind;
    float happiness;
    // The three players' credit income (human, computer, rival).
    float incomes[3];
    bool rivalOut;
    bool ceaseFireWithRival;
    int32_t difficulty;
    bool alwaysAccept;
    bool expected;
};

void PrintTo(const TreatyCase& row, std::ostream* out)
{
    *out << row.name;
}

// The thresholds are 0.5 to offer or accept and 0.2 to break. Three
// players are in the game unless the rival is out. With computers the
// balance decides a cease-fire: players in game less friendly ones must
// be more than 2 (3 - 0), and the richest block's income over the
// computer's own must beat the difficulty factor (medium 1.25, easy 1.5).
const std::vector<TreatyCase> kTreatyCases = {
    // Human offers: happiness at or above the threshold, more than two
    // players in the game.
    {"HumanCeaseFireAtThreshold", Question::Accept, 0, AllianceType::CeaseFire, 0.5f, {10, 10, 10}, false, false, 1,
     false, true},
    {"HumanCeaseFireJustBelow", Question::Accept, 0, AllianceType::CeaseFire, 0.49f, {10, 10, 10}, false, false, 1,
     false, false},
    {"HumanPeaceInATwoPlayerGame", Question::Accept, 0, AllianceType::PeaceTreaty, 0.9f, {10, 10, 10}, true, false,
     1, false, false},
    {"HumanTradeAlwaysAccepted", Question::Accept, 0, AllianceType::Trade, 0.0f, {10, 10, 10}, false, false, 1, true,
     true},
    // Computer offers: 20 / 10 = 2 beats 1.25; 10 / 10 = 1 does not;
    // 14 / 10 = 1.4 beats medium's 1.25 but not easy's 1.5.
    {"ComputerCeaseFireFromAWeakerBlock", Question::Accept, 2, AllianceType::CeaseFire, 0.0f, {20, 10, 10}, false,
     false, 1, false, true},
    {"ComputerCeaseFireEvenBlocks", Question::Accept, 2, AllianceType::CeaseFire, 0.0f, {10, 10, 10}, false, false, 1,
     false, false},
    {"ComputerCeaseFireEasy", Question::Accept, 2, AllianceType::CeaseFire, 0.0f, {14, 10, 10}, false, false, 0, false,
     false},
    {"ComputerCeaseFireMedium", Question::Accept, 2, AllianceType::CeaseFire, 0.0f, {14, 10, 10}, false, false, 1,
     false, true},
    {"ComputerTradeUnderCeaseFire", Question::Accept, 2, AllianceType::Trade, 0.0f, {10, 10, 10}, false, true, 1, false,
     true},
    {"ComputerTradeWithoutCeaseFire", Question::Accept, 2, AllianceType::Trade, 0.0f, {10, 10, 10}, false, false, 1,
     false, false},
    {"ComputerPeaceNever", Question::Accept, 2, AllianceType::PeaceTreaty, 0.0f, {10, 10, 10}, false, true, 1, false,
     false},
    // Breaking with a human: below 0.2, or two players left.
    {"BreakHumanBelowThreshold", Question::Break, 0, AllianceType::CeaseFire, 0.1f, {10, 10, 10}, false, false, 1,
     false, true},
    {"KeepHumanAboveThreshold", Question::Break, 0, AllianceType::CeaseFire, 0.3f, {10, 10, 10}, false, false, 1,
     false, false},
    {"BreakHumanWhenTwoAreLeft", Question::Break, 0, AllianceType::Trade, 0.9f, {10, 10, 10}, true, false, 1, false,
     true},
    {"NeverBreakWhileAlwaysAccepting", Question::Break, 0, AllianceType::Trade, 0.0f, {10, 10, 10}, false, false, 1,
     true, false},
    // Breaking with a computer: a vision without a cease-fire goes.
    {"BreakComputerVisionWithoutCeaseFire", Question::Break, 2, AllianceType::ExternalVision, 0.0f, {10, 10, 10},
     false, false, 1, false, true},
    {"KeepComputerVisionUnderCeaseFire", Question::Break, 2, AllianceType::ExternalVision, 0.0f, {10, 10, 10}, false,
     true, 1, false, false},
};

class TreatyAnswers : public TestKit::DiplomacyWorld, public testing::WithParamInterface<TreatyCase> {
protected:
    ~TreatyAnswers() override { GetDebugAISwitches().alwaysAcceptAlliances = false; }
};

TEST_P(TreatyAnswers, FollowTheRules)
{
    const TreatyCase& row = GetParam();
    for (int32_t slot = 0; slot < 3; ++slot) {
        Player(slot).economyRates.Reset();
        Player(slot).economyRates.planetTaxIncomeRate = row.incomes[slot];
    }
    if (row.rivalOut)
        Player(kRival).victoryStatus = static_cast<int32_t>(PlayerVictoryStatus::Out);
    if (row.ceaseFireWithRival)
        scenario.Ally(kComputer, kRival, AllianceType::CeaseFire);
    Computer().GetSetupSlot()->aiDifficulty = row.difficulty;
    Computer().ai.diplomacy.SetHappiness(row.other, row.happiness);
    GetDebugAISwitches().alwaysAcceptAlliances = row.alwaysAccept;
    PlayerDiplomacyAI diplomacy(Computer());
    const bool answer = row.question == Question::Accept ? diplomacy.ShouldAccept(row.other, row.kind)
                                                         : diplomacy.ShouldBreak(row.other, row.kind);
    EXPECT_EQ(answer, row.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, TreatyAnswers, testing::ValuesIn(kTreatyCases),
                         [](const testing::TestParamInfo<TreatyCase>& info) { return info.param.name; });

class TreatyOffers : public TestKit::DiplomacyWorld {
protected:
    // The human asks for a cease-fire through the command, as its
    // interface sends it.
    void OfferCeaseFire()
    {
        RequestAllianceChangeCommand offer;
        offer.senderPlayerIndex = kHuman;
        offer.action = 0;
        offer.requesterPlayerIndex = kHuman;
        offer.requesteePlayerIndex = kComputer;
        offer.allianceType = static_cast<int32_t>(AllianceType::CeaseFire);
        offer.Execute(&scenario.World());
    }
    bool HumanOffers() { return Player(kHuman).alliance.IsOffering(kComputer, AllianceType::CeaseFire, false); }
    bool Mutual() { return Computer().alliance.HasMutualAlliance(kHuman, AllianceType::CeaseFire, false); }
};

// The computer (second of the ten players) takes its first AI update on
// the 201st tick; the treaty pass is due then (its next time starts at 0).
TEST_F(TreatyOffers, AHappyComputerTakesUpTheHumansOfferOnItsUpdateAndSaysSo)
{
    Computer().ai.diplomacy.SetHappiness(kHuman, 0.6f);
    OfferCeaseFire();
    ASSERT_TRUE(HumanOffers());
    EXPECT_EQ(RunUntil(1000, [this] { return Mutual(); }), 201);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: Very well: our guns fall silent."});
}

TEST_F(TreatyOffers, AnUnhappyComputerRefusesAndTheOfferIsWithdrawn)
{
    Computer().ai.diplomacy.SetHappiness(kHuman, 0.1f);
    OfferCeaseFire();
    EXPECT_EQ(RunUntil(1000, [this] { return !HumanOffers(); }), 201);
    EXPECT_FALSE(Mutual());
    EXPECT_EQ(chat.lines, std::vector<std::string>{"1: A truce? Not with you."});
}

} // namespace
} // namespace Tarv
