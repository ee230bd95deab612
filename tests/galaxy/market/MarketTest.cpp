// The resource market over the players of a real galaxy: its prices, a
// purchase and a sale with their limits, the players' buckets and their
// sales, the boom and crash thresholds, and the price history.
//
// The galaxy's own market, its game started by hand unless a test starts
// the galaxy, with the tuning set here: at shift s one unit costs 8 + 8 s credits and sells for
// 4 + (4 / 8) x 8 s = 4 + 4 s; a bucket asking the share p of the way
// between them takes 4 + 4 s + (4 + 4 s) p. Three human players hold 1000
// credits, 500 metal and 300 crystal each.
#include "facets/ResourceChangeContext.h"
#include "facets/constants/MarketDef.h"
#include "galaxy/market/Market.h"
#include "galaxy/market/MarketStats.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <cstdint>
#include <limits>
#include <ostream>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;

constexpr int32_t kPlayerCount = 3;
const Price kMeans(1000.0f, 500.0f, 300.0f);

void SetMarketTuning(MarketDef& market)
{
    market.sellPrice = 4.0f;
    market.buyPrice = 8.0f;
    market.priceIncreaseAtMaxShift = 8.0f;
    market.minTimeForMarketChange = 10.0f;
    market.maxTimeForMarketChange = 20.0f;
    market.minTimeToCrashOrBoom = 2.0f;
    market.maxTimeToCrashOrBoom = 4.0f;
    market.minLengthOfCrashOrBoom = 30.0f;
    market.maxLengthOfCrashOrBoom = 40.0f;
    market.normalMarketMinShift = 0.4f;
    market.normalMarketMaxShift = 0.6f;
    market.boomThresholdPerPlayer = 100.0f;
    market.crashThresholdPerPlayer = -100.0f;
    market.boomMinShift = 0.9f;
    market.crashMaxShift = 0.1f;
    market.netChangeForBoom = 0.25f;
    market.netChangeForCrash = -0.1f;
}

void PlaceTraders(GalaxyScenario& scenario)
{
    std::vector<ScenarioPlayer> players;
    for (int32_t slot = 0; slot < kPlayerCount; ++slot)
        players.emplace_back(slot, u"PlayerSurveyor", PlayerSlotStatus::Human,
                             static_cast<int32_t>(PlayerAIDifficulty::Medium), -1, kMeans);
    scenario.PlacePlayers(players);
}

class MarketWorld : public ::testing::Test {
protected:
    MarketWorld()
    {
        SetMarketTuning(constants->marketDef);
        PlaceTraders(scenario);
        market.ResetForNewGame();
    }

    PlayerEconomy& Economy(int32_t player) { return scenario.PlayerAt(player).economy; }
    float Held(int32_t player, int32_t resource) { return Economy(player).GetResource(resource, false); }
    PlayerMarketBucket& Bucket(int32_t player) { return Economy(player).marketBucket; }
    // Over every player, held and offered.
    float Total(int32_t resource)
    {
        float total = 0.0f;
        for (int32_t player = 0; player < kPlayerCount; ++player)
            total += Held(player, resource) + Bucket(player).GetAmount(resource);
        return total;
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    Market& market = scenario.World().GetMarket();
};

TEST_F(MarketWorld, PricesFollowTheShift)
{
    struct Case {
        float shift;
        float buy;
        float sell;
        float quarterBucket;
    };
    // The bucket asking a quarter: sell + (buy - sell) / 4.
    const Case cases[] = {{0.0f, 8.0f, 4.0f, 5.0f}, {0.5f, 12.0f, 6.0f, 7.5f}, {1.0f, 16.0f, 8.0f, 10.0f}};
    for (const Case& c : cases) {
        market.metal.shift = c.shift;
        EXPECT_FLOAT_EQ(market.metal.GetBuyPrice(0), c.buy) << c.shift;
        EXPECT_FLOAT_EQ(market.metal.GetSellPrice(), c.sell) << c.shift;
        EXPECT_FLOAT_EQ(market.GetBucketUnitPrice(kResourceMetal, 0.25f), c.quarterBucket) << c.shift;
    }
    // Crystal keeps its own shift: 0.5 at game start.
    EXPECT_FLOAT_EQ(market.crystal.GetBuyPrice(-1), 12.0f);
    EXPECT_EQ(market.GetBucketUnitPrice(kResourceCredits, 0.25f), 0.0f);
}

TEST_F(MarketWorld, ATradeMovesTheShiftByItsUnitCount)
{
    // At shift 0.5 a unit costs 12: a quarter unit 3 credits.
    market.Buy(0, kResourceMetal, 0.25f);
    EXPECT_FLOAT_EQ(Held(0, kResourceCredits), 997.0f);
    EXPECT_FLOAT_EQ(Held(0, kResourceMetal), 500.25f);
    EXPECT_FLOAT_EQ(market.metal.shift, 0.75f);
    EXPECT_FLOAT_EQ(market.metal.netChange, 0.25f);
    // A sale raises the shift too: 0.2 units at 4 + 4 x 0.75 = 7 bring 1.4.
    market.Sell(0, kResourceMetal, 0.2f);
    EXPECT_FLOAT_EQ(Held(0, kResourceCredits), 998.4f);
    EXPECT_FLOAT_EQ(Held(0, kResourceMetal), 500.05f);
    EXPECT_FLOAT_EQ(market.metal.shift, 0.95f);
    EXPECT_FLOAT_EQ(market.metal.netChange, 0.05f);
    // A unit more takes the shift to 1: the next purchase pays 16.
    market.Sell(0, kResourceMetal, 1.0f);
    EXPECT_EQ(market.metal.shift, 1.0f);
    EXPECT_FLOAT_EQ(market.metal.GetBuyPrice(0), 16.0f);
    EXPECT_FLOAT_EQ(market.crystal.shift, 0.5f);
}

TEST_F(MarketWorld, APurchaseBuysWhatTheCreditsCoverAndASaleSellsWhatIsHeld)
{
    // 1000 credits at 12 a unit cover 83.33 of the 1000 units asked.
    market.Buy(1, kResourceCrystal, 1000.0f);
    EXPECT_EQ(Held(1, kResourceCredits), 0.0f);
    EXPECT_FLOAT_EQ(Held(1, kResourceCrystal), 300.0f + 1000.0f / 12.0f);
    EXPECT_FLOAT_EQ(market.crystal.netChange, 1000.0f / 12.0f);
    // Without credits a purchase moves nothing.
    market.crystal.shift = 0.5f;
    market.Buy(1, kResourceCrystal, 10.0f);
    EXPECT_EQ(Held(1, kResourceCredits), 0.0f);
    EXPECT_FLOAT_EQ(Held(1, kResourceCrystal), 300.0f + 1000.0f / 12.0f);
    EXPECT_FLOAT_EQ(market.crystal.shift, 0.5f);
    EXPECT_FLOAT_EQ(market.crystal.netChange, 1000.0f / 12.0f);
    // A sale of 10000 metal sells the 500 held, at 6 a unit.
    market.Sell(2, kResourceMetal, 10000.0f);
    EXPECT_EQ(Held(2, kResourceMetal), 0.0f);
    EXPECT_FLOAT_EQ(Held(2, kResourceCredits), 4000.0f);
    EXPECT_FLOAT_EQ(market.metal.netChange, -500.0f);
    const ResourceChangeTotals& changes = scenario.PlayerAt(2).stats.resourceChangeTotals;
    EXPECT_FLOAT_EQ(changes.GetContextAmount(kResourceCredits, ResourceChangeContext::GainedFromStockMarketPurchase), 3000.0f);
    EXPECT_FLOAT_EQ(changes.GetContextAmount(kResourceMetal, ResourceChangeContext::LostToStockMarketPurchase), 500.0f);
}

TEST_F(MarketWorld, APlayerInDebtBuysNothingAndOneOwingStockSellsNothing)
{
    // Upkeep can take credits below 0, and a debt is no credit: taken as
    // one, the purchase would pay the player for giving up metal.
    Economy(2).AddResource(kResourceCredits, ResourceChangeContext::GainedFromDebug, -1500.0f);
    Economy(2).AddResource(kResourceCrystal, ResourceChangeContext::GainedFromDebug, -400.0f);
    market.Buy(2, kResourceMetal, 10.0f);
    market.Sell(2, kResourceCrystal, 10.0f);
    EXPECT_EQ(Held(2, kResourceCredits), -500.0f);
    EXPECT_EQ(Held(2, kResourceMetal), 500.0f);
    EXPECT_EQ(Held(2, kResourceCrystal), -100.0f);
    EXPECT_EQ(market.metal.netChange, 0.0f);
    EXPECT_EQ(market.crystal.netChange, 0.0f);
}

TEST_F(MarketWorld, AmountsThatAreNoNumberNegativeOrTooLargeAreRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    TestKit::ReportCapture reports;
    for (const float amount : {nan, infinity, -5.0f, 2.0e9f}) {
        market.Buy(0, kResourceMetal, amount);
        market.Sell(0, kResourceMetal, amount);
        Bucket(0).AdjustAmount(kResourceMetal, amount, true);
    }
    Bucket(0).AdjustAmount(kResourceMetal, -infinity, true);
    Bucket(0).AdjustPricePerc(kResourceMetal, nan);
    // Another resource or no player: nothing, and nothing to report.
    market.Buy(0, kResourceCredits, 5.0f);
    market.Sell(7, kResourceMetal, 5.0f);
    market.Buy(-1, kResourceMetal, 5.0f);
    // Buy, sell and bucket each refuse the four, but for the bucket's
    // withdrawal of 5; then the infinite withdrawal.
    EXPECT_EQ(reports.Messages().size(), 12u) << reports.Text();
    EXPECT_TRUE(reports.Contains("Market: a purchase of nan units is refused; the market takes 0 to 1e+09 units"))
        << reports.Text();
    EXPECT_EQ(Held(0, kResourceCredits), 1000.0f);
    EXPECT_EQ(Held(0, kResourceMetal), 500.0f);
    EXPECT_EQ(Held(7, kResourceMetal), 0.0f);
    EXPECT_EQ(Bucket(0).metal.amount, 0.0f);
    EXPECT_EQ(Bucket(0).metal.pricePerc, 0.5f);
    EXPECT_EQ(market.metal.shift, 0.5f);
    EXPECT_EQ(market.metal.netChange, 0.0f);
}

TEST_F(MarketWorld, ABucketSaleMovesCreditsAndMetalBetweenThePlayersOnly)
{
    const float credits = Total(kResourceCredits);
    const float metal = Total(kResourceMetal);
    // Player 1 offers 100 metal at the market's own buy price (the share 1).
    Bucket(1).AdjustAmount(kResourceMetal, 100.0f, false);
    Bucket(1).AdjustPricePerc(kResourceMetal, 0.75f);
    EXPECT_EQ(Bucket(1).metal.pricePerc, 1.0f);
    EXPECT_EQ(Held(1, kResourceMetal), 400.0f);
    // Player 0 buys 40 at 12: the bucket serves them all.
    market.Buy(0, kResourceMetal, 40.0f);
    EXPECT_FLOAT_EQ(Held(0, kResourceCredits), 1000.0f - 480.0f);
    EXPECT_FLOAT_EQ(Held(0, kResourceMetal), 540.0f);
    EXPECT_FLOAT_EQ(Held(1, kResourceCredits), 1000.0f + 480.0f);
    EXPECT_FLOAT_EQ(Bucket(1).metal.amount, 60.0f);
    EXPECT_FLOAT_EQ(Total(kResourceCredits), credits);
    EXPECT_FLOAT_EQ(Total(kResourceMetal), metal);
    // A purchase served in full leaves the shift; one served in part moves
    // it by the units the buckets lacked (40 of 100), here to its top.
    EXPECT_EQ(market.metal.shift, 0.5f);
    market.Buy(2, kResourceMetal, 80.0f);
    EXPECT_EQ(Bucket(1).metal.amount, 0.0f);
    EXPECT_EQ(market.metal.shift, 1.0f);
    EXPECT_FLOAT_EQ(market.metal.netChange, 120.0f);
}

TEST_F(MarketWorld, BucketsServeTheCheapestFirstAndNeverTheBuyersOwn)
{
    for (int32_t player = 0; player < kPlayerCount; ++player)
        Bucket(player).AdjustAmount(kResourceMetal, 10.0f, false);
    Bucket(0).AdjustPricePerc(kResourceMetal, -0.5f);
    EXPECT_EQ(market.FindCheapestBucketOwner(kResourceMetal), scenario.World().Players().GetPlayer(0));
    EXPECT_EQ(market.FindCheapestBucketOwner(kResourceCrystal), nullptr);
    // Players 1 and 2 ask alike: 1 serves first. Player 0's cheaper bucket
    // is its own.
    market.Buy(0, kResourceMetal, 15.0f);
    EXPECT_EQ(Bucket(0).metal.amount, 10.0f);
    EXPECT_EQ(Bucket(1).metal.amount, 0.0f);
    EXPECT_EQ(Bucket(2).metal.amount, 5.0f);
    // Paid 6 + 6 x 0.5 = 9 a unit at shift 0.5.
    EXPECT_FLOAT_EQ(Held(1, kResourceCredits), 1090.0f);
    EXPECT_FLOAT_EQ(Held(2, kResourceCredits), 1045.0f);
    // Player 1 meets player 0's bucket first: 4 of 5 units at shift 0.5,
    // the share 0 paying the sell price 6.
    market.metal.shift = 0.5f;
    market.Buy(1, kResourceMetal, 4.0f);
    EXPECT_EQ(Bucket(0).metal.amount, 6.0f);
    EXPECT_FLOAT_EQ(Held(0, kResourceCredits), 1000.0f - 15.0f * 12.0f + 24.0f);
    EXPECT_FLOAT_EQ(market.GetTotalBucketAmount(kResourceMetal), 11.0f);
}

TEST_F(MarketWorld, ABucketTakesWhatIsHeldAndGivesItBackOnlyWithARefund)
{
    Bucket(2).AdjustAmount(kResourceCrystal, 1000.0f, false);
    EXPECT_EQ(Bucket(2).crystal.amount, 300.0f);
    EXPECT_EQ(Held(2, kResourceCrystal), 0.0f);
    Bucket(2).AdjustAmount(kResourceCrystal, -100.0f, true);
    EXPECT_EQ(Held(2, kResourceCrystal), 100.0f);
    Bucket(2).AdjustAmount(kResourceCrystal, -150.0f, false);
    EXPECT_EQ(Held(2, kResourceCrystal), 100.0f);
    // Only the 50 left come out.
    Bucket(2).AdjustAmount(kResourceCrystal, -500.0f, true);
    EXPECT_EQ(Held(2, kResourceCrystal), 150.0f);
    EXPECT_EQ(Bucket(2).crystal.amount, 0.0f);
}

TEST_F(MarketWorld, ABoomStartsOnceTheNetChangePassesItsThreshold)
{
    // 3 players hold 1500 metal: the boom threshold is max(3 x 100,
    // 0.25 x 1500) = 375; the crash threshold min(-300, -0.1 x 1500) = -300.
    market.Update();
    EXPECT_EQ(market.metal.totalAvailable, 1500.0f);
    EXPECT_EQ(market.metal.GetBoomThreshold(), 375.0f);
    EXPECT_EQ(market.metal.GetCrashThreshold(), -300.0f);
    // Offered metal counts as available.
    Bucket(0).AdjustAmount(kResourceMetal, 100.0f, false);
    market.Update();
    EXPECT_EQ(market.metal.totalAvailable, 1500.0f);

    market.metal.netChange = 375.0f;
    market.Update();
    EXPECT_EQ(market.metal.marketState, MarketState::Normal);
    market.metal.netChange = 375.5f;
    market.Update();
    EXPECT_EQ(market.metal.marketState, MarketState::Boom);
    EXPECT_EQ(market.metal.netChange, 0.0f);
    // The boom's first leg starts now, aimed between 0.9 and 1, and lasts 2
    // to 4 seconds; the boom 30 to 40.
    EXPECT_EQ(market.metal.timeOfLerpStart, 0.0f);
    EXPECT_GE(market.metal.shiftAtLerpEnd, 0.9f);
    EXPECT_LE(market.metal.shiftAtLerpEnd, 1.0f);
    EXPECT_GE(market.metal.timeOfLerpEnd, 2.0f);
    EXPECT_LE(market.metal.timeOfLerpEnd, 4.0f);
    EXPECT_GE(market.metal.stateEndTime, 30.0f);
    EXPECT_LE(market.metal.stateEndTime, 40.0f);
    market.metal.netChange = -300.5f;
    market.Update();
    EXPECT_EQ(market.metal.marketState, MarketState::Crash);
    EXPECT_EQ(market.crystal.marketState, MarketState::Normal);
}

TEST_F(MarketWorld, AGameStartsAtHalfShiftAndItsFirstUpdateDrawsALeg)
{
    EXPECT_EQ(market.metal.shift, 0.5f);
    EXPECT_EQ(market.metal.timeOfLerpEnd, 0.0f);
    market.Update();
    // A normal leg: 10 to 20 seconds towards 0.4 to 0.6, the shift still
    // at its start.
    EXPECT_GE(market.metal.timeOfLerpEnd, 10.0f);
    EXPECT_LE(market.metal.timeOfLerpEnd, 20.0f);
    EXPECT_GE(market.metal.shiftAtLerpEnd, 0.4f);
    EXPECT_LE(market.metal.shiftAtLerpEnd, 0.6f);
    EXPECT_EQ(market.metal.shiftAtLerpStart, 0.5f);
    EXPECT_FLOAT_EQ(market.metal.shift, 0.5f);
}

// A saved leg two of the smallest floats long, across the game's start: its
// slope is too steep to be a number, and the shift holds the leg's target
// rather than becoming none, which prices, samples and saves would carry.
TEST_F(MarketWorld, ALegTooShortForItsSlopeHoldsItsTarget)
{
    const float tiniest = std::numeric_limits<float>::denorm_min();
    market.metal.timeOfLerpStart = -tiniest;
    market.metal.timeOfLerpEnd = tiniest;
    market.metal.shiftAtLerpStart = 0.0f;
    market.metal.shiftAtLerpEnd = 1.0f;
    market.Update();
    EXPECT_EQ(market.metal.shift, 1.0f);
    EXPECT_EQ(market.metal.GetBuyPrice(0), 16.0f);
}

TEST(MarketStats, TheHistoryKeepsTheLatestFiftySamples)
{
    MarketStats stats;
    for (int32_t sample = 0; sample < 51; ++sample)
        stats.Sample(static_cast<float>(sample) / 100.0f, 1.0f);
    EXPECT_EQ(stats.firstSampleTime, 5.0f);
    EXPECT_FLOAT_EQ(stats.GetSample(0, MarketStats::kMetalColumn), 0.01f);
    EXPECT_FLOAT_EQ(stats.GetSample(49, MarketStats::kMetalColumn), 0.5f);
    EXPECT_EQ(stats.GetSample(49, MarketStats::kCrystalColumn), 1.0f);
    EXPECT_EQ(stats.GetSample(50, MarketStats::kMetalColumn), 0.0f);
    EXPECT_TRUE(MarketStats::IsSampleFrame(500));
    EXPECT_FALSE(MarketStats::IsSampleFrame(250));
}


// --- In the galaxy ------------------------------------------------------------------

// The galaxy's market over 20,000 ticks (200 s) of scripted trading by
// players 0 and 1, the thresholds held at 3 x 100 = 300 and -300 (no share
// of what is available) and booms and crashes lasting 30.255 s. A tick's
// trades come before its market step, which starts a swing the tick its
// net change passes a threshold; the swing ends at the first step after
// its end, 3026 ticks on (0.01 s a tick).
struct MarketSwing {
    int32_t tick;
    MarketState state;
    bool operator==(const MarketSwing&) const = default;
};

void PrintTo(const MarketSwing& swing, std::ostream* out)
{
    *out << "{" << swing.tick << ", " << static_cast<int32_t>(swing.state) << "}";
}

struct MarketTrade {
    int32_t tick;
    int32_t player;
    float units; // bought when positive, else sold
};

constexpr int32_t kMarketTicks = 20000;
// Net change: +150, +160 = 310 (boom, back to 0); -100, -150 = -250;
// -310 (crash, back to 0); +350 (boom).
constexpr MarketTrade kTrades[] = {{1000, 0, 150.0f}, {2000, 1, 160.0f}, {3000, 0, -100.0f},
                                   {4000, 1, -150.0f}, {6000, 0, -60.0f}, {12000, 1, 350.0f}};
// Past the 2 to 4 s of each swing's first leg.
constexpr int32_t kSwingLegOverTicks[] = {2500, 6500, 12500};

class MarketRun {
public:
    explicit MarketRun(GalaxyScenario& scenario)
    {
        MarketDef& market = GetGameplayConstants().marketDef;
        market.netChangeForBoom = market.netChangeForCrash = 0.0f;
        market.minLengthOfCrashOrBoom = market.maxLengthOfCrashOrBoom = 30.255f;
        for (int32_t player = 0; player < 2; ++player)
            scenario.PlayerAt(player).economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromDebug,
                                                          10000.0f);
        scenario.World().Start();
        scenario.actions = [this](GalaxyScenario& run, int32_t tick) { Act(run, tick); };
    }

    std::vector<MarketSwing> swings;
    // The metal buy price right after each swing began or ended.
    std::vector<float> prices;
    // The metal shift at the ticks of kSwingLegOverTicks.
    std::vector<float> swingShifts;
    // Credits paid over the market price worked out before each purchase.
    float overpaid = 0.0f;

private:
    void Act(GalaxyScenario& run, int32_t tick)
    {
        Market& market = run.World().GetMarket();
        // What the previous tick's step left.
        if (market.metal.marketState != state_) {
            state_ = market.metal.marketState;
            swings.push_back({tick - 1, state_});
            prices.push_back(market.metal.GetBuyPrice(0));
        }
        for (const int32_t legOver : kSwingLegOverTicks) {
            if (legOver == tick)
                swingShifts.push_back(market.metal.shift);
        }
        for (const MarketTrade& trade : kTrades) {
            if (trade.tick != tick)
                continue;
            PlayerEconomy& economy = run.PlayerAt(trade.player).economy;
            if (trade.units > 0.0f) {
                const float expected = market.metal.GetBuyPrice(trade.player) * trade.units;
                const float before = economy.GetResource(kResourceCredits, false);
                market.Buy(trade.player, kResourceMetal, trade.units);
                overpaid += before - economy.GetResource(kResourceCredits, false) - expected;
            } else {
                market.Sell(trade.player, kResourceMetal, -trade.units);
            }
        }
    }

    MarketState state_ = MarketState::Normal;
};

constexpr int32_t kMidBoomTick = 2500;

TEST_F(MarketWorld, BoomsAndCrashesComeOnTheTicksTheTradesMakeThemThroughASave)
{
    MarketRun run(scenario);
    scenario.RunTicks(kMarketTicks);
    // Boom at 2000 until 20 + 30.255 = 50.255 s: tick 5026 is the first
    // after it. Crash at 6000 until 90.255 s; boom at 12000 until 150.255 s.
    const std::vector<MarketSwing> expected = {{2000, MarketState::Boom},  {5026, MarketState::Normal},
                                               {6000, MarketState::Crash}, {9026, MarketState::Normal},
                                               {12000, MarketState::Boom}, {15026, MarketState::Normal}};
    EXPECT_EQ(run.swings, expected);
    // A swing's first leg starts at its shift of the moment; each price is
    // 8 + 8 x that shift.
    const float prices[] = {12.0141f, 15.2602f, 12.026f, 8.66342f, 12.097f, 15.5312f};
    ASSERT_EQ(run.prices.size(), std::size(prices));
    for (size_t i = 0; i < std::size(prices); ++i)
        EXPECT_NEAR(run.prices[i], prices[i], 1e-3f) << i;
    // Booms aim between 0.9 and 1, crashes between 0 and 0.1.
    ASSERT_EQ(run.swingShifts.size(), 3u);
    EXPECT_GE(run.swingShifts[0], 0.9f);
    EXPECT_LE(run.swingShifts[1], 0.1f);
    EXPECT_GE(run.swingShifts[2], 0.9f);
    EXPECT_NEAR(run.overpaid, 0.0f, 0.01f);
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), 1628679363);

    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        GalaxyScenario resumed;
        PlaceTraders(resumed);
        MarketRun again(resumed);
        resumed.RunTicks(kMidBoomTick);
        ASSERT_EQ(resumed.World().GetMarket().metal.marketState, MarketState::Boom);
        ASSERT_TRUE(resumed.Reload(binary));
        resumed.RunTicks(kMarketTicks - kMidBoomTick);
        EXPECT_EQ(again.swings, run.swings);
        EXPECT_EQ(resumed.Trace(), scenario.Trace());
    }
}

TEST_F(MarketWorld, PlayersValueResourcesAtTheMarketsPrices)
{
    // At shift 0.5 metal and crystal cost 12 and sell for 6.
    PlayerEconomy& economy = Economy(0);
    EXPECT_FLOAT_EQ(economy.GetResourceValue(Price(10.0f, 2.0f, 3.0f)), 10.0f + 24.0f + 36.0f);
    // Without income: a shortfall the market makes up costs no time, any
    // other never ends. 200 credits short: the 500 metal sell for 3000.
    // 50 metal short: the 1000 credits buy 83. 100 short: they do not.
    constexpr float kNever = std::numeric_limits<float>::max();
    struct Case {
        Price price;
        float seconds;
    };
    const Case cases[] = {{Price(1200.0f, 0.0f, 0.0f), 0.0f},
                          {Price(5000.0f, 500.0f, 300.0f), kNever},
                          {Price(0.0f, 550.0f, 0.0f), 0.0f},
                          {Price(0.0f, 600.0f, 0.0f), kNever}};
    for (const Case& c : cases)
        EXPECT_EQ(economy.GetTimeUntilAffordable(c.price), c.seconds)
            << c.price.credits << " " << c.price.metal << " " << c.price.crystal;

    // Income: player 0 5 credits and 2 metal a second (5 + 2 x 12 = 29),
    // player 1 a crystal (12); they trade with each other.
    PlayerEconomyRates& rates0 = scenario.PlayerAt(0).economyRates;
    rates0.planetTaxIncomeRate = 5.0f;
    rates0.metalExtractionRate = 2.0f;
    scenario.PlayerAt(1).economyRates.crystalExtractionRate = 1.0f;
    EXPECT_FLOAT_EQ(rates0.GetIncomeValue(), 29.0f);
    // 100 credits short at 5 a second: 20 s; 20 metal at 2: 10 s.
    EXPECT_FLOAT_EQ(economy.GetTimeUntilAffordable(Price(1100.0f, 520.0f, 0.0f)), 20.0f);
    PlayerSystem& players = scenario.World().Players();
    EXPECT_FLOAT_EQ(players.GetAlliedIncomeValue(0), 29.0f);
    scenario.Ally(0, 1, AllianceType::Trade);
    EXPECT_FLOAT_EQ(players.GetAlliedIncomeValue(0), 41.0f);
    EXPECT_FLOAT_EQ(players.GetAlliedIncomeValue(2), 0.0f);
    EXPECT_FLOAT_EQ(players.GetHighestAlliedIncomeValue(), 41.0f);
}

} // namespace
} // namespace Tarv
