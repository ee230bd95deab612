// The player economy in a real galaxy of three players (player 0 the
// local human, 1 and 2 computer players): affordability and its messages,
// income with upkeep and the difficulty factor, refunds, the shares other
// players earn on purchases, transfers, bounties and their announcements,
// and the bounty a kill pays.
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "platform/Clock.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "player/PlayerThings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::OwnedThing;

class PlayerEconomyTest : public testing::Test {
protected:
    PlayerEconomyTest()
    {
        scenario.LoadStrings();
        const Price start(1000.0f, 200.0f, 50.0f);
        scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, start},
                               {1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, start},
                               {2, u"PlayerSurveyor", PlayerSlotStatus::AI, 3, -1, start}});
        scenario.World().Start();
    }

    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }
    static PlayerResearch::FloatTotalHandle Modifier(PlayerFacet& player, ResearchFloatModifier modifier)
    {
        return player.research.WritableTotal(modifier);
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
};

TEST_F(PlayerEconomyTest, AnEqualAmountIsAffordableAndOnlyTheFirstShortResourceIsTold)
{
    TestKit::RecordingGameEvents events;
    PlayerEconomy& economy = Player(0).economy;
    EXPECT_TRUE(economy.CanAfford(Price(1000.0f, 200.0f, 50.0f), false, true));
    economy.metal.value = 5.0f;
    economy.crystal.value = 0.0f;
    EXPECT_FALSE(economy.CanAfford(Price(100.0f, 10.0f, 10.0f), false, true));
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"BuyNoMetal: Too little metal."});
    // A reservation of an unexecuted command counts when asked.
    economy.credits.changes.PushBack(-950.0f);
    EXPECT_FALSE(economy.CanAfford(Price(100.0f, 0.0f, 0.0f), true, false));
    EXPECT_TRUE(economy.CanAfford(Price(100.0f, 0.0f, 0.0f), false, false));
    GetLocalReservationSwitches().forceShowSimulationValues = true;
    EXPECT_TRUE(economy.CanAfford(Price(100.0f, 0.0f, 0.0f), true, false));
    GetLocalReservationSwitches().forceShowSimulationValues = false;
}

// Rates 10 planet tax, 5 star-base tax, 3 trade, 4 + 2 metal: a computer
// player on Unfair gains twice its planet tax and extraction, its other
// income as it is; on Medium, or played by a human, everything as it is.
TEST_F(PlayerEconomyTest, TheDifficultyScalesAComputerPlayersTaxAndExtractionOnly)
{
    const struct {
        int32_t player;
        bool computer;
        float credits;
        float metal;
    } cases[] = {{2, true, 20.0f + 5.0f + 3.0f, 8.0f + 2.0f},
                 {1, true, 10.0f + 5.0f + 3.0f, 4.0f + 2.0f},
                 {2, false, 10.0f + 5.0f + 3.0f, 4.0f + 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        PlayerFacet& player = Player(c.player);
        player.ai.isPlayerAIControlActive = c.computer;
        PlayerEconomyRates& rates = player.economyRates;
        rates.planetTaxIncomeRate = 10.0f;
        rates.starBaseTaxIncomeRate = 5.0f;
        rates.tradeNetworkIncomeRate = 3.0f;
        rates.metalExtractionRate = 4.0f;
        rates.metalRefineryIncomeRate = 2.0f;
        const float credits = player.economy.credits.value;
        const float metal = player.economy.metal.value;
        player.economy.ApplyIncome(1.0f);
        EXPECT_EQ(player.economy.credits.value - credits, c.credits);
        EXPECT_EQ(player.economy.metal.value - metal, c.metal);
    }
}

TEST_F(PlayerEconomyTest, UpkeepTakesNoMoreThanIsHeld)
{
    PlayerFacet& player = Player(0);
    player.economy.credits.value = 30.0f;
    player.economyRates.planetUpkeepRate = 50.0f;
    player.economy.ApplyIncome(1.0f);
    EXPECT_EQ(player.economy.credits.value, 0.0f);
    EXPECT_EQ(player.stats.resourceChangeTotals.GetContextAmount(kResourceCredits,
                                                                 ResourceChangeContext::LostToPlanetIncome),
              30.0f);
    // A balance already below 0 gains nothing from upkeep.
    player.economy.credits.value = -10.0f;
    player.economy.ApplyIncome(1.0f);
    EXPECT_EQ(player.economy.credits.value, -10.0f);
    // The lost share of income: IncomePercLost 0.25 keeps three quarters.
    player.economy.credits.value = 0.0f;
    player.economyRates.planetUpkeepRate = 0.0f;
    player.economyRates.tradeNetworkIncomeRate = 8.0f;
    Modifier(player, ResearchFloatModifier::IncomePercLost) = 0.25f;
    player.economy.ApplyIncome(1.0f);
    EXPECT_EQ(player.economy.credits.value, 6.0f);
    EXPECT_EQ(player.economyRates.GetIncomeRate(kResourceCredits, true), 6.0f);
    EXPECT_EQ(player.economyRates.GetIncomeRate(kResourceCredits, false), 8.0f);
}

// Price 100 credits and 40 metal; DefaultSalvageRefundPercent 0.25 and a
// ScuttleValueAdjustment of 0.05 make a salvage rate of 0.3.
TEST_F(PlayerEconomyTest, RefundsReturnTheUndonePartAndASalvageShareOfTheDone)
{
    constants->economy.defaultSalvageRefundPercent = 0.25f;
    PlayerFacet& player = Player(0);
    Modifier(player, ResearchFloatModifier::ScuttleValueAdjustment) = 0.05f;
    OwnedThing hull(scenario.World(), 900, OwnedThing::Kind::Plain);
    hull.hasDamage = true;
    hull.hullPoints = 30.0f;
    hull.maxHullPoints = 60.0f;
    const Price price(100.0f, 40.0f, 0.0f);
    const struct {
        float done;
        const Entity* entity;
        float credits;
        float metal;
    } cases[] = {{0.0f, &hull, 100.0f, 40.0f},      // all back, no salvage
                 {-2.0f, nullptr, 100.0f, 40.0f},   // clamped to 0
                 {0.5f, nullptr, 65.0f, 26.0f},     // 50 + 100 x 0.3 x 0.5
                 {1.0f, nullptr, 30.0f, 12.0f},     // salvage alone
                 {1.0f, &hull, 15.0f, 6.0f}};       // half the hull left
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        const Price refund = player.economy.ComputeRefund(price, c.done, c.entity);
        EXPECT_FLOAT_EQ(refund.credits, c.credits);
        EXPECT_FLOAT_EQ(refund.metal, c.metal);
    }
}

// Player 1 earns 10 % of every purchase, after its own lost share of 0.5:
// 200 spent by player 0 brings it 10, and a refund takes that back again,
// below 0 when it has spent it meanwhile.
TEST_F(PlayerEconomyTest, OthersEarnAShareOfPurchasesAndGiveItBackOnRefunds)
{
    PlayerFacet& earner = Player(1);
    Modifier(earner, ResearchFloatModifier::DerivativeCreditsFromPurchasesPercent) = 0.1f;
    Modifier(earner, ResearchFloatModifier::IncomePercLost) = 0.5f;
    Player(0).economy.SpendPrice(ResourceChangeContext::LostToShipPurchase, Price(200.0f, 0.0f, 0.0f));
    EXPECT_EQ(Player(0).economy.credits.value, 800.0f);
    EXPECT_EQ(earner.economy.credits.value, 1010.0f);
    EXPECT_EQ(Player(2).economy.credits.value, 1000.0f);
    earner.economy.credits.value = 0.0f;
    Player(0).economy.RefundPrice(nullptr, Price(200.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_EQ(Player(0).economy.credits.value, 1000.0f);
    EXPECT_EQ(earner.economy.credits.value, -10.0f);
    // The share is recorded as gained both ways, by magnitude.
    const ResourceChangeTotals& totals = earner.stats.resourceChangeTotals;
    EXPECT_EQ(totals.GetContextAmount(kResourceCredits, ResourceChangeContext::GainedFromCreditTransferDerivatives),
              20.0f);
}

TEST_F(PlayerEconomyTest, TransfersGiveWhatIsHeldAfterTheReceiversLostShare)
{
    Modifier(Player(1), ResearchFloatModifier::IncomePercLost) = 0.5f;
    Player(0).economy.metal.value = 50.0f;
    Player(0).economy.GiveResources(kResourceMetal, 1, 80.0f);
    EXPECT_EQ(Player(0).economy.metal.value, 0.0f);
    EXPECT_EQ(Player(1).economy.metal.value, 225.0f);
    // A command's amount, receiver or resource that gives nothing.
    for (const auto& [resource, receiver, amount] :
         {std::tuple{kResourceCredits, 1, -100.0f}, std::tuple{kResourceCredits, 12, 100.0f},
          std::tuple{kResourceCredits, 0, 100.0f}, std::tuple{7, 1, 100.0f}}) {
        Player(0).economy.GiveResources(resource, receiver, amount);
        EXPECT_EQ(Player(0).economy.credits.value, 1000.0f);
    }
    EXPECT_EQ(Player(1).economy.credits.value, 1000.0f);
}

// Player 0 asks for 100 with 80 credits held and a BountyBoughtAdjustment
// of 1: the 80 it holds, doubled.
TEST_F(PlayerEconomyTest, BountyIsPaidFromTheCreditsHeldAndScaled)
{
    PlayerFacet& payer = Player(0);
    Modifier(payer, ResearchFloatModifier::BountyBoughtAdjustment) = 1.0f;
    payer.economy.credits.value = 80.0f;
    payer.economy.PlaceBounty(1, 100.0f, true);
    EXPECT_EQ(payer.economy.credits.value, 0.0f);
    EXPECT_EQ(payer.economy.GetBountyOnPlayer(1, false), 160.0f);
    EXPECT_EQ(scenario.World().Players().GetTotalBountyOnPlayer(1, false), 160.0f);
    // Computer-only players and no one carry no bounty.
    payer.economy.PlaceBounty(10, 100.0f, false);
    payer.economy.PlaceBounty(-1, 100.0f, false);
    EXPECT_EQ(scenario.World().Players().GetTotalBountyOnPlayer(10, false), 0.0f);
    payer.economy.ReduceBounty(1, 500.0f);
    EXPECT_EQ(payer.economy.GetBountyOnPlayer(1, false), 0.0f);
    // No bounty on a player at peace with one.
    for (const auto& [from, to] : {std::pair{0, 1}, std::pair{1, 0}})
        Player(from).alliance.SetAllianceStatus(to, AllianceType::PeaceTreaty, true);
    EXPECT_FALSE(payer.economy.CanPlaceBountyOn(1));
    EXPECT_TRUE(payer.economy.CanPlaceBountyOn(2));
    Player(2).MarkAsDefeated();
    EXPECT_FALSE(payer.economy.CanPlaceBountyOn(2));
}

class StoppedClock final : public Platform::TickSource {
public:
    uint32_t TickCountMs() const override { return milliseconds; }
    uint32_t milliseconds = 0;
};

// Player 2 raises the bounty on player 1; the local player (0) hears of it
// on the first step more than a second after 2000 came, and more than 120
// s after 300 came.
TEST_F(PlayerEconomyTest, BountyIncreasesAreAnnouncedWhenLargeOrOld)
{
    StoppedClock clock;
    Platform::TickSource* previous = Platform::SetTickSource(&clock);
    TestKit::RecordingGameEvents events;
    PlayerEconomy& target = Player(1).economy;
    const auto check = [&](uint32_t seconds) {
        clock.milliseconds = seconds * 1000;
        target.CheckBountyAnnouncement();
        return events.events.size();
    };
    clock.milliseconds = 10000;
    Player(2).economy.PlaceBounty(1, 2000.0f, false);
    EXPECT_EQ(check(11), 0u);
    EXPECT_EQ(check(12), 1u);
    EXPECT_EQ(check(20), 1u);
    clock.milliseconds = 100000;
    Player(2).economy.PlaceBounty(1, 300.0f, false);
    EXPECT_EQ(check(150), 1u);
    EXPECT_EQ(check(220), 1u);
    EXPECT_EQ(check(221), 2u);
    // An increase of 100 waits for a pirate raid, whatever the time.
    clock.milliseconds = 300000;
    Player(2).economy.PlaceBounty(1, 100.0f, false);
    EXPECT_EQ(check(900), 2u);
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{"BountyIncreasedOther: The bounty on Player1 has grown.",
                                                        "BountyIncreasedOther: The bounty on Player1 has grown."}));
    EXPECT_EQ(events.events[0].focusAction.action, GameEventFocusActionType::OpenPirateWindow);
    Platform::SetTickSource(previous);
}

// Player 0's ship, worth 10 experience, with 30 on player 0 from player 1
// and 60 from player 2; the bounty per point runs from 1 at 0 to 3 at 100
// of total bounty, so 90 on the owner gives 2.8 a point.
TEST_F(PlayerEconomyTest, AKillPaysTheOthersBountyAndConsumesItInIndexOrder)
{
    TestKit::RecordingGameEvents events;
    EconomyData& data = constants->economy;
    data.bountyThresholdMin = 0.0f;
    data.bountyThresholdMax = 100.0f;
    data.bountyPerExperiencePointMin = 1.0f;
    data.bountyPerExperiencePointMax = 3.0f;
    PlayerSystem& system = scenario.World().Players();
    Player(1).economy.PlaceBounty(0, 30.0f, false);
    Player(2).economy.PlaceBounty(0, 60.0f, false);
    OwnedThing ship(scenario.World(), 901, OwnedThing::Kind::Plain);
    ship.SetPlayerIndex(0, false);
    ship.hasDamage = true;
    ship.worth = 10.0f;
    EXPECT_FLOAT_EQ(system.GetBountyWorth(&ship, 0), 28.0f);
    // Player 1 collects none of its own 30: the payout is capped at 60
    // only when worth more.
    EXPECT_FLOAT_EQ(system.GetBountyPayout(&ship, 1), 28.0f);
    system.PayBounty(1, &ship);
    EXPECT_FLOAT_EQ(Player(1).economy.credits.value, 1028.0f);
    // Index order: player 1's own bounty goes first.
    EXPECT_FLOAT_EQ(Player(1).economy.GetBountyOnPlayer(0, false), 2.0f);
    EXPECT_FLOAT_EQ(Player(2).economy.GetBountyOnPlayer(0, false), 60.0f);
    EXPECT_TRUE(events.events.empty());

    // Worth more than is left: capped; the last bounty gone is announced.
    ship.worth = 1000.0f;
    EXPECT_FLOAT_EQ(system.GetBountyPayout(&ship, 2), 2.0f);
    system.PayBounty(0, &ship);
    EXPECT_FLOAT_EQ(Player(0).economy.credits.value, 1062.0f);
    EXPECT_EQ(system.GetTotalBountyOnPlayer(0, false), 0.0f);
    EXPECT_EQ(events.Lines(), std::vector<std::string>{"BountyAllDepleted: No bounty is left on Player0."});
    // Nobody's kill, and an unowned victim, pay nothing.
    system.PayBounty(-1, &ship);
    ship.SetPlayerIndex(-1, false);
    EXPECT_EQ(system.GetBountyPayout(&ship, 1), 0.0f);
}

} // namespace
} // namespace Tarv
