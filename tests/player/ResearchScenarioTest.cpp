// Three players of one race research in two fields for 2,000 ticks in a
// real galaxy. The research update runs every 100 ticks with 1 s, after the
// tick's own actions, so a level of T seconds queued at tick q completes
// at tick q + 100 (T - 1). Hand-worked from the race's subjects:
// - Armor Plating (Combat): level n takes 4 + 4n s, costs 100 + 50n
//   credits and 10n metal; HullPointsMaxAdjustment 0.05 + 0.1 a level;
// - Efficient Labs (NonCombat): 4 s a level, 200 + 100n credits;
//   ResearchBuildRateAdjustment +1 and ResearchCostAdjustment -0.25 a
//   level (times divide by 1 + r, prices multiply by 1 + c);
// - Trade Routes (NonCombat, needs Efficient Labs 1): 2 + 2n s, 150 + 50n
//   credits and 20n crystal; TradeGoodsValueAdjustment 0.5 a level, Ice
//   colonizable and galaxy travel once researched.
// Player 0 (human, the local player): tick 0 queues Armor twice and Labs:
// Armor 1 and Labs 1 at 300, then Armor's second level at the doubled rate
// (8 s / 2) at 700; 1000 - 100 - 150 - 200 = 550 credits, 190 metal.
// Player 1 (computer): Labs twice at tick 0 (300, then 4 s / 2 at 500);
// at tick 1000 three Armor levels at rate 3 and prices halved (50, 75 and
// 5 metal, 100 and 10 metal): 4/3 s at 1100, 8/3 s at 1400, 4 s at 1800.
// Player 2 (computer, Unfair): Trade is refused at tick 0 (no Labs yet);
// Armor at 300; at tick 500 Labs (800), then Trade, which the queued Labs
// level allows, researched once Labs is done (2 s / 2 at 900); at 1150
// Armor's second level for 112.5 credits and 7.5 metal, cancelled at 1300
// a quarter done: 84.375 credits and 5.625 metal come back.
#include "entity/model/Entity.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IResearchSubjectDefinition.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/ScopedSwitch.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

constexpr int32_t kTicks = 2000;
constexpr std::u16string_view kArmor = u"ResearchArmorPlating";
constexpr std::u16string_view kLabs = u"ResearchEfficientLabs";
constexpr std::u16string_view kTrade = u"ResearchTradeRoutes";

IResearchSubject& Subject(GalaxyScenario& scenario, int32_t player, std::u16string_view name)
{
    EntityDefName definition(name);
    Entity* subject = scenario.PlayerAt(player).research.FindResearchSubject(definition);
    if (!subject)
        throw std::runtime_error("no subject");
    return *subject->GetIResearchSubject();
}

// Queues as a computer player does: only levels the test allows.
void Queue(GalaxyScenario& scenario, int32_t player, std::u16string_view name, int32_t levels)
{
    IResearchSubject& subject = Subject(scenario, player, name);
    for (int32_t i = 0; i < levels; ++i) {
        if (subject.GetCanQueueUpgradeStatus(false, false, false) == CanQueueResearchStatus::Ok)
            subject.QueueUpgrade();
    }
}

struct Completion {
    int32_t tick;
    int32_t player;
    std::string subject;
    int32_t level;
    bool operator==(const Completion&) const = default;
};

void PrintTo(const Completion& c, std::ostream* out)
{
    *out << "{" << c.tick << ", " << c.player << ", " << c.subject << ", " << c.level << "}";
}

// The levels each player holds, and the ticks they were reached at (the
// pass of the tick before the one that first sees them).
struct LevelWatch {
    std::map<std::pair<int32_t, std::u16string_view>, int32_t> levels;
    std::vector<Completion> completions;

    void Look(GalaxyScenario& scenario, int32_t tick)
    {
        for (int32_t player = 0; player < 3; ++player) {
            for (const std::u16string_view name : {kArmor, kLabs, kTrade}) {
                const int32_t level = Subject(scenario, player, name).GetCurrentLevel();
                int32_t& seen = levels[{player, name}];
                if (level != seen)
                    completions.push_back({tick - 1, player, TestKit::Narrow(name), level});
                seen = level;
            }
        }
    }
};

void BuildScenario(GalaxyScenario& scenario, LevelWatch& watch)
{
    using TestKit::ScenarioPlayer;
    scenario.LoadStrings();
    scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {20000.0f, 5000.0f, 30000.0f}));
    const Price start(1000.0f, 200.0f, 0.0f);
    scenario.PlacePlayers({{0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, -1, start},
                           {1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, -1, start},
                           {2, u"PlayerSurveyor", PlayerSlotStatus::AI, 3, -1, start}});
    scenario.Flush();
    scenario.World().ComputeCenterAndSpatialRadius();
    scenario.World().Start();
    scenario.actions = [&watch](GalaxyScenario& s, int32_t tick) {
        watch.Look(s, tick);
        switch (tick) {
        case 0:
            Queue(s, 0, kArmor, 2);
            Queue(s, 0, kLabs, 1);
            Queue(s, 1, kLabs, 2);
            Queue(s, 2, kTrade, 1);
            Queue(s, 2, kArmor, 1);
            break;
        case 500:
            Queue(s, 2, kLabs, 1);
            Queue(s, 2, kTrade, 1);
            break;
        case 1000: Queue(s, 1, kArmor, 3); break;
        case 1150: Queue(s, 2, kArmor, 1); break;
        case 1300: Subject(s, 2, kArmor).CancelQueuedUpgrade(); break;
        default: break;
        }
    };
}

TEST(ResearchScenario, LevelsCompleteAtTheHandWorkedTicks)
{
    TestKit::RecordingGameEvents events;
    GalaxyScenario scenario;
    LevelWatch watch;
    BuildScenario(scenario, watch);
    scenario.RunTicks(kTicks + 1);
    const std::vector<Completion> expected = {
        {300, 0, "ResearchArmorPlating", 1}, {300, 0, "ResearchEfficientLabs", 1},
        {300, 1, "ResearchEfficientLabs", 1}, {300, 2, "ResearchArmorPlating", 1},
        {500, 1, "ResearchEfficientLabs", 2}, {700, 0, "ResearchArmorPlating", 2},
        {800, 2, "ResearchEfficientLabs", 1}, {900, 2, "ResearchTradeRoutes", 1},
        {1100, 1, "ResearchArmorPlating", 1}, {1400, 1, "ResearchArmorPlating", 2},
        {1800, 1, "ResearchArmorPlating", 3}};
    EXPECT_EQ(watch.completions, expected);
    // Only the local player hears of its research.
    EXPECT_EQ(events.Lines(), (std::vector<std::string>{
                                  "ResearchComplete: Research of Armor Plating is complete: Armor Plating is ours.",
                                  "ResearchComplete: Research of Efficient Labs is complete: Efficient Labs is ours.",
                                  "ResearchComplete: Research of Armor Plating is complete: Armor Plating is ours."}));
    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].focusAction.action, GameEventFocusActionType::OpenResearchWindow);
    EXPECT_EQ(events.events[0].focusAction.researchField, ResearchField::Combat);
}

// With "Instant Build Times" on, each research update completes the level
// at the head of each field's queue, whatever it takes: the levels queued
// at tick 0 are done by the passes of ticks 0 and 100.
TEST(ResearchScenario, WithInstantBuildTimesEachUpdateCompletesALevelAField)
{
    TestKit::ScopedSwitch instant(GetDebugBuildSwitches().instantBuildTimes);
    GalaxyScenario scenario;
    LevelWatch watch;
    BuildScenario(scenario, watch);
    scenario.RunTicks(201);
    const std::vector<Completion> expected = {
        {0, 0, "ResearchArmorPlating", 1}, {0, 0, "ResearchEfficientLabs", 1}, {0, 1, "ResearchEfficientLabs", 1},
        {0, 2, "ResearchArmorPlating", 1}, {100, 0, "ResearchArmorPlating", 2}, {100, 1, "ResearchEfficientLabs", 2}};
    EXPECT_EQ(watch.completions, expected);
}

// A subject whose time comes out at 0 or below (a definition without
// "BaseUpgradeTime" reads -1) completes its level at the next update
// instead of stepping back from it for ever: the definitions are this
// scenario's own.
TEST(ResearchScenario, ALevelOfNoTimeCompletesAtTheNextUpdate)
{
    GalaxyScenario scenario;
    LevelWatch watch;
    BuildScenario(scenario, watch);
    for (const std::u16string_view name : {kArmor, kLabs}) {
        auto& definition = const_cast<IResearchSubjectDefinition&>(Subject(scenario, 0, name).GetDefinition());
        definition.baseUpgradeTime = name == kArmor ? -1.0f : 0.0f;
        definition.perLevelUpgradeTime = 0.0f;
    }
    scenario.RunTicks(101);
    EXPECT_EQ(Subject(scenario, 0, kArmor).GetCurrentLevel(), 2);
    EXPECT_EQ(Subject(scenario, 0, kLabs).GetCurrentLevel(), 1);
}

TEST(ResearchScenario, PricesAndRefundsLeaveTheHandWorkedResources)
{
    GalaxyScenario scenario;
    LevelWatch watch;
    BuildScenario(scenario, watch);
    scenario.RunTicks(kTicks);
    const struct {
        float credits, metal;
    } expected[] = {{550.0f, 190.0f}, {275.0f, 185.0f}, {521.875f, 198.125f}};
    for (int32_t player = 0; player < 3; ++player) {
        SCOPED_TRACE(player);
        const PlayerEconomy& economy = scenario.PlayerAt(player).economy;
        EXPECT_EQ(economy.credits.value, expected[player].credits);
        EXPECT_EQ(economy.metal.value, expected[player].metal);
        EXPECT_EQ(economy.crystal.value, 0.0f);
    }
    // Player 2's purchases and its refund, by cause.
    const ResourceChangeTotals& totals = scenario.PlayerAt(2).stats.resourceChangeTotals;
    EXPECT_EQ(totals.GetContextAmount(kResourceCredits, ResourceChangeContext::LostToResearchSubjectPurchase),
              100.0f + 200.0f + 150.0f + 112.5f);
    EXPECT_EQ(totals.GetContextAmount(kResourceCredits, ResourceChangeContext::GainedFromRefund), 84.375f);
    EXPECT_EQ(totals.GetContextAmount(kResourceCredits, ResourceChangeContext::GainedFromGameSetup), 1000.0f);
}

TEST(ResearchScenario, ModifierTotalsFollowTheLevels)
{
    GalaxyScenario scenario;
    LevelWatch watch;
    BuildScenario(scenario, watch);
    scenario.RunTicks(kTicks);
    using enum ResearchFloatModifier;
    const struct {
        float hull, buildRate, cost, trade;
        bool galaxyTravel, ice;
    } expected[] = {{0.25f, 1.0f, -0.25f, 0.0f, false, false},
                    {0.35f, 2.0f, -0.5f, 0.0f, false, false},
                    {0.15f, 1.0f, -0.25f, 0.5f, true, true}};
    for (int32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const PlayerFacet& player = scenario.PlayerAt(index);
        EXPECT_FLOAT_EQ(player.GetResearchFloatModifier(HullPointsMaxAdjustment), expected[index].hull);
        EXPECT_FLOAT_EQ(player.GetResearchFloatModifier(ResearchBuildRateAdjustment), expected[index].buildRate);
        EXPECT_FLOAT_EQ(player.GetResearchFloatModifier(ResearchCostAdjustment), expected[index].cost);
        EXPECT_FLOAT_EQ(player.GetResearchFloatModifier(TradeGoodsValueAdjustment), expected[index].trade);
        EXPECT_EQ(player.GetResearchBoolModifier(ResearchBoolModifier::AllowGalaxyTravel), expected[index].galaxyTravel);
        const auto& colonizable = player.research.CurrentTotals().colonizableByPlanetType;
        EXPECT_EQ(colonizable[static_cast<int32_t>(PlanetType::Ice)], expected[index].ice);
        EXPECT_TRUE(colonizable[static_cast<int32_t>(PlanetType::Desert)]);
        // Nothing is queued at the end; both totals agree.
        EXPECT_EQ(player.research.totalsWithQueuedLevels.ComputeCheckSum(),
                  player.research.CurrentTotals().ComputeCheckSum());
    }
    // Levels completed, by field.
    const PlayerMiscStats& misc = scenario.PlayerAt(1).stats.playerMiscStats;
    EXPECT_EQ(misc[PlayerMiscStat::CombatResearchUpgradesDone], 3.0f);
    EXPECT_EQ(misc[PlayerMiscStat::NonCombatResearchUpgradesDone], 2.0f);
}

std::vector<TracePoint> RunWhole()
{
    GalaxyScenario scenario;
    LevelWatch watch;
    BuildScenario(scenario, watch);
    scenario.RunTicks(kTicks);
    return scenario.Trace();
}

// The same in every build: Debug and optimised, gcc and clang.
TEST(ResearchScenario, TraceIsPinned)
{
    const std::vector<TracePoint> trace = RunWhole();
    const std::vector<TracePoint> pinned = {
        {0, 2085962106}, {100, -1329366818}, {200, -1354466745}, {300, -430695853}, {400, 1603573370},
        {500, -633301973}, {600, 360763985}, {700, 1626454578}, {800, -600623040}, {900, 388199939},
        {1000, 560291060}, {1100, 2008869199}, {1200, 2131733817}, {1300, 1820083162}, {1400, -1225971016},
        {1500, -259168450}, {1600, 717071444}, {1700, 647865113}, {1800, 169367089}, {1900, 86004766}};
    EXPECT_EQ(trace, pinned) << testing::PrintToString(trace);
}

// Saved at 1250, with player 1's second Armor level and player 2's
// cancelled one under way.
TEST(ResearchScenario, SavedMidResearchAndLoadedGivesTheSameTrace)
{
    const std::vector<TracePoint> whole = RunWhole();
    // Reloaded in each encoding in turn, in one run.
    GalaxyScenario scenario;
    LevelWatch watch;
    BuildScenario(scenario, watch);
    scenario.RunThroughSaves(kTicks, TestKit::SavePointsAt({1250}),
                             {.afterLoad = [](const TestKit::SavePoint&) { EXPECT_EQ(GetEntityUIDMap(), nullptr); }});
    EXPECT_EQ(scenario.Trace(), whole);
    EXPECT_EQ(Subject(scenario, 1, kArmor).GetCurrentLevel(), 3);
}

} // namespace
} // namespace Tarv
