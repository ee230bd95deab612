// A planet's upgrade paths in a real galaxy: two players and two planets of
// the test data's terran type, whose stages cost and take (credits, metal,
// crystal; seconds):
//   Population       1: 400, 50, 25; 30 s    2: 800, 100, 50; 60 s
//   CivilianModules  1: 300, 100, 0; 45 s    (2 slots, then 4)
//   TacticalModules  1: 300, 100, 0; 45 s
//   Home             1: 1000, 0, 0; 60 s
//   ArtifactLevel    1: 250, 0, 100; 20 s    2: 500, 0, 200; 40 s
//   Infrastructure   1: 200, 200, 0; 40 s
// Salvage is 0, so a stage given up at a fraction f of its work returns
// (1 - f) of its price. Until the planet system runs the planet's step, a
// stand-in builds each owned planet's queue for 0.5 s every 50 ticks.
#include "entity/model/Entity.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/IPlayerOwned.h"
#include "facets/PendingValue.h"
#include "facets/PlayerMiscStat.h"
#include "facets/events/GameEventType.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/state/IPlanet.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ExpectPrice;
using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;
using TestKit::TracePoint;
using enum PlanetUpgradePathType;

const GalaxyPosition kUpgradeStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr float kStartCredits = 10000.0f;
constexpr float kStartMetal = 2000.0f;
constexpr float kStartCrystal = 2000.0f;

class PlanetUpgrades : public testing::Test {
protected:
    PlanetUpgrades()
    {
        constants->economy.defaultSalvageRefundPercent = 0.0f;
        scenario.LoadStrings();
        const Price means(kStartCredits, kStartMetal, kStartCrystal);
        scenario.PlaceRivals(means);
        Entity* star = scenario.PlaceStar(u"StarYellow", kUpgradeStar);
        first = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        second = scenario.PlacePlanet(u"PlanetTerran", *star, {-30000.0f, 0.0f, 0.0f});
        scenario.Flush();
        scenario.World().Start();
    }
    ~PlanetUpgrades() override { GetDebugBuildSwitches().instantBuildTimes = false; }

    static PlanetUpgrade& UpgradeOf(Entity& planet) { return *planet.GetIPlanet()->GetPlanetUpgrade(); }
    static PlanetUpgradePath& PathOf(Entity& planet, PlanetUpgradePathType type)
    {
        return UpgradeOf(planet).GetPath(type);
    }
    static void Own(Entity& planet, int32_t player) { planet.GetIPlayerOwned()->SetPlayerIndex(player, false); }
    // Buys as the queue command does: only with status CanQueue.
    static void Buy(Entity& planet, PlanetUpgradePathType type)
    {
        PlanetUpgradePath& path = PathOf(planet, type);
        ASSERT_EQ(path.GetCanQueueStatus(false, false), PlanetUpgradeCanQueueStatus::CanQueue)
            << static_cast<int32_t>(type);
        path.QueueNextStage();
    }
    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }
    Price Held(int32_t index)
    {
        const PlayerEconomy& economy = Player(index).economy;
        return Price(economy.GetResource(0, false), economy.GetResource(1, false), economy.GetResource(2, false));
    }
    PlayerResearch::FloatTotalHandle ResearchTotal(int32_t player, ResearchFloatModifier modifier)
    {
        return Player(player).research.WritableTotal(modifier);
    }
    // Moves the clock to the next whole second, so purchases get distinct
    // times.
    void NextSecond() { scenario.Clock().seconds = std::floor(scenario.Clock().seconds) + 1.0; }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    Entity* first = nullptr;
    Entity* second = nullptr;
};

// --- Price and time -------------------------------------------------------------------------

TEST_F(PlanetUpgrades, AnUnownedPlanetPaysThePlainPriceAndTime)
{
    ResearchTotal(0, ResearchFloatModifier::PlanetUpgradeCostAdjustment) = 0.5f;
    ResearchTotal(0, ResearchFloatModifier::PlanetUpgradeBuildRateAdjustment) = 1.0f;
    const PlanetUpgradePath& population = PathOf(*first, Population);
    ExpectPrice(population.GetStagePrice(1), Price(400.0f, 50.0f, 25.0f));
    EXPECT_FLOAT_EQ(population.GetStageBuildTime(1), 30.0f);
    EXPECT_EQ(population.GetCanQueueStatus(false, false), PlanetUpgradeCanQueueStatus::NotOwnedByPlayer);
}

TEST_F(PlanetUpgrades, TheOwnersResearchScalesPriceLinearlyAndDividesTime)
{
    Own(*first, 0);
    ResearchTotal(0, ResearchFloatModifier::PlanetUpgradeCostAdjustment) = 0.25f;
    Player(0).research.EditCurrentTotals([](PlayerResearch::ModifierTotals& totals) {
        totals.upgradeCostByUpgradeType[static_cast<int32_t>(Population)] = 0.25f;
    });
    // Population: 1 - (0.25 + 0.25) = 0.5 of the price; Infrastructure has
    // no research of its own: 0.75.
    ExpectPrice(PathOf(*first, Population).GetStagePrice(1), Price(200.0f, 25.0f, 12.5f));
    ExpectPrice(PathOf(*first, Infrastructure).GetStagePrice(1), Price(150.0f, 150.0f, 0.0f));
    // A discount beyond the whole price makes the stage free, never paid out.
    ResearchTotal(0, ResearchFloatModifier::PlanetUpgradeCostAdjustment) = 2.0f;
    ExpectPrice(PathOf(*first, Infrastructure).GetStagePrice(1), Price());

    // Build rate 0.5 in general: 30 / 1.5 = 20 s; with -1 for Population
    // the sum is -0.5: 30 * 1.5 = 45 s.
    ResearchTotal(0, ResearchFloatModifier::PlanetUpgradeBuildRateAdjustment) = 0.5f;
    EXPECT_FLOAT_EQ(PathOf(*first, Infrastructure).GetStageBuildTime(1), 40.0f / 1.5f);
    Player(0).research.EditCurrentTotals([](PlayerResearch::ModifierTotals& totals) {
        totals.upgradeBuildRateByUpgradeType[static_cast<int32_t>(Population)] = -1.0f;
    });
    EXPECT_FLOAT_EQ(PathOf(*first, Population).GetStageBuildTime(1), 45.0f);
}

// --- Can-queue status ------------------------------------------------------------------------

TEST_F(PlanetUpgrades, TheCanQueueStatusNamesTheFirstObstacle)
{
    using enum PlanetUpgradeCanQueueStatus;
    Own(*first, 0);
    PlayerEconomy& economy = Player(0).economy;
    PlanetUpgradePath& population = PathOf(*first, Population);
    struct Case {
        Price held;
        PlanetUpgradeCanQueueStatus status;
    };
    // The first stage costs 400, 50, 25.
    const Case cases[] = {
        {{399.0f, 50.0f, 25.0f}, NotEnoughCredits}, {{0.0f, 0.0f, 0.0f}, NotEnoughCredits},
        {{400.0f, 49.0f, 0.0f}, NotEnoughMetal},    {{400.0f, 50.0f, 24.0f}, NotEnoughCrystal},
        {{400.0f, 50.0f, 25.0f}, CanQueue},
    };
    for (const Case& c : cases) {
        economy.credits.value = c.held.credits;
        economy.metal.value = c.held.metal;
        economy.crystal.value = c.held.crystal;
        EXPECT_EQ(population.GetCanQueueStatus(false, false), c.status) << c.held.credits << ' ' << c.held.metal;
    }
}

TEST_F(PlanetUpgrades, TheLastStageReachedOrBoughtStopsFurtherPurchasesWithTheirMessages)
{
    using enum PlanetUpgradeCanQueueStatus;
    Own(*first, 0);
    PathOf(*first, Home).AdvanceStages(1);
    Buy(*first, Infrastructure);
    TestKit::RecordedGameEvents posted;
    EXPECT_EQ(PathOf(*first, Home).GetCanQueueStatus(false, false), LastStageUpgraded);
    EXPECT_EQ(PathOf(*first, Infrastructure).GetCanQueueStatus(false, false), LastStageQueued);
    EXPECT_TRUE(posted.events.empty()) << "messages only when asked";
    EXPECT_EQ(PathOf(*first, Home).GetCanQueueStatus(false, true), LastStageUpgraded);
    EXPECT_EQ(PathOf(*first, Infrastructure).GetCanQueueStatus(false, true), LastStageQueued);
    ASSERT_EQ(posted.events.size(), 2u);
    // The planet's name is not part of the planet yet.
    EXPECT_EQ(posted.events[0].type, GameEventType::PlanetUpgradeAlreadyMaxLevel);
    EXPECT_EQ(posted.events[0].contextString.View(), u" has no further stage on this path.");
    EXPECT_EQ(posted.events[1].type, GameEventType::PlanetUpgradeMaxLevelQueued);
    EXPECT_EQ(posted.events[1].contextString.View(), u"Every stage of this path of  is bought.");
}

TEST_F(PlanetUpgrades, PendingQueueChangesCountOnlyWhileReservationsShow)
{
    Own(*first, 0);
    PlanetUpgradePath& population = PathOf(*first, Population);
    population.pendingQueueChanges.PushBack(1);
    population.pendingQueueChanges.PushBack(1);
    EXPECT_EQ(population.GetQueuedStageCount(true), 2);
    EXPECT_EQ(population.GetCanQueueStatus(true, false), PlanetUpgradeCanQueueStatus::LastStageQueued);
    EXPECT_EQ(population.GetCanQueueStatus(false, false), PlanetUpgradeCanQueueStatus::CanQueue);
    // The next stage with the pending ones is the last: 800, 100, 50.
    ExpectPrice(population.GetNextStagePrice(true), Price(800.0f, 100.0f, 50.0f));
    LocalReservationSwitches& switches = GetLocalReservationSwitches();
    switches.forceShowSimulationValues = true;
    EXPECT_EQ(population.GetQueuedStageCount(true), 0);
    switches.forceShowSimulationValues = false;
}

// --- Buying, building and the queue order -------------------------------------------------------

TEST_F(PlanetUpgrades, BuyingPaysAtOnceAndStampsThePurchase)
{
    Own(*first, 0);
    PlanetUpgradePath& population = PathOf(*first, Population);
    scenario.Clock().seconds = 3.0;
    EXPECT_EQ(population.QueueNextStage(), 1);
    scenario.Clock().seconds = 4.0;
    EXPECT_EQ(population.QueueNextStage(), 2);
    ExpectPrice(Held(0), Price(kStartCredits - 1200.0f, kStartMetal - 150.0f, kStartCrystal - 75.0f));
    EXPECT_EQ(population.queuedStageCount, 2);
    EXPECT_FLOAT_EQ(population.queuedTimes[0], 3.0f);
    EXPECT_FLOAT_EQ(population.queuedTimes[1], 4.0f);
}

TEST_F(PlanetUpgrades, StagesBoughtTogetherBuildTheLowerPathFirst)
{
    Own(*first, 0);
    Buy(*first, TacticalModules);
    Buy(*first, CivilianModules);
    PlanetUpgrade& upgrade = UpgradeOf(*first);
    upgrade.Update(0.5f);
    EXPECT_FLOAT_EQ(PathOf(*first, CivilianModules).nextQueuedPerc, 0.5f / 45.0f);
    EXPECT_EQ(PathOf(*first, TacticalModules).nextQueuedPerc, 0.0f);
}

TEST_F(PlanetUpgrades, ACompletedStagesPathGoesOnBeforeOlderPurchasesElsewhere)
{
    Own(*first, 0);
    Buy(*first, Population);
    NextSecond();
    Buy(*first, Infrastructure);
    NextSecond();
    Buy(*first, Population);
    GetDebugBuildSwitches().instantBuildTimes = true;
    TestKit::RecordedGameEvents posted;
    PlanetUpgrade& upgrade = UpgradeOf(*first);
    const auto levels = [&] {
        return std::vector<int32_t>{PathOf(*first, Population).currentStage,
                                    PathOf(*first, Infrastructure).currentStage};
    };
    // Each step completes one stage at once: the first Population stage,
    // then, its purchase times cleared, the second before the
    // Infrastructure stage bought earlier.
    upgrade.Update(0.5f);
    EXPECT_EQ(levels(), (std::vector<int32_t>{1, 0}));
    upgrade.Update(0.5f);
    EXPECT_EQ(levels(), (std::vector<int32_t>{2, 0}));
    upgrade.Update(0.5f);
    EXPECT_EQ(levels(), (std::vector<int32_t>{2, 1}));
    const PlayerStats& stats = Player(0).stats;
    EXPECT_EQ(stats.playerMiscStats[PlayerMiscStat::PopulationPlanetUpgradesDone], 2.0f);
    EXPECT_EQ(stats.playerMiscStats[PlayerMiscStat::InfrastructurePlanetUpgradesDone], 1.0f);
    ASSERT_EQ(posted.events.size(), 3u);
    for (const GameEvent& event : posted.events) {
        EXPECT_EQ(event.type, GameEventType::PlanetUpgradeComplete);
        EXPECT_EQ(event.contextString.View(), u"An upgrade of  is complete.");
    }
}

TEST_F(PlanetUpgrades, AStepPastTheEndCompletesOneStageAndStartsTheNextAfresh)
{
    Own(*first, 0);
    Buy(*first, Population);
    Buy(*first, Population);
    PlanetUpgradePath& population = PathOf(*first, Population);
    // 39 s of a 30 s stage: 1.3, the excess dropped.
    UpgradeOf(*first).Update(39.0f);
    EXPECT_EQ(population.currentStage, 1);
    EXPECT_EQ(population.queuedStageCount, 1);
    EXPECT_EQ(population.nextQueuedPerc, 0.0f);
    EXPECT_EQ(population.queuedTimes[1], 0.0f);
}

TEST_F(PlanetUpgrades, AnotherPlayersPlanetPostsNoCompletion)
{
    Own(*first, 1);
    Buy(*first, Infrastructure);
    TestKit::RecordedGameEvents posted;
    UpgradeOf(*first).Update(40.0f);
    EXPECT_EQ(PathOf(*first, Infrastructure).currentStage, 1);
    EXPECT_TRUE(posted.events.empty());
    EXPECT_EQ(Player(1).stats.playerMiscStats[PlayerMiscStat::InfrastructurePlanetUpgradesDone], 1.0f);
}

TEST_F(PlanetUpgrades, AnArtifactLevelWithNothingFoundTellsTheLocalOwner)
{
    Own(*first, 0);
    Buy(*first, ArtifactLevel);
    TestKit::RecordedGameEvents posted;
    UpgradeOf(*first).Update(20.0f);
    ASSERT_EQ(posted.events.size(), 1u);
    EXPECT_EQ(posted.events[0].type, GameEventType::NothingDiscovered);
    EXPECT_EQ(posted.events[0].contextString.View(), u"Nothing was found on .");
}

// --- Refunds and owners -------------------------------------------------------------------------

TEST_F(PlanetUpgrades, RemovingAStageRefundsTheWaitingOneInFullAndTheBuildingOneByItsProgress)
{
    Own(*first, 0);
    Buy(*first, ArtifactLevel);
    Buy(*first, ArtifactLevel);
    // Steps at ticks 0, 50, ..., 750: 16 of 0.5 s of a 20 s stage, 0.4.
    scenario.RunTicks(751);
    PlanetUpgradePath& artifact = PathOf(*first, ArtifactLevel);
    EXPECT_NEAR(artifact.GetDisplayProgress(false), 0.4f, 1e-5f);
    artifact.UnqueueLastStage(0);
    // The second stage (500, 0, 200) comes back whole.
    ExpectPrice(Held(0), Price(kStartCredits - 250.0f, kStartMetal, kStartCrystal - 100.0f));
    artifact.UnqueueLastStage(0);
    // 0.6 of the first (250, 0, 100).
    const Price held = Held(0);
    EXPECT_NEAR(held.credits, kStartCredits - 100.0f, 0.01f);
    EXPECT_NEAR(held.crystal, kStartCrystal - 40.0f, 0.01f);
    EXPECT_EQ(artifact.queuedStageCount, 0);
    EXPECT_EQ(artifact.GetDisplayProgress(false), 0.0f);
    // Nothing left to remove: nothing happens.
    artifact.UnqueueLastStage(0);
    EXPECT_EQ(Held(0).credits, held.credits);
}

TEST_F(PlanetUpgrades, ACapturedPlanetRefundsItsOldOwnerAndKeepsOnlyTheArtifactLevelReached)
{
    Own(*first, 1);
    PathOf(*first, ArtifactLevel).AdvanceStages(1);
    Own(*first, 0);
    EXPECT_EQ(PathOf(*first, ArtifactLevel).currentStage, 0) << "player 0 never reached a level here";
    Buy(*first, Population);
    Buy(*first, Population);
    Buy(*first, Infrastructure);
    PathOf(*first, CivilianModules).AdvanceStages(1);
    // Three steps of 0.5 s of the 30 s stage: 0.05 of it done.
    scenario.RunTicks(101);
    const Price before = Held(1);
    Own(*first, 1);
    // Spent 1400, 350, 50; back 800, 100, 50 and 200, 200, 0 whole, and
    // 0.95 of 400, 50, 25.
    const Price held = Held(0);
    EXPECT_NEAR(held.credits, kStartCredits - 20.0f, 0.01f);
    EXPECT_NEAR(held.metal, kStartMetal - 2.5f, 0.01f);
    EXPECT_NEAR(held.crystal, kStartCrystal - 1.25f, 0.01f);
    ExpectPrice(Held(1), before);
    for (const PlanetUpgradePath& path : UpgradeOf(*first).paths) {
        EXPECT_EQ(path.queuedStageCount, 0) << static_cast<int32_t>(path.GetType());
        EXPECT_EQ(path.currentStage, path.GetType() == ArtifactLevel ? 1 : 0) << static_cast<int32_t>(path.GetType());
    }
    EXPECT_EQ(PathOf(*first, CivilianModules).GetHighestLevelReached(0), 1);
    EXPECT_FLOAT_EQ(PathOf(*first, CivilianModules).GetLevelFraction(0), 1.0f);
    EXPECT_FLOAT_EQ(PathOf(*first, Population).GetLevelFraction(0), 0.0f);
}

TEST_F(PlanetUpgrades, TheHomePathMakesTheHomePlanetAndLosingItLeavesNone)
{
    Own(*first, 0);
    Own(*second, 0);
    PathOf(*first, Home).AdvanceStages(1);
    EXPECT_EQ(Player(0).entities.homePlanet, first);
    // The second planet's Home stage takes the home from the first, whose
    // Home level drops to 0.
    Buy(*second, Home);
    UpgradeOf(*second).Update(60.0f);
    EXPECT_EQ(Player(0).entities.homePlanet, second);
    EXPECT_EQ(PathOf(*first, Home).currentStage, 0);
    EXPECT_EQ(PathOf(*second, Home).currentStage, 1);
    Own(*second, 1);
    EXPECT_EQ(Player(0).entities.homePlanet, nullptr);
    EXPECT_EQ(Player(1).entities.homePlanet, nullptr) << "the new owner starts at Home level 0";
}

// --- Values read by the rest of the planet --------------------------------------------------------

TEST_F(PlanetUpgrades, LevelFractionsForTheOwnerAndOthers)
{
    Own(*first, 1);
    PathOf(*first, Population).AdvanceStages(1);
    Own(*first, 0);
    Buy(*first, Population);
    const PlanetUpgradePath& population = PathOf(*first, Population);
    // The owner counts its bought stage; player 1 has reached 1 of 2;
    // player 2 never owned the planet; 12 is no normal player.
    EXPECT_FLOAT_EQ(population.GetLevelFraction(0), 0.5f);
    EXPECT_FLOAT_EQ(population.GetNextLevelFraction(0), 1.0f);
    EXPECT_FLOAT_EQ(population.GetLevelFraction(1), 0.5f);
    EXPECT_FLOAT_EQ(population.GetNextLevelFraction(1), 0.5f);
    EXPECT_FLOAT_EQ(population.GetLevelFraction(2), 0.0f);
    EXPECT_FLOAT_EQ(population.GetLevelFraction(12), 0.0f);
}

TEST_F(PlanetUpgrades, APathOfOneStageIsWholeForThoseWhoHeldThePlanetAndNeverQueues)
{
    PlanetUpgradeDef& definition = static_cast<PlanetDef&>(*first->definition).planetDefinition.planetUpgradeDef;
    FixedVector<PlanetUpgradePathStageDef, PlanetUpgradePathDef::kMaxStages>& stages =
        definition.paths[static_cast<int32_t>(Home)].stages;
    stages.SetCount(1);
    Own(*first, 1);
    Own(*first, 0);
    const PlanetUpgradePath& home = PathOf(*first, Home);
    EXPECT_FLOAT_EQ(home.GetLevelFraction(0), 1.0f);
    EXPECT_FLOAT_EQ(home.GetLevelFraction(1), 1.0f);
    EXPECT_FLOAT_EQ(home.GetLevelFraction(2), 0.0f);
    EXPECT_EQ(home.GetCanQueueStatus(false, false), PlanetUpgradeCanQueueStatus::LastStageUpgraded);
    // A path without stages stands at its last, free and never whole.
    stages.SetCount(0);
    EXPECT_EQ(home.GetCanQueueStatus(false, false), PlanetUpgradeCanQueueStatus::LastStageUpgraded);
    ExpectPrice(home.GetNextStagePrice(false), Price());
    EXPECT_FLOAT_EQ(home.GetLevelFraction(0), 0.0f);
    PathOf(*first, Home).AdvanceStages(3);
    EXPECT_EQ(home.currentStage, 0);
    stages.SetCount(2);
}

TEST_F(PlanetUpgrades, SlotsConstructorsIncomeBonusesAndPopulationFollowTheStages)
{
    const PlanetUpgrade& upgrade = UpgradeOf(*first);
    EXPECT_FLOAT_EQ(upgrade.GetMaxModuleSlotCount(0, false), 2.0f);
    // A change of owner recomputes the players' research, so the totals
    // are set after it.
    Own(*first, 0);
    ResearchTotal(0, ResearchFloatModifier::PlanetSlotsCivilianIncrease) = 1.0f;
    ResearchTotal(0, ResearchFloatModifier::PlanetSlotsTacticalIncrease) = 2.0f;
    Buy(*first, CivilianModules);
    // Stage 0 (2 slots) or the bought stage 1 (4), plus the owner's research.
    EXPECT_FLOAT_EQ(upgrade.GetMaxModuleSlotCount(0, false), 3.0f);
    EXPECT_FLOAT_EQ(upgrade.GetMaxModuleSlotCount(0, true), 5.0f);
    EXPECT_FLOAT_EQ(upgrade.GetMaxModuleSlotCount(1, true), 4.0f);
    EXPECT_FLOAT_EQ(upgrade.GetMaxModuleSlotCount(2, true), 0.0f);
    EXPECT_EQ(upgrade.GetMaxModuleConstructorCount(), 2);
    PathOf(*first, TacticalModules).AdvanceStages(1);
    EXPECT_EQ(upgrade.GetMaxModuleConstructorCount(), 3);

    // Population stage 2 (-0.1) and Home stage 1 (0.25, 0.1, 0.05).
    PathOf(*first, Population).AdvanceStages(2);
    PathOf(*first, Home).AdvanceStages(1);
    EXPECT_FLOAT_EQ(upgrade.GetResourceBonus(0), 0.15f);
    EXPECT_FLOAT_EQ(upgrade.GetResourceBonus(1), 0.1f);
    EXPECT_FLOAT_EQ(upgrade.GetResourceBonus(2), 0.05f);
    EXPECT_EQ(upgrade.GetResourceBonus(3), 0.0f);

    // Stage 2: 120 people growing 0.03 a second; a cap research of 0.5
    // gives 180, a growth research of 1 doubles the rate.
    ResearchTotal(0, ResearchFloatModifier::PlanetPopulationCapAdjustment) = 0.5f;
    ResearchTotal(0, ResearchFloatModifier::PopulationGrowthRateAdjustment) = 1.0f;
    const PlanetPopulationInfo info = PathOf(*first, Population).GetPopulationInfo();
    EXPECT_FLOAT_EQ(info.maxPopulation, 120.0f);
    EXPECT_FLOAT_EQ(info.modifiedMaxPopulation, 180.0f);
    EXPECT_FLOAT_EQ(info.growthRate, 0.03f);
    EXPECT_FLOAT_EQ(info.modifiedGrowthRate, 0.06f);
}

// --- The scenario, its trace, and saved state -------------------------------------------------------

constexpr int32_t kUpgradeTicks = 6200;
constexpr int32_t kUpgradeSaveTick = 1000;

// Player 0 owns the first planet. At tick 10 it buys the first artifact
// level (20 s) and the Infrastructure stage (40 s), at tick 20 a civilian
// modules stage, which waits and is given back at tick 500. The artifact
// level builds from tick 50 to tick 2000, the Infrastructure stage from
// tick 2050 to tick 6000.
void UpgradeScenarioActions(GalaxyScenario& scenario, int32_t tick)
{
    Entity* planet = scenario.World().EntitiesOfType(EntityType::Planet).Front();
    PlanetUpgrade& upgrade = *planet->GetIPlanet()->GetPlanetUpgrade();
    if (tick == 10) {
        upgrade.GetPath(ArtifactLevel).QueueNextStage();
        upgrade.GetPath(Infrastructure).QueueNextStage();
    } else if (tick == 20) {
        upgrade.GetPath(CivilianModules).QueueNextStage();
    } else if (tick == 500) {
        upgrade.GetPath(CivilianModules).UnqueueLastStage(0);
    }
}

class PlanetUpgradeScenario : public PlanetUpgrades {
protected:
    PlanetUpgradeScenario()
    {
        Own(*first, 0);
        scenario.actions = UpgradeScenarioActions;
    }

    std::vector<TracePoint> EveryThousand() const { return TestKit::SampleTrace(scenario.Trace(), 1000); }

    void ExpectOutcome()
    {
        EXPECT_EQ(PathOf(*first, ArtifactLevel).currentStage, 1);
        EXPECT_EQ(PathOf(*first, Infrastructure).currentStage, 1);
        EXPECT_EQ(PathOf(*first, CivilianModules).currentStage, 0);
        for (const PlanetUpgradePath& path : UpgradeOf(*first).paths)
            EXPECT_EQ(path.queuedStageCount, 0) << static_cast<int32_t>(path.GetType());
        // 250, 0, 100 and 200, 200, 0 spent; the civilian stage came back.
        ExpectPrice(Held(0), Price(kStartCredits - 450.0f, kStartMetal - 200.0f, kStartCrystal - 100.0f));
    }
};

// The checksum at every thousandth tick, and all of them folded.
const std::vector<TracePoint> kPinnedUpgradeTrace = {
    {0, 1439267453}, {1000, 1856040982}, {2000, -820018954}, {3000, 706171316},
    {4000, -1124182819}, {5000, -1637041568}, {6000, 621837}};
constexpr int32_t kPinnedUpgradeFold = 939835635;

TEST_F(PlanetUpgradeScenario, QueuesRefundsAndCompletesWithAPinnedTrace)
{
    TestKit::RecordedGameEvents posted;
    scenario.RunTicks(kUpgradeTicks);
    ExpectOutcome();
    std::vector<GameEventType> types;
    for (const GameEvent& event : posted.events)
        types.push_back(event.type);
    const std::vector<GameEventType> expected = {GameEventType::NothingDiscovered,
                                                 GameEventType::PlanetUpgradeComplete};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(EveryThousand(), kPinnedUpgradeTrace) << testing::PrintToString(EveryThousand());
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kPinnedUpgradeFold);
}

TEST_F(PlanetUpgradeScenario, ASaveMidBuildGoesOnAlikeInBothEncodings)
{
    const int32_t firstId = first->id;
    scenario.afterLoad = [this, firstId] { first = scenario.World().FindEntityByID(firstId); };
    const auto queued = [this](const TestKit::SavePoint&) {
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(PathOf(*first, ArtifactLevel).queuedStageCount, 1);
        EXPECT_EQ(PathOf(*first, Infrastructure).queuedStageCount, 1);
    };
    scenario.RunThroughSaves(kUpgradeTicks, TestKit::SavePointsAt({kUpgradeSaveTick}), {.afterLoad = queued});
    ExpectOutcome();
    EXPECT_EQ(EveryThousand(), kPinnedUpgradeTrace);
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kPinnedUpgradeFold);
}

TEST_F(PlanetUpgradeScenario, SavedLevelsOutsideThePathsAreHeldToThem)
{
    const int32_t firstId = first->id;
    scenario.RunTicks(kUpgradeSaveTick);
    std::string saved = scenario.Save(false);
    // In the first planet's Population path: a stage beyond the three, a
    // negative queue, a level per player beyond the path, progress that is
    // no number and a queued-time count beyond the data.
    const size_t path = saved.find("path:Population", saved.find("planetUpgrade"));
    ASSERT_NE(path, std::string::npos);
    const auto replace = [&saved, path](const std::string& from, const std::string& to) {
        const size_t at = saved.find(from, path);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    };
    replace("currentStage 0", "currentStage 99");
    replace("queuedStageCount 0", "queuedStageCount -7");
    replace("nextQueuedPerc 0.00 Bits=0", "nextQueuedPerc nan Bits=2143289344");
    replace("queuedTimesCount 10", "queuedTimesCount 4000");
    replace("value 0", "value 1000000");
    EXPECT_FALSE(scenario.Load(saved)) << "its checksum no longer matches";
    first = scenario.World().FindEntityByID(firstId);
    ASSERT_NE(first, nullptr);
    const PlanetUpgradePath& population = PathOf(*first, Population);
    EXPECT_EQ(population.currentStage, 2);
    EXPECT_EQ(population.queuedStageCount, 0);
    EXPECT_EQ(population.nextQueuedPerc, 0.0f);
    EXPECT_EQ(population.GetHighestLevelReached(0), 2);
    EXPECT_FLOAT_EQ(population.GetLevelFraction(0), 1.0f);
    // The paths after it read as saved.
    EXPECT_EQ(PathOf(*first, ArtifactLevel).queuedStageCount, 1);
    EXPECT_EQ(PathOf(*first, Infrastructure).queuedStageCount, 1);
    scenario.RunTicks(kUpgradeTicks - kUpgradeSaveTick);
    EXPECT_EQ(PathOf(*first, Infrastructure).currentStage, 1);
}

} // namespace
} // namespace Tarv
