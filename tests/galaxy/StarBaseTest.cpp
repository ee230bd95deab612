// Star bases at a planet: an outpost built for player 0 (the local player)
// by a frigate of its own, with two upgrade lines. The hull line has four
// stages (its third needs the research "ResearchArmorPlating"), the trade
// line three; the outpost holds 3 upgrade points.
//
// Stage times here are the stages' own (2 s and 4 s for the hull, 1 s for
// trade): the planet has no owner, and the neutral build-time scalar is set
// to 1 with the build speed's scalar at 0. The star-base pass steps every
// 50 ticks by 0.5 s, so a hull stage runs 0.25 a step and a trade stage
// 0.5.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/StarBase.h"
#include "foundation/math/Vector3.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IRigidBody.h"
#include "facets/movement/IShipPhysicsDefinition.h"
#include "facets/movement/IShipPhysics.h"
#include "entitytypes/definitions/StarBaseDef.h"
#include "facets/DebugBuildSwitches.h"
#include "facets/OwnedByPlayer.h"
#include "facets/PlayerMiscStat.h"
#include "facets/StarBaseLevelRequirements.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/DamageInfo.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/orders/IOrder.h"
#include "facets/trade/ITradePort.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/events/GameEventType.h"
#include "facets/movement/IChild.h"
#include "facets/production/StarBaseUpgradeStageDef.h"
#include "facets/planets/OrbitBodyCultureInfo.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/production/IResearchSubject.h"
#include "facets/production/IStarBase.h"
#include "facets/production/IStarBaseDef.h"
#include "facets/production/IStarBaseUpgrade.h"
#include "facets/IScuttle.h"
#include "facets/presentation/IName.h"
#include "facets/planets/culture/ICultureRepel.h"
#include "facets/production/IShipBuilderFactory.h"
#include "facets/squads/ISquadOwner.h"
#include "support/CombatTesting.h"
#include "support/PlayerTesting.h"
#include "foundation/GameClock.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"
#include "support/ScopedSwitch.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;
using Property = StarBaseUpgradePropertyType;

const GalaxyPosition kStarBaseWorldOrigin(0, 0, 0, {40000.0f, 40000.0f, 40000.0f});

// The constants a star base's times are read from, set for the test and
// given back after it.
class StarBaseConstants {
public:
    StarBaseConstants() : savedBase_(GetGameplayConstants().starBase), savedSpeed_(GetGameplayConstants().buildSpeed)
    {
        StarBaseData& base = GetGameplayConstants().starBase;
        base.friendlyOrbitBodyBuildTimeScalar = 0.5f;
        base.neutralOrbitBodyBuildTimeScalar = 1.0f;
        base.enemyOrbitBodyBuildTimeScalar = 2.0f;
        for (int32_t speed = 0; speed < kGameSpeedValueCount; ++speed)
            GetGameplayConstants().buildSpeed.records[speed].moduleBuildRateGameSpeedScalar = 0.0f;
    }
    ~StarBaseConstants()
    {
        GetGameplayConstants().starBase = savedBase_;
        GetGameplayConstants().buildSpeed = savedSpeed_;
    }
    StarBaseConstants(const StarBaseConstants&) = delete;
    StarBaseConstants& operator=(const StarBaseConstants&) = delete;

private:
    StarBaseData savedBase_;
    GameSpeedRecords<BuildSpeedData> savedSpeed_;
};

class StarBaseWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        const Price means(2000.0f, 1000.0f, 1000.0f);
        scenario.PlaceRivals(means);
        scenario.LoadStrings();
        planet = scenario.PlaceTerranWorld(kStarBaseWorldOrigin, {150000.0f, 0.0f, 0.0f});
        builder = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        starBase = scenario.BuildStarBase(starBaseName, *builder);
        scenario.Flush();
        if (finishBuilding)
            Building().CompleteConstructionNow(GetEntityPlayer(*starBase));
        scenario.World().Start();
    }

    static IStarBaseUpgrade& HullOf(Entity& base)
    {
        return *base.GetIStarBase()->GetUpgrades().Front()->GetIStarBaseUpgrade();
    }
    static IStarBaseUpgrade& TradeOf(Entity& base)
    {
        return *base.GetIStarBase()->GetUpgrades().Back()->GetIStarBaseUpgrade();
    }
    IStarBase& Base() const { return *starBase->GetIStarBase(); }
    IStarBaseUpgrade& Hull() const { return HullOf(*starBase); }
    IStarBaseUpgrade& Trade() const { return TradeOf(*starBase); }
    int32_t MeshIndex() const { return static_cast<StarBase&>(*starBase).CurrentMeshIndex(); }
    IDamage& Damage() const { return *starBase->GetIDamage(); }
    IBuildOverTime& Building() const { return *starBase->GetIBuildOverTime(); }
    PlayerFacet& Owner() { return scenario.PlayerAt(0); }
    float Credits() { return Owner().economy.GetResource(kResourceCredits, false); }

    // Runs to just past the next tick that steps the star bases, count
    // times.
    void Steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            scenario.RunTicks((50 - GetGameTick() % 50) % 50 + 1);
    }
    // Stages reached at once, as if run.
    static void Complete(IStarBaseUpgrade& upgrade, int32_t stages)
    {
        for (int32_t i = 0; i < stages; ++i)
            upgrade.CompleteStage();
    }
    // The saved game loaded again with the owner's armour research back at
    // level 0, as a research level is lost; the star base is found anew.
    void LoseArmorPlating()
    {
        EntityDefName name(u"ResearchArmorPlating");
        const int32_t subject = Owner().research.FindResearchSubject(name)->id;
        const int32_t base = starBase->id;
        std::string saved = scenario.Save(false);
        const std::string level = "\tentityID " + std::to_string(subject) + "\r\n\tplayerIndex 0\r\n\tCurrentLevel ";
        const size_t at = saved.find(level + "1\r\n");
        ASSERT_NE(at, std::string::npos);
        saved.replace(at, level.size() + 1, level + "0");
        EXPECT_FALSE(scenario.Load(saved)) << "its checksum no longer matches";
        starBase = scenario.World().FindEntityByID(base);
        ASSERT_NE(starBase, nullptr);
    }

    StarBaseConstants constants;
    // Most tests start from the outpost already built.
    bool finishBuilding = true;
    std::u16string_view starBaseName = u"StarBaseOutpost";
    GalaxyScenario scenario;
    Entity* planet = nullptr;
    Entity* builder = nullptr;
    Entity* starBase = nullptr;
};

// The events of star bases and their upgrades, in order.
std::vector<GameEvent> StarBaseEvents(const TestKit::RecordedGameEvents& recorded)
{
    std::vector<GameEvent> events;
    for (const GameEvent& event : recorded.events) {
        switch (event.type) {
        case GameEventType::StarBaseUpgradeNotEnoughUpgradePoints:
        case GameEventType::StarBaseUpgradeAlreadyMaxLevel:
        case GameEventType::StarBaseUpgradeMaxLevelQueued:
        case GameEventType::PlayerStarbaseLost:
        case GameEventType::ModuleComplete:
            events.push_back(event);
            break;
        default:
            break;
        }
    }
    return events;
}

// --- Creation ------------------------------------------------------------------------

TEST_F(StarBaseWorld, ItIsBuiltForTheCreatorsOwnerAtItsOrbitBodyWithOneUpgradePerLineNamed)
{
    EXPECT_EQ(GetEntityPlayerIndex(starBase), 0);
    EXPECT_EQ(starBase->GetIChild()->GetParent(), planet);
    EXPECT_EQ(starBase->GetISpatial()->GetBasis().position, builder->GetISpatial()->GetBasis().position);
    // The empty name between the two lines is passed over.
    ASSERT_EQ(Base().GetUpgrades().Count(), 2);
    for (Entity* upgrade : Base().GetUpgrades()) {
        EXPECT_EQ(upgrade->galaxy, &scenario.World());
        EXPECT_EQ(upgrade->GetIStarBaseUpgrade()->GetStarBase(), starBase);
        EXPECT_EQ(upgrade->GetIStarBaseUpgrade()->GetCurrentStage(), 0);
    }
    EXPECT_EQ(Hull().GetStageCount(), 4);
    EXPECT_EQ(Trade().GetStageCount(), 3);
    // Stage 0 of the hull line, whole as the star base is finished (the
    // race's research adds its part to the maxima).
    EXPECT_EQ(Damage().GetBaseMaxHullPoints(), 1000.0f);
    EXPECT_EQ(Damage().GetBaseMaxShieldPoints(), 400.0f);
    EXPECT_EQ(Damage().GetHullPoints(), Damage().GetMaxHullPoints());
    EXPECT_EQ(Damage().shieldPoints, Damage().GetMaxShieldPoints());
    EXPECT_TRUE(Base().IsOperational());
    // The ISB term: the sum of the upgrades' ids.
    EXPECT_EQ(Base().UpgradeIdSum(), Base().GetUpgrades().Front()->id + Base().GetUpgrades().Back()->id);
}

// A star base carries squads, opposes culture and builds frigates from
// its upgrades' totals; the outpost's lines give none of the three.
TEST_F(StarBaseWorld, ItsHangarCultureAndFactoryAnswerFromItsUpgrades)
{
    ISquadOwner* hangar = starBase->GetISquadOwner();
    ASSERT_NE(hangar, nullptr);
    EXPECT_TRUE(hangar->HasHangar());
    EXPECT_TRUE(hangar->AreSquadsActive());
    EXPECT_EQ(hangar->GetMaxSquads(), 0);
    ASSERT_NE(starBase->GetICultureRepel(), nullptr);
    EXPECT_EQ(starBase->GetICultureRepel()->GetBaseRepelRate(), 0.0f);
    ASSERT_NE(starBase->GetIShipBuilderFactory(), nullptr);
    EXPECT_EQ(starBase->GetIShipBuilderFactory()->GetBuildTimeMultiplier(), 1.0f);
    // Its name facet lets a player give it up to 13 characters.
    ASSERT_NE(starBase->GetIName(), nullptr);
    EXPECT_EQ(starBase->GetIName()->GetMaxNameLength(), 13);
}

// Scuttling a finished star base takes its build time (120 s) times
// "percOfBuildTimeForScuttleTime" (0.05 here: 6 s), then it is destroyed and
// its owner gets its worth back at the salvage rate.
TEST_F(StarBaseWorld, AScuttledStarBaseIsDestroyedAndRefundedWhenItsTimeRunsOut)
{
    TestKit::ScopedGameplayConstants scuttleConstants;
    scuttleConstants->economy.percOfBuildTimeForScuttleTime = 0.05f;
    IScuttle& scuttle = *starBase->GetIScuttle();
    EXPECT_EQ(scuttle.GetScuttleDuration(), 6.0f);
    const Price refund = scuttle.GetScuttleRefund();
    const float before = Credits();
    const int32_t id = starBase->id;
    scuttle.ToggleScuttle();
    EXPECT_TRUE(scuttle.IsScuttling());
    scenario.RunTicks(500);
    EXPECT_FALSE(starBase->GetIDamage()->IsDying());
    scenario.RunTicks(150);
    EXPECT_EQ(Credits(), before + refund.credits);
    const Entity* left = scenario.World().FindEntityByID(id);
    EXPECT_TRUE(left == nullptr || left->GetIDamage()->IsDying());
}

// --- The queue ------------------------------------------------------------------------

TEST_F(StarBaseWorld, OfTwoQueuedUpgradesOnlyTheFirstQueuedProgresses)
{
    scenario.RunTicks(10);
    Trade().QueueNextStage();
    Trade().QueueNextStage();
    scenario.RunTicks(10);
    Hull().QueueNextStage();
    // Trade stages 1 and 2 (100 credits each), then hull stage 1 (200).
    EXPECT_EQ(Credits(), 1600.0f);

    Steps(1);
    EXPECT_EQ(Trade().GetUpgradeProgress(false), 0.5f);
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.0f);
    Steps(1);
    EXPECT_EQ(Trade().GetCurrentStage(), 1);
    EXPECT_EQ(Trade().GetQueuedStageCount(false), 1);
    // Its next stage's queue time is cleared: it runs before the hull's.
    EXPECT_EQ(Trade().GetRunningStageQueueTime(), 0.0f);
    Steps(1);
    EXPECT_EQ(Trade().GetUpgradeProgress(false), 0.5f);
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.0f);
    Steps(1);
    EXPECT_EQ(Trade().GetCurrentStage(), 2);
    EXPECT_EQ(Owner().stats.playerMiscStats[PlayerMiscStat::StarbaseUpgradesDone], 2.0f);
    Steps(1);
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.25f);
    Steps(3);
    EXPECT_EQ(Hull().GetCurrentStage(), 1);
    EXPECT_EQ(Hull().GetQueuedStageCount(false), 0);
    EXPECT_EQ(Damage().GetBaseMaxHullPoints(), 1500.0f);
}

// With "Instant Build Times" on, a hull stage of four steps is done at its
// first.
TEST_F(StarBaseWorld, WithInstantBuildTimesAStageIsDoneAtItsFirstStep)
{
    TestKit::ScopedSwitch instant(GetDebugBuildSwitches().instantBuildTimes);
    scenario.RunTicks(10);
    Hull().QueueNextStage();
    Steps(1);
    EXPECT_EQ(Hull().GetCurrentStage(), 1);
    EXPECT_EQ(Hull().GetQueuedStageCount(false), 0);
    EXPECT_EQ(Damage().GetBaseMaxHullPoints(), 1500.0f);
}

TEST_F(StarBaseWorld, TheDisplayedProgressStartsAtZeroAndFollowsTheStepsOneBehind)
{
    scenario.RunTicks(20);
    Hull().QueueNextStage();
    // Both times are the queueing time.
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.0f);
    Steps(1);
    // Stepped at tick 50 from 0.2 s: 0 to 0.25 over 0.3 s, and 0.31 s have
    // passed.
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.25f);
    // A pending cancel counts only when asked for.
    Hull().pendingQueueChanges.PushBack(-1);
    EXPECT_EQ(Hull().GetUpgradeProgress(true), 0.0f);
    EXPECT_EQ(Hull().GetQueuedStageCount(true), 0);
    EXPECT_EQ(Hull().GetQueuedStageCount(false), 1);
}

TEST_F(StarBaseWorld, LostResearchHoldsTheRunningStageWithoutLosingItsProgress)
{
    // Queued after the first frame, so that the first step has time to show.
    scenario.RunTicks(10);
    Complete(Hull(), 1);
    scenario.GrantResearchLevel(0, u"ResearchArmorPlating");
    Hull().QueueNextStage();
    Steps(1);
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.25f);
    LoseArmorPlating();
    Steps(2);
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.25f);
    EXPECT_EQ(Hull().GetQueuedStageCount(false), 1);
    scenario.GrantResearchLevel(0, u"ResearchArmorPlating");
    Steps(1);
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.5f);
}

TEST_F(StarBaseWorld, CancellingRefundsTheRunningStageByItsProgressAndALaterOneFromNothing)
{
    // Queued after the first frame, so that the first step has time to show.
    scenario.RunTicks(10);
    PlayerEconomy& economy = Owner().economy;
    Trade().QueueNextStage();
    Steps(1);
    ASSERT_EQ(Trade().GetUpgradeProgress(false), 0.5f);
    const float before = Credits();
    Trade().UnqueueLastStage(0);
    EXPECT_EQ(Credits(), before + economy.ComputeRefund(Price(100.0f, 0.0f, 0.0f), 0.5f, starBase).credits);
    EXPECT_EQ(Trade().GetQueuedStageCount(false), 0);
    EXPECT_EQ(Trade().GetUpgradeProgress(false), 0.0f);
    // With nothing queued a cancel gives nothing back.
    const float cancelled = Credits();
    Trade().UnqueueLastStage(0);
    EXPECT_EQ(Credits(), cancelled);
    EXPECT_EQ(Trade().GetQueuedStageCount(false), 0);

    // Three hull stages queued; the last (400 credits) goes back from 0 and
    // the running stage keeps its quarter.
    for (int32_t i = 0; i < 3; ++i)
        Hull().QueueNextStage();
    Steps(1);
    ASSERT_EQ(Hull().GetUpgradeProgress(false), 0.25f);
    const float queued = Credits();
    Hull().UnqueueLastStage(0);
    EXPECT_EQ(Credits(), queued + economy.ComputeRefund(Price(400.0f, 0.0f, 0.0f), 0.0f, starBase).credits);
    EXPECT_EQ(Hull().GetQueuedStageCount(false), 2);
    EXPECT_EQ(Hull().GetUpgradeProgress(false), 0.25f);
}

// --- Can-queue status ------------------------------------------------------------------

struct QueueStatusCase {
    const char* title;
    int32_t hullStages;
    int32_t hullQueued;
    int32_t tradeStages;
    int32_t tradeQueued;
    bool ofHull;
    // What the owner holds when asked.
    Price held;
    CanQueueNextStageStatus status;
};

TEST_F(StarBaseWorld, TheCanQueueStatusIsTheFirstTestThatFails)
{
    using enum CanQueueNextStageStatus;
    const Price plenty(5000.0f, 5000.0f, 5000.0f);
    const QueueStatusCase cases[] = {
        {"free to queue", 0, 0, 0, 0, true, plenty, CanQueue},
        // Hull 1 + trade 1 + one queued = the 3 points.
        {"no points", 1, 1, 1, 0, false, plenty, NotEnoughUpgradePoints},
        // The hull's last stage would hold every point: trade's is asked.
        {"last stage reached", 0, 0, 2, 0, false, plenty, LastStageUpgraded},
        {"last stage queued", 0, 0, 0, 2, false, plenty, LastStageQueued},
        // Hull stage 1: 200 credits, 100 metal.
        {"short of credits and metal", 0, 0, 0, 0, true, {100.0f, 50.0f, 5000.0f}, NotEnoughCredits},
        {"short of metal", 0, 0, 0, 0, true, {5000.0f, 50.0f, 5000.0f}, NotEnoughMetal},
        // Hull stage 2: 300 credits, 50 crystal, and armour research.
        {"short of crystal", 1, 0, 0, 0, true, {5000.0f, 5000.0f, 10.0f}, NotEnoughCrystal},
        {"research needed", 1, 0, 0, 0, true, plenty, ResearchNeeded},
    };
    PlayerEconomy& economy = Owner().economy;
    for (const QueueStatusCase& test : cases) {
        SCOPED_TRACE(test.title);
        // A star base of its own for each case.
        Entity* base = scenario.BuildStarBase(u"StarBaseOutpost", *builder);
        scenario.Flush();
        IStarBaseUpgrade& hull = HullOf(*base);
        IStarBaseUpgrade& trade = TradeOf(*base);
        Complete(hull, test.hullStages);
        Complete(trade, test.tradeStages);
        for (int32_t i = 0; i < test.hullQueued; ++i)
            hull.QueueNextStage();
        for (int32_t i = 0; i < test.tradeQueued; ++i)
            trade.QueueNextStage();
        for (int32_t resource = 0; resource < kResourceCount; ++resource)
            economy.AddResource(resource, ResourceChangeContext::GainedFromDebug,
                                test.held.GetResource(resource) - economy.GetResource(resource, false));
        EXPECT_EQ((test.ofHull ? hull : trade).GetCanQueueNextStageStatus(false, false), test.status);
    }
}

TEST_F(StarBaseWorld, TheRefusalsPostTheirMessagesNamingTheStarBaseOrTheUpgradesNextStage)
{
    TestKit::RecordedGameEvents recorded;
    Complete(Trade(), 2);
    EXPECT_EQ(Trade().GetCanQueueNextStageStatus(true, true), CanQueueNextStageStatus::LastStageUpgraded);
    // The last stage never progresses.
    Trade().QueueNextStage();
    Steps(2);
    EXPECT_EQ(Trade().GetCurrentStage(), 2);
    EXPECT_EQ(Trade().GetUpgradeProgress(false), 0.0f);
    // Two stages and one queued hold the 3 points.
    EXPECT_EQ(Hull().GetCanQueueNextStageStatus(true, true), CanQueueNextStageStatus::NotEnoughUpgradePoints);
    // The planet's discovery, as the sensors first see it, is not ours.
    const std::vector<GameEvent> events = StarBaseEvents(recorded);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].type, GameEventType::StarBaseUpgradeAlreadyMaxLevel);
    EXPECT_EQ(events[0].contextString.View(), u"Trade Exchange is at its last stage.");
    EXPECT_EQ(events[1].type, GameEventType::StarBaseUpgradeNotEnoughUpgradePoints);
    EXPECT_EQ(events[1].contextString.View(), u" has no upgrade points left.");
}

TEST_F(StarBaseWorld, AQueueReachingTheLastStagePostsItsMessageAndPendingChangesCount)
{
    TestKit::RecordedGameEvents recorded;
    Trade().QueueNextStage();
    // One more stage asked for by a command not yet executed.
    Trade().pendingQueueChanges.PushBack(1);
    EXPECT_EQ(Trade().GetCanQueueNextStageStatus(false, false), CanQueueNextStageStatus::CanQueue);
    EXPECT_EQ(Trade().GetCanQueueNextStageStatus(true, true), CanQueueNextStageStatus::LastStageQueued);
    const std::vector<GameEvent> events = StarBaseEvents(recorded);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::StarBaseUpgradeMaxLevelQueued);
    EXPECT_EQ(events[0].contextString.View(), u"Every stage of Trade Exchange is queued.");
}

// --- Totals -------------------------------------------------------------------------------

TEST_F(StarBaseWorld, PropertiesSumOverTheUpgradesButShieldMitigationTakesTheLargest)
{
    Complete(Trade(), 1);
    // 0.2 from the hull's stage 0 and 0.3 from trade's stage 1.
    EXPECT_FLOAT_EQ(Base().GetUpgradePropertyTotal(false, Property::MaxShieldMitigation), 0.3f);
    EXPECT_FLOAT_EQ(Base().GetUpgradePropertyTotal(false, Property::CultureMeshLevel), 0.99f);
    EXPECT_EQ(Damage().GetMaxShieldMitigation(), 0.3f);
    Complete(Hull(), 1);
    EXPECT_FLOAT_EQ(Base().GetUpgradePropertyTotal(false, Property::CultureMeshLevel), 1.99f);
    // Queued stages count when asked.
    Hull().QueueNextStage();
    EXPECT_EQ(Base().GetUpgradePropertyTotal(false, Property::MaxHullPoints), 1500.0f);
    EXPECT_EQ(Base().GetUpgradePropertyTotal(true, Property::MaxHullPoints), 2000.0f);
    EXPECT_FLOAT_EQ(Base().GetUpgradePropertyTotal(true, Property::MaxShieldMitigation), 0.3f);
    EXPECT_TRUE(Base().HasUpgradeFlag(StarBaseUpgradeBoolPropertyType::CanPreventEnemyColonize));
    EXPECT_FALSE(Base().HasUpgradeFlag(StarBaseUpgradeBoolPropertyType::CanPreventPlanetLossByBombing));
    // Upgrade points: stages 1 and 1 and one queued.
    EXPECT_EQ(Base().GetUpgradePointsUsed(false, false), 2);
    EXPECT_EQ(Base().GetUpgradePointsUsed(true, false), 3);
    EXPECT_FALSE(Trade().HasEnoughUpgradePoints(false, false));
}

// The owner's star-base research adds to its general research in a star
// base's armour, hull and shield maxima and shield regeneration, and in
// none of its ships: with the general terms at 0, 3 more armour, the hull's
// 1000 doubled, the shields' 400 half as much again, their regeneration
// doubled (the hull line's stage 0 regenerating 4 a second here: the
// definitions are this scenario's own); the lancer that built it keeps its
// armour of 2, hull of 700 and shields of 300.
TEST_F(StarBaseWorld, ItsOwnersStarBaseResearchStrengthensItAndNoShip)
{
    const_cast<StarBaseUpgradeStageDef&>(*Hull().GetStageDef(0))
        .properties[static_cast<int32_t>(Property::ShieldPointRestoreRate)] = 4.0f;
    using enum ResearchFloatModifier;
    auto research = [this](ResearchFloatModifier modifier) { return Owner().research.WritableTotal(modifier); };
    for (const ResearchFloatModifier general :
         {ArmorBaseAdjustment, HullPointsMaxAdjustment, ShieldPointsMaxAdjustment, ShieldPointsRegenAdjustment})
        research(general) = 0.0f;
    const float armor = Damage().GetArmorPoints();
    ASSERT_EQ(Damage().GetShieldRestoreRate(), 4.0f);
    ASSERT_EQ(Damage().GetMaxHullPoints(), 1000.0f);
    ASSERT_EQ(Damage().GetMaxShieldPoints(), 400.0f);
    research(StarBaseArmorAdjustment) = 3.0f;
    research(StarBaseHullPointsMaxAdjustment) = 1.0f;
    research(StarBaseShieldPointsMaxAdjustment) = 0.5f;
    research(StarBaseShieldPointsRegenAdjustment) = 1.0f;
    EXPECT_EQ(Damage().GetArmorPoints(), armor + 3.0f);
    EXPECT_EQ(Damage().GetMaxHullPoints(), 2000.0f);
    EXPECT_EQ(Damage().GetMaxShieldPoints(), 600.0f);
    EXPECT_EQ(Damage().GetShieldRestoreRate(), 8.0f);
    const IDamage& ship = *builder->GetIDamage();
    EXPECT_EQ(ship.GetArmorPoints(), 2.0f);
    EXPECT_EQ(ship.GetMaxHullPoints(), 700.0f);
    EXPECT_EQ(ship.GetMaxShieldPoints(), 300.0f);
}

// A star base's flags reach the planet it stands at: an enemy of its owner
// may not colonise there once a stage prevents it.
TEST_F(StarBaseWorld, ItsFlagKeepsItsOwnersEnemiesFromColonisingThePlanet)
{
    const IPlanet& facet = *planet->GetIPlanet();
    EXPECT_EQ(facet.GetCanColonizeStatus(1, false), ColonizeStatus::CanColonize);
    Complete(Trade(), 1);
    EXPECT_EQ(facet.GetCanColonizeStatus(1, false), ColonizeStatus::PreventedByStarBase);
    EXPECT_EQ(facet.GetCanColonizeStatus(0, false), ColonizeStatus::CanColonize);
}

TEST_F(StarBaseWorld, LevelRequirementsReadTheWholePartOfTheCurrentStagesOnly)
{
    const auto requirement = [](StarBaseUpgradePropertyType type, int32_t level) {
        StarBaseLevelRequirements list;
        list.requirements.PushBack({});
        list.requirements[0].upgradePropertyType = type;
        list.requirements[0].upgradeLevel = level;
        return list;
    };
    EXPECT_TRUE(StarBaseLevelRequirements().AreMet(*starBase));
    EXPECT_FALSE(StarBaseLevelRequirements().AreMet(*planet)) << "no star base";
    // A trade stage queued but not run gives no trade-port level.
    Trade().QueueNextStage();
    EXPECT_FALSE(requirement(Property::TradePortMeshLevel, 1).AreMet(*starBase));
    Trade().UnqueueLastStage(0);
    Complete(Trade(), 1);
    Complete(Hull(), 1);
    EXPECT_TRUE(requirement(Property::TradePortMeshLevel, 1).AreMet(*starBase));
    // 1.99 is level 1; the mesh of level 2 waits.
    EXPECT_FALSE(requirement(Property::CultureMeshLevel, 2).AreMet(*starBase));
    Steps(1);
    EXPECT_EQ(MeshIndex(), 0);
    Complete(Trade(), 1);
    EXPECT_TRUE(requirement(Property::CultureMeshLevel, 2).AreMet(*starBase));
    // The star base's next step shows the mesh of that level.
    EXPECT_EQ(MeshIndex(), 0);
    Steps(1);
    EXPECT_EQ(MeshIndex(), 1);
}

// --- Completion effects ---------------------------------------------------------------------

TEST_F(StarBaseWorld, ACompletedStageKeepsTheFractionsOfHullShieldsAndAntimatter)
{
    IAntiMatterPool& pool = *starBase->GetIAntiMatterPool();
    Damage().hullPoints = 500.0f;
    Damage().shieldPoints = 100.0f;
    EXPECT_EQ(pool.GetMaxAntiMatter(), 0.0f);
    // Antimatter from none to 100 fills the pool.
    const float hullFraction = 500.0f / Damage().GetMaxHullPoints();
    const float shieldFraction = 100.0f / Damage().GetMaxShieldPoints();
    Complete(Hull(), 1);
    EXPECT_FLOAT_EQ(Damage().GetHullPoints(), Damage().GetMaxHullPoints() * hullFraction);
    EXPECT_FLOAT_EQ(Damage().shieldPoints, Damage().GetMaxShieldPoints() * shieldFraction);
    EXPECT_EQ(pool.GetAntiMatter(), 100.0f);
    // From 100 to 150 with 50 stored leaves 75.
    pool.SpendAntiMatter(50.0f);
    Complete(Hull(), 1);
    EXPECT_EQ(pool.GetAntiMatter(), 75.0f);
    EXPECT_FLOAT_EQ(Damage().GetHullFraction(), hullFraction);
    // The last stage stays the last.
    Complete(Hull(), 2);
    EXPECT_EQ(Hull().GetCurrentStage(), 3);
}

TEST_F(StarBaseWorld, FinishedConstructionAddsHalfTheAntimatterAndTellsTheLocalOwner)
{
    TestKit::RecordedGameEvents recorded;
    IAntiMatterPool& pool = *starBase->GetIAntiMatterPool();
    Complete(Hull(), 1);
    pool.SpendAntiMatter(pool.GetAntiMatter());
    static_cast<StarBase&>(*starBase).OnConstructionFinished();
    EXPECT_EQ(pool.GetAntiMatter(), 0.5f * pool.GetMaxAntiMatter());
    const std::vector<GameEvent> events = StarBaseEvents(recorded);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::ModuleComplete);
    EXPECT_EQ(events[0].focusEntity, starBase);
    // An unnamed planet shows its type's name.
    EXPECT_EQ(events[0].contextString.View(), u" is complete at Terran.");
    // Another player's star base tells nobody.
    starBase->GetIPlayerOwned()->SetPlayerIndex(1, false);
    static_cast<StarBase&>(*starBase).OnConstructionFinished();
    EXPECT_EQ(StarBaseEvents(recorded).size(), 1u);
}

TEST_F(StarBaseWorld, ItsMessagesNameItAndTheNameGivenToItsOrbitBody)
{
    TestKit::RecordedGameEvents recorded;
    starBase->GetIName()->SetName(u"Vigil");
    planet->GetIName()->SetName(u"Aster");
    static_cast<StarBase&>(*starBase).OnConstructionFinished();
    Damage().DestroyBy(nullptr, true);
    const std::vector<GameEvent> events = StarBaseEvents(recorded);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].contextString.View(), u"Vigil is complete at Aster.");
    EXPECT_EQ(events[1].contextString.View(), u"Star base Vigil lost");
    EXPECT_EQ(events[1].secondaryString.View(), u"It fell at Aster.");
}

TEST_F(StarBaseWorld, ItsValueIsTheUpgradesStagesWithTheRunningOneByWhatIsLeft)
{
    // Queued after the first frame, so that the first step has time to show.
    scenario.RunTicks(10);
    Complete(Trade(), 1);
    Hull().QueueNextStage();
    // The ability that builds it is paid in resources: 500 credits and 200
    // metal.
    EXPECT_EQ(Base().GetTotalValue().credits, 500.0f + 100.0f + 200.0f);
    Steps(1);
    // A quarter of hull stage 1 is done.
    EXPECT_EQ(Base().GetTotalValue().credits, 500.0f + 100.0f + 150.0f);
    EXPECT_EQ(Base().GetTotalValue().metal, 200.0f + 75.0f);
}

// --- Construction over time ------------------------------------------------------------------

// As the ability leaves it: not built yet. Its build time is its own 120 s
// (neutral planet, scalar 1; build speed's scalar 0), so a step of 0.5 s
// builds 1/240 of it.
class StarBaseUnderConstruction : public StarBaseWorld {
protected:
    StarBaseUnderConstruction() { finishBuilding = false; }
    ~StarBaseUnderConstruction() override { GetDebugBuildSwitches() = DebugBuildSwitches(); }

    static DamageInfo Shot(float amount)
    {
        DamageInfo record;
        record.m_enums.attackType = AttackType::ANTIMEDIUM;
        record.m_enums.damageAffectType = DamageAffectType::AFFECTS_SHIELDS_AND_HULL;
        record.m_enums.damageApplyType = DamageApplyType::BACKLOADED;
        record.m_enums.damageType = DamageType::ENERGY;
        record.m_enums.weaponClassType = WeaponClassType::MISSILE;
        record.m_damageAmount = amount;
        return record;
    }
};

TEST_F(StarBaseUnderConstruction, ItGrowsItsHullWithItsProgressAndDoesNotRunItsUpgrades)
{
    EXPECT_EQ(Building().GetBuildTime(), 120.0f);
    EXPECT_EQ(Building().GetBaseBuildTime(), 120.0f);
    EXPECT_EQ(Building().GetOperationalStatus(), IBuildOverTime::kUnderConstruction);
    EXPECT_TRUE(Building().IsConstructionUnstarted());
    // Abilities wait for it too.
    EXPECT_TRUE(GetBuffActions().IsUnderConstruction(*starBase));
    EXPECT_EQ(Damage().GetHullPoints(), 0.0f);
    Trade().QueueNextStage();
    Steps(4);
    EXPECT_FALSE(Building().IsConstructionFinished());
    EXPECT_FALSE(Building().IsConstructionUnstarted());
    EXPECT_FLOAT_EQ(Building().nextConstructionPerc, 4.0f / 240.0f);
    // The hull of the first stages (1000 + 50) grows by the same share.
    EXPECT_EQ(Damage().GetMaxHullPoints(), 1050.0f);
    EXPECT_FLOAT_EQ(Damage().GetHullPoints(), 1050.0f * 4.0f / 240.0f);
    EXPECT_FALSE(Base().IsOperational());
    EXPECT_EQ(Trade().GetCurrentStage(), 0) << "an unfinished star base upgrades nothing";
    EXPECT_FALSE(starBase->GetIAntiMatterPool()->CanRestore());
    EXPECT_FALSE(Damage().CanRegenerate());
    // Worth its experience by what is built.
    EXPECT_FLOAT_EQ(Damage().GetExperienceForDestroying(), 60.0f * Building().GetConstructionPerc());
}

TEST_F(StarBaseUnderConstruction, ItTakesNoDamageUntilItIsFinished)
{
    Entity* enemy = scenario.PlaceShip(u"FrigateLancer", *planet, {-2000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    Steps(2);
    const float hull = Damage().GetHullPoints();
    Damage().ApplyDamageNow(enemy, 5.0f, true, false, Shot(5.0f));
    EXPECT_EQ(Damage().GetHullPoints(), hull);
    EXPECT_FALSE(Damage().IsDying());

    Building().CompleteConstructionNow(GetEntityPlayer(*starBase));
    EXPECT_EQ(Damage().GetHullPoints(), 1050.0f);
    Damage().ApplyDamageNow(enemy, 5.0f, true, false, Shot(5.0f));
    EXPECT_LT(Damage().GetHullPoints(), 1050.0f);
}

TEST_F(StarBaseUnderConstruction, FinishingMakesItOperationalAndTellsTheLocalOwner)
{
    TestKit::RecordedGameEvents recorded;
    // One advancing step finishes any construction with the switch on.
    GetDebugBuildSwitches().instantBuildTimes = true;
    Steps(1);
    EXPECT_TRUE(Building().IsConstructionFinished());
    EXPECT_EQ(Building().GetConstructionPerc(), 1.0f);
    EXPECT_EQ(Building().GetOperationalStatus(), IBuildOverTime::kOperational);
    EXPECT_TRUE(Base().IsOperational());
    EXPECT_FALSE(GetBuffActions().IsUnderConstruction(*starBase));
    EXPECT_EQ(Damage().GetHullPoints(), 1050.0f);
    const std::vector<GameEvent> events = StarBaseEvents(recorded);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::ModuleComplete);
    // Finished, it goes no further.
    const float finishedAt = Building().nextConstructionPercTime;
    Steps(1);
    EXPECT_EQ(Building().nextConstructionPercTime, finishedAt);
    EXPECT_EQ(StarBaseEvents(recorded).size(), 1u);
}

TEST_F(StarBaseUnderConstruction, TheShownProgressRunsOneStepBehind)
{
    // The first step, at the start, leaves nothing to show between two
    // times.
    Steps(1);
    EXPECT_EQ(Building().GetConstructionPerc(), 0.0f);
    Steps(1);
    // Just past the second step: the share of the first, moving towards
    // the second.
    const float first = 1.0f / 240.0f;
    EXPECT_GE(Building().GetConstructionPerc(), first);
    EXPECT_LT(Building().GetConstructionPerc(), 2.0f * first);
    // An interval later it shows the latest share.
    scenario.RunTicks(49);
    EXPECT_FLOAT_EQ(Building().GetConstructionPerc(), 2.0f * first);
}

// --- Culture ------------------------------------------------------------------------------------

TEST_F(StarBaseWorld, ItsUpgradesCultureSpreadsFromItsOrbitBodyAgainstTheRivalsStarBases)
{
    // The trade line's stages spread culture, here only: the definitions
    // are this scenario's own.
    const auto setSpread = [this](int32_t stage, float rate) {
        const_cast<StarBaseUpgradeStageDef&>(*Trade().GetStageDef(stage))
            .properties[static_cast<int32_t>(Property::CultureSpreadRate)] = rate;
    };
    setSpread(1, 2.0f);
    setSpread(2, 3.0f);
    Entity* rivalBuilder = scenario.PlaceShip(u"FrigateLancer", *planet, {-2000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    Entity* rival = scenario.BuildStarBase(starBaseName, *rivalBuilder);
    scenario.Flush();
    rival->GetIBuildOverTime()->CompleteConstructionNow(GetEntityPlayer(*rival));
    const OrbitBodyCultureInfo& info = GetEntityOrbitBody(starBase)->GetIOrbitBody()->cultureInfo;
    const auto rates = [&info] {
        return std::vector<float>{info.cultureRatePerConnectionPerPlayer[0], info.cultureRatePerConnectionPerPlayer[1]};
    };

    // Each completed stage recomputes the body's rates: a lone source keeps
    // its whole rate (the body has no phase lanes, neither player research).
    Complete(Trade(), 1);
    EXPECT_EQ(info.highestCultureRatePlayerIndex, 0);
    EXPECT_EQ(rates(), (std::vector<float>{2.0f, 0.0f}));
    // A rival's star base at the stage spreading 3 leads, less the 2 of
    // the first.
    Complete(TradeOf(*rival), 2);
    EXPECT_EQ(info.highestCultureRatePlayerIndex, 1);
    EXPECT_EQ(rates(), (std::vector<float>{0.0f, 1.0f}));
    // A destroyed star base spreads nothing: the rival spreads its whole
    // rate.
    Damage().DestroyBy(nullptr, true);
    EXPECT_EQ(rates(), (std::vector<float>{0.0f, 3.0f}));
}

// --- Destruction ------------------------------------------------------------------------------

TEST_F(StarBaseWorld, ADestroyedStarBasePaysItsWorthAndTakesItsUpgradesWithIt)
{
    TestKit::RecordedGameEvents recorded;
    Entity* enemy = scenario.PlaceShip(u"FrigateLancer", *planet, {-2000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    Complete(Trade(), 2);
    const std::vector<int32_t> upgrades = TestKit::IdsOf(Base().GetUpgrades());
    const int32_t baseId = starBase->id;
    const int32_t debris = scenario.World().EntitiesOfType(EntityType::Debris).Count();
    Damage().DestroyBy(enemy, true);
    EXPECT_EQ(enemy->GetIStats()->Get(StatType::NumStarBasesKilled), 1.0f);
    const std::vector<GameEvent> events = StarBaseEvents(recorded);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, GameEventType::PlayerStarbaseLost);
    EXPECT_EQ(events[0].contextString.View(), u"Star base  lost");
    EXPECT_EQ(events[0].secondaryString.View(), u"It fell at Terran.");
    EXPECT_EQ(events[0].focusEntity, planet);
    scenario.RunTicks(100);
    for (const int32_t id : upgrades)
        EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
    EXPECT_EQ(scenario.World().FindEntityByID(baseId), nullptr);
    // With no explosion to play it broke up at once: its definition's six
    // large and twenty small pieces of its owner's race.
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::Debris).Count(), debris + 26);
}

// --- The scenario: a pinned trace through a save -----------------------------------------------

void QueueStages(GalaxyScenario& world, int32_t starBaseId, int32_t tick)
{
    Entity* base = world.World().FindEntityByID(starBaseId);
    const EntityList& upgrades = base->GetIStarBase()->GetUpgrades();
    IStarBaseUpgrade& hull = *upgrades.Front()->GetIStarBaseUpgrade();
    IStarBaseUpgrade& trade = *upgrades.Back()->GetIStarBaseUpgrade();
    if (tick == 30 || tick == 40)
        trade.QueueNextStage();
    if (tick == 60)
        hull.QueueNextStage();
    // Every point is held then: the executing command refuses.
    if (tick == 700 && hull.GetCanQueueNextStageStatus(false, false) == CanQueueNextStageStatus::CanQueue)
        hull.QueueNextStage();
}

constexpr int32_t kOutpostTicks = 1200;
constexpr int32_t kOutpostSaveTick = 250;

const std::vector<TracePoint>& OutpostTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, 403390851},  {100, -2075046936}, {200, -902304907}, {300, 1933968352},
        {400, -1932979569},  {500, -1137718202}, {600, -813071098}, {700, 432509254},
        {800, -85969111}, {900, 859211093},   {1000, -528019140}, {1100, 785741388}};
    return pinned;
}

class OutpostScenario : public StarBaseWorld {
protected:
    void SetUp() override
    {
        StarBaseWorld::SetUp();
        id = starBase->id;
        scenario.actions = [this](GalaxyScenario& world, int32_t tick) { QueueStages(world, id, tick); };
    }
    void RunThroughASave(bool binary)
    {
        scenario.RunThroughSaves(kOutpostTicks, {{kOutpostSaveTick, binary}});
        EXPECT_EQ(scenario.Trace(), OutpostTrace());
    }

    int32_t id = -1;
};

TEST_F(OutpostScenario, ItsChecksumTraceIsPinned)
{
    scenario.RunTicks(kOutpostTicks);
    EXPECT_EQ(scenario.Trace(), OutpostTrace());
    Entity* base = scenario.World().FindEntityByID(id);
    const EntityList& upgrades = base->GetIStarBase()->GetUpgrades();
    // Trade ran its two stages (1 s each: ticks 50 to 200), then the hull
    // its first (2 s: ticks 250 to 400); the next stage asked for at 700
    // was refused for want of points.
    EXPECT_EQ(upgrades.Back()->GetIStarBaseUpgrade()->GetCurrentStage(), 2);
    EXPECT_EQ(upgrades.Front()->GetIStarBaseUpgrade()->GetCurrentStage(), 1);
    EXPECT_EQ(upgrades.Front()->GetIStarBaseUpgrade()->GetQueuedStageCount(false), 0);
    // Culture 1 + 1 shows the second mesh; antimatter from none to 100
    // filled the pool.
    EXPECT_EQ(static_cast<StarBase&>(*base).CurrentMeshIndex(), 1);
    EXPECT_EQ(base->GetIAntiMatterPool()->GetAntiMatter(), 100.0f);
    EXPECT_EQ(base->GetIDamage()->GetBaseMaxHullPoints(), 1500.0f);
}

TEST_F(OutpostScenario, ItGoesOnThroughASaveInText)
{
    RunThroughASave(false);
}

TEST_F(OutpostScenario, ItGoesOnThroughASaveInBinary)
{
    RunThroughASave(true);
}

// --- Saved state as outside data ----------------------------------------------------------------

TEST_F(OutpostScenario, ASavedOutpostKeepsOnlyItsOwnUpgradesAndStagesItsLinesHave)
{
    scenario.RunTicks(kOutpostSaveTick);
    std::string saved = scenario.Save(false);
    const std::string hull = std::to_string(Base().GetUpgrades().Front()->id);
    const std::string trade = std::to_string(Base().GetUpgrades().Back()->id);
    const auto replace = [&saved](const std::string& from, const std::string& to) {
        const size_t at = saved.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    };
    // The list names the planet and the hull line twice.
    replace("\tstarBaseUpgrades 2\r\n\tid " + hull + "\r\n",
            "\tstarBaseUpgrades 4\r\n\tid " + std::to_string(planet->id) + "\r\n\tid " + hull + "\r\n\tid " + hull +
                "\r\n");
    // The hull line stands past its last stage, the trade line holds twelve
    // queue times.
    replace("\tentityID " + hull + "\r\n\tstarBase\r\n\t\tentityID " + std::to_string(id) +
                "\r\n\tcurrentStage 0\r\n\tqueuedStageCount 1\r\n",
            "\tentityID " + hull + "\r\n\tstarBase\r\n\t\tentityID " + std::to_string(id) +
                "\r\n\tcurrentStage 7\r\n\tqueuedStageCount 5\r\n");
    const std::string tradeTimes = "\tentityID " + trade + "\r\n";
    const size_t tradeAt = saved.find(tradeTimes);
    ASSERT_NE(tradeAt, std::string::npos);
    const size_t countAt = saved.find("\tqueuedTimesCount 10\r\n", tradeAt);
    ASSERT_NE(countAt, std::string::npos);
    saved.replace(countAt, 23, "\tqueuedTimesCount 12\r\n\tqueuedTime 0.00 Bits=0\r\n\tqueuedTime 0.00 Bits=0\r\n");

    TestKit::ReportCapture capture;
    EXPECT_FALSE(scenario.Load(saved)) << "its checksum no longer matches";
    // The loaded outpost looks for its explosion, which the test data
    // lacks.
    const std::vector<std::u16string> expected = {
        u"ExplosionEffectGroup 'ExplosionStarBase' not found.",
        u"StarBaseUpgrade: the saved stage 7 with 5 queued is outside the 4 stages; held to them\n",
        u"queuedTimesCount exceeds the maximum allowed. 12 requested but only 10 allowed. If a larger number is "
        u"needed bug a programmer!\n"};
    EXPECT_EQ(capture.Messages(), expected);
    starBase = scenario.World().FindEntityByID(id);
    ASSERT_NE(starBase, nullptr);
    EXPECT_EQ(TestKit::IdsOf(Base().GetUpgrades()), (std::vector<int32_t>{std::stoi(hull), std::stoi(trade)}));
    EXPECT_EQ(Hull().GetCurrentStage(), 3);
    EXPECT_EQ(Hull().GetQueuedStageCount(false), 0);
    EXPECT_EQ(Trade().GetCurrentStage(), 2);
    // What follows the lines was read in step.
    scenario.RunTicks(200);
}

// A saved explosion index below -1 names nothing, and a negative time is
// no time: both are reported and cleared.
TEST_F(OutpostScenario, ASavedExplosionOfNoIndexOrTimeIsCleared)
{
    scenario.RunTicks(kOutpostSaveTick);
    std::string saved = scenario.Save(false);
    const std::string explosion = "\tdefIndex -1\r\n\tisStarted FALSE\r\n\ttotalTimeElapsed 0.00 Bits=0\r\n";
    // The star base's own, not a ship's.
    const size_t at = saved.find(explosion, saved.find("\tentityDefName \"StarBaseOutpost\""));
    ASSERT_NE(at, std::string::npos);
    saved.replace(at, explosion.size(), "\tdefIndex -7\r\n\tisStarted FALSE\r\n\ttotalTimeElapsed -2.50 Bits=-1071644672\r\n");
    TestKit::ReportCapture capture;
    EXPECT_TRUE(scenario.Load(saved)) << "cleared, they are what was saved before";
    const std::vector<std::u16string> expected = {
        u"ExplosionEffectGroup 'ExplosionStarBase' not found.",
        u"StarBase: the saved explosion index -7 names no explosion; none is taken\n",
        u"StarBase: the saved explosion time is not a time; 0 is taken\n"};
    EXPECT_EQ(capture.Messages(), expected);
    const StarBase& loaded = static_cast<StarBase&>(*scenario.World().FindEntityByID(id));
    EXPECT_EQ(loaded.Explosion().variant, -1);
    EXPECT_EQ(loaded.Explosion().elapsed, 0.0f);
}

} // namespace
} // namespace Tarv

namespace Tarv {
namespace {

// --- A star base built over time: a pinned trace through a save ------------------------------

// The neutral scalar at 0.025 makes the build 3 s (six steps of the star-base
// pass) and a trade stage a step; the trade stage queued at tick 30 waits
// for the construction. Saved at tick 150, half built.
constexpr int32_t kConstructionTicks = 800;
constexpr int32_t kConstructionSaveTick = 150;

const std::vector<TracePoint>& ConstructionTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, -339961540},  {100, 458514599}, {200, 1707530099},  {300, 847305470},
        {400, 1991982058}, {500, -1564306912}, {600, 1053233273}, {700, 192864358}};
    return pinned;
}

class ConstructionScenario : public StarBaseUnderConstruction {
protected:
    void SetUp() override
    {
        GetGameplayConstants().starBase.neutralOrbitBodyBuildTimeScalar = 0.025f;
        StarBaseUnderConstruction::SetUp();
        id = starBase->id;
        scenario.actions = [this](GalaxyScenario& world, int32_t tick) {
            if (tick == 30)
                TradeOf(*world.World().FindEntityByID(id)).QueueNextStage();
        };
    }

    int32_t id = -1;
};

TEST_F(ConstructionScenario, ItsTraceIsPinned)
{
    scenario.RunTicks(kConstructionTicks);
    EXPECT_EQ(scenario.Trace(), ConstructionTrace());
    Entity* base = scenario.World().FindEntityByID(id);
    EXPECT_TRUE(base->GetIBuildOverTime()->IsConstructionFinished());
    EXPECT_EQ(TradeOf(*base).GetCurrentStage(), 1);
}

TEST_F(ConstructionScenario, HalfBuiltItGoesOnAlikeThroughASaveInEitherEncoding)
{
    const auto halfBuilt = [this](const TestKit::SavePoint&) {
        EXPECT_FALSE(Building().IsConstructionFinished());
        EXPECT_GT(Building().nextConstructionPerc, 0.0f);
    };
    scenario.RunThroughSaves(kConstructionTicks, TestKit::SavePointsAt({kConstructionSaveTick}),
                             {.beforeSave = halfBuilt});
    EXPECT_EQ(scenario.Trace(), ConstructionTrace());
}

} // namespace
} // namespace Tarv

namespace Tarv {
namespace {

// --- An armed star base: a weapons stage raises its damage as it fights ------------------------

// The bastion of player 0 fires a beam of 120 at its front every 4 s
// (range 5500) and an autocannon of 18 a side that waits for a
// "WeaponUpgradeLevel" of 1. It cannot move, so it waits for its targets
// to come. An armed raider of player 1 stands 3000 from it. Its weapons
// line's first stage (100 credits, 2 s), queued at tick 20, runs a quarter
// a step of the star-base pass from tick 50 and completes at tick 200 with
// "WeaponDamage" 0.5 and level 1: the beam deals 1.5 x 120 = 180 from then
// on, and the autocannon 27 a side joins it. Saved at tick 120, mid-stage
// and mid-fight.
constexpr int32_t kBastionTicks = 1500;
constexpr int32_t kBastionSaveTick = 120;
constexpr int32_t kBastionStageTick = 200;

const std::vector<TracePoint>& BastionTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, 1907327878},   {100, 347432057},    {200, -1834023418},  {300, 1543658762}, {400, -534772082},
        {500, 2000531513},   {600, -1932172070},  {700, -54190218},  {800, 2086465979},  {900, -1693301795},
        {1000, -312368710}, {1100, -479077805},  {1200, -965828535},  {1300, -1008121968}, {1400, 407592865}};
    return pinned;
}

class BastionScenario : public StarBaseWorld {
protected:
    BastionScenario() { starBaseName = u"StarBaseBastion"; }
    void SetUp() override
    {
        StarBaseWorld::SetUp();
        id = starBase->id;
        raider = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 3000.0f}, 1);
        scenario.ArmShip(*raider);
        raiderId = raider->id;
        scenario.Flush();
        scenario.actions = [this](GalaxyScenario& world, int32_t tick) {
            if (tick == 20)
                WeaponsOf(*world.World().FindEntityByID(id)).QueueNextStage();
        };
    }
    static IStarBaseUpgrade& WeaponsOf(Entity& base)
    {
        return *base.GetIStarBase()->GetUpgrades().Back()->GetIStarBaseUpgrade();
    }
    const IWeapon& WeaponAt(int32_t index) const
    {
        return *starBase->GetIWeaponOwner()->Weapons()[index]->GetIWeapon();
    }
    float DamageDone() const
    {
        const IStats& stats = *starBase->GetIStats();
        return stats.Get(StatType::HullDamageDone) + stats.Get(StatType::ShieldDamageDone);
    }

    TestKit::ScopedCombatConstants combat;
    int32_t id = -1;
    Entity* raider = nullptr;
    int32_t raiderId = -1;
};

TEST_F(BastionScenario, ItsWeaponsStageRaisesTheDamageOfTheWeaponsItFightsTheRaiderWith)
{
    IAttacker& attacker = *starBase->GetIAttacker();
    ASSERT_EQ(starBase->GetIWeaponOwner()->Weapons().Count(), 2);
    EXPECT_FALSE(attacker.canMoveToAttack);
    EXPECT_EQ(attacker.autoAttackRange, AutoAttackRangeType::None);
    EXPECT_EQ(WeaponAt(0).GetDamagePerBank(WeaponBank::FRONT), 120.0f);
    EXPECT_TRUE(WeaponAt(1).IsBlocked());

    // The beam has fired; its damage lands as the beam ends (back-loaded).
    scenario.RunTicks(kBastionStageTick);
    EXPECT_EQ(WeaponsOf(*starBase).GetCurrentStage(), 0);
    EXPECT_EQ(attacker.GetCurrentTarget(), raider);
    EXPECT_EQ(WeaponAt(0).GetDamagePerBank(WeaponBank::FRONT), 120.0f);

    // The star-base pass at tick 200 completes the stage.
    scenario.RunTicks(1);
    EXPECT_EQ(WeaponsOf(*starBase).GetCurrentStage(), 1);
    EXPECT_EQ(starBase->GetIWeaponOwner()->GetDamageMultiplier(), 1.5f);
    EXPECT_EQ(WeaponAt(0).GetDamagePerBank(WeaponBank::FRONT), 180.0f);
    EXPECT_FALSE(WeaponAt(1).IsBlocked());
    EXPECT_EQ(WeaponAt(1).GetDamagePerBank(WeaponBank::LEFT), 27.0f);
    EXPECT_EQ(WeaponAt(1).GetDamagePerBank(WeaponBank::FRONT), 0.0f);

    // The volley fired before the stage lands whole on the raider's
    // shields; the next, fired after it, carries more (180 less what the
    // raider's shields mitigate).
    scenario.RunTicks(100);
    const float first = DamageDone();
    EXPECT_EQ(first, 120.0f);
    scenario.RunTicks(300);
    EXPECT_GT(DamageDone() - first, 120.0f);

    scenario.RunTicks(kBastionTicks - kBastionStageTick - 401);
    EXPECT_EQ(scenario.Trace(), BastionTrace());
    // The raider was fought: it is gone or worse for it.
    Entity* hit = scenario.World().FindEntityByID(raiderId);
    EXPECT_TRUE(!hit || hit->GetIDamage()->IsDying() ||
                hit->GetIDamage()->GetHullPoints() < hit->GetIDamage()->GetMaxHullPoints());
}

TEST_F(BastionScenario, ItGoesOnAlikeThroughASaveInEitherEncoding)
{
    scenario.afterLoad = [this] { starBase = scenario.World().FindEntityByID(id); };
    const auto armed = [this](const TestKit::SavePoint&) {
        ASSERT_NE(starBase, nullptr);
        EXPECT_EQ(starBase->GetIWeaponOwner()->Weapons().Count(), 2);
    };
    scenario.RunThroughSaves(kBastionTicks, TestKit::SavePointsAt({kBastionSaveTick}), {.afterLoad = armed});
    EXPECT_EQ(scenario.Trace(), BastionTrace());
}

// f(the "WeaponDamage" total + the owner's research), f(m) = 1 + m for
// m >= 0 and 1 / (1 - m) below; extra targets a bank from the whole part of
// the owner's research; an unowned star base has no research.
TEST_F(BastionScenario, ItsDamageFactorAddsItsOwnersResearchToItsUpgrades)
{
    struct Case {
        int32_t stages;
        float damageResearch;
        float targetResearch;
        bool owned;
        float factor;
        int32_t extraTargets;
    };
    const Case cases[] = {
        {0, 0.0f, 0.0f, true, 1.0f, 0},  {0, -1.0f, 2.0f, true, 0.5f, 2},    {1, 0.0f, 0.0f, true, 1.5f, 0},
        {1, 0.25f, 1.9f, true, 1.75f, 1}, {2, 0.5f, 1.0f, false, 2.0f, 0},
    };
    PlayerResearch& research = Owner().research;
    IWeaponOwner& weapons = *starBase->GetIWeaponOwner();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stages << " stages, research " << c.damageResearch);
        while (WeaponsOf(*starBase).GetCurrentStage() < c.stages)
            WeaponsOf(*starBase).CompleteStage();
        research.SetCurrentTotal(ResearchFloatModifier::StarBaseWeaponDamageAdjustment, c.damageResearch);
        research.SetCurrentTotal(ResearchFloatModifier::StarBaseWeaponTargetPerBankAdjustment, c.targetResearch);
        if (!c.owned)
            starBase->GetIPlayerOwned()->SetPlayerIndex(-1, false);
        EXPECT_EQ(weapons.GetDamageMultiplier(), c.factor);
        EXPECT_EQ(weapons.GetExtraTargetsPerBank(), c.extraTargets);
    }
}

// Built over 120 s, it is not operational for these 3 s: it neither picks
// the raider nor fires at it.
class BastionUnderConstruction : public BastionScenario {
protected:
    BastionUnderConstruction() { finishBuilding = false; }
};

TEST_F(BastionUnderConstruction, ItHoldsItsFireUntilItIsBuilt)
{
    scenario.RunTicks(300);
    EXPECT_FALSE(starBase->GetIBuildOverTime()->IsConstructionFinished());
    EXPECT_EQ(starBase->GetIOrder()->GetReadiness(), IOrder::Readiness::NotReady);
    EXPECT_EQ(starBase->GetIAttacker()->GetCurrentTarget(), nullptr);
    EXPECT_EQ(DamageDone(), 0.0f);
}

TEST_F(StarBaseWorld, ItsTradeStagesMakeItATradePortOfItsOwnersNetwork)
{
    ITradePort& port = *starBase->GetITradePort();
    EXPECT_FALSE(port.IsActive());
    EXPECT_FALSE(Owner().entities.ownedTradePorts.Contains(starBase));
    Trade().QueueNextStage();
    Steps(2);
    EXPECT_EQ(Trade().GetCurrentStage(), 1);
    EXPECT_GT(port.GetBaseTradeIncome(), 0.0f);
    EXPECT_TRUE(port.IsActive());
    EXPECT_TRUE(Owner().entities.ownedTradePorts.Contains(starBase));
    EXPECT_TRUE(Owner().entities.ownedTradePortOrbitBodies.Contains(planet));
    // Trading, it sends its first cargo ship from its planet at the next
    // step; the next is due a respawn time (60 s) later.
    Steps(1);
    const EntityList& ships = port.GetController().cargoShips;
    ASSERT_EQ(ships.Count(), 1);
    EXPECT_EQ(GetEntityPlayerIndex(ships.Front()), 0);
    EXPECT_EQ(GetEntityOrbitBody(ships.Front()), planet);
    Steps(4);
    EXPECT_EQ(ships.Count(), 1);
    // Taken over, it trades for its new owner.
    starBase->GetIPlayerOwned()->SetPlayerIndex(1, false);
    EXPECT_FALSE(Owner().entities.ownedTradePorts.Contains(starBase));
    EXPECT_TRUE(scenario.PlayerAt(1).entities.ownedTradePorts.Contains(starBase));
}

// --- Under its own power: an outpost given a drive is ordered to a point ------------------------

// The point, from the planet; the outpost starts 2000 units from it.
const Vector3 kStarBaseDrivePoint{6000.0f, 0.0f, 3000.0f};
constexpr int32_t kDriveTicks = 3000;
constexpr int32_t kDriveSaveTick = 300;

const std::vector<TracePoint>& DriveTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, -1791049259},   {100, -1800277815}, {200, 1313780251},   {300, 1399024749},   {400, 1039617843},
        {500, -1381210249}, {600, -776298240},  {700, 1718168484},   {800, 598392287},    {900, -2038796754},
        {1000, 318096548},  {1100, 1427099861}, {1200, 1545138074},  {1300, -420941508},  {1400, -559097262},
        {1500, 609597185},  {1600, 2011984101}, {1700, -1314547379}, {1800, -1483680235}, {1900, 1719966332},
        {2000, 1992867126}, {2100, -949945124}, {2200, -364880483},  {2300, 1660497790},  {2400, 1808224834},
        {2500, -1713696356}, {2600, 1041931169}, {2700, 310758096},  {2800, -1948853010}, {2900, 1874081430}};
    return pinned;
}

class DrivenStarBase : public StarBaseWorld {
protected:
    void SetUp() override
    {
        StarBaseWorld::SetUp();
        // This scenario's own definition: the outposts of the data files
        // do not move.
        IShipPhysicsDefinition& drive = static_cast<StarBaseDef&>(*starBase->definition).shipPhysicsDefinition;
        drive.maxAccelerationLinear = 100.0f;
        drive.maxDecelerationLinear = 100.0f;
        drive.maxSpeedLinear = 300.0f;
        starBase->GetIOrder()->IssueMoveArbitraryOrder(planet, kStarBaseDrivePoint, IOrder::kReplaceAndLeaveFormation);
    }
    float DistanceToThePoint() const
    {
        const GalaxyPosition point = planet->GetISpatial()->GetBasis().position.Offset(kStarBaseDrivePoint);
        return Vector3Length(point.GetOffsetTo(starBase->GetISpatial()->GetBasis().position));
    }
    void RunThroughASave(bool binary)
    {
        scenario.RunThroughSaves(kDriveTicks, {{kDriveSaveTick, binary}});
        EXPECT_EQ(scenario.Trace(), DriveTrace());
    }
};

TEST_F(DrivenStarBase, ItFliesToThePointAndStopsThere)
{
    EXPECT_EQ(starBase->GetIShipPhysics()->GetArrivalTolerance(), 0.25f * starBase->GetISpatial()->GetRadius());
    const float start = DistanceToThePoint();
    scenario.RunTicks(kDriveTicks);
    EXPECT_TRUE(starBase->GetIMove()->IsEmpty());
    EXPECT_LT(DistanceToThePoint(), std::max(100.0f, starBase->GetIShipPhysics()->GetArrivalTolerance()));
    EXPECT_LT(DistanceToThePoint(), start);
    EXPECT_EQ(Vector3Length(starBase->GetIRigidBody()->LinearVelocity()), 0.0f);
    EXPECT_EQ(scenario.Trace(), DriveTrace());
}

TEST_F(DrivenStarBase, ItFliesOnAlikeThroughASaveInText)
{
    RunThroughASave(false);
}

TEST_F(DrivenStarBase, ItFliesOnAlikeThroughASaveInBinary)
{
    RunThroughASave(true);
}

} // namespace
} // namespace Tarv
