// Pirate raids over a real galaxy: the choice of the player to raid, the
// warning, the fleet sent at one of its planets and its strength.
//
// The galaxy's own raid system, its updates called at the game times set
// here unless a test runs the galaxy. One star holds the pirates'
// base (player 10), player 0's planet and player 1's two planets: lanes run
// from the base to player 0's planet and to player 1's first, and on from
// there to its second. Players 0 to 2 are human.
//
// The tuning set here: the first warning 10.5 s after the start, the
// launch 5.5 s after a warning, the next warning 60.5 s after a launch;
// strength 0.1 a normal player's planet and 0.0005 a unit of bounty, per
// player still in the game; fleets of 16 points at strength 0 and 48 at 1.
#include "ai/player/MissionPlanner.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/PlayerMiscStat.h"
#include "facets/combat/IAttacker.h"
#include "facets/constants/PirateRaidDef.h"
#include "facets/events/GameEvent.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IMissionKinds.h"
#include "facets/planets/state/IPlanet.h"
#include "galaxy/PirateRaidSystem.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::ScenarioPlayer;

constexpr int32_t kPirates = 10;

SpawnShips OneRequired(const char16_t* type, int32_t count)
{
    SpawnShipsRequiredEntity entity;
    entity.type = EntityDefName(type);
    entity.minCount = entity.maxCount = count;
    SpawnShips list;
    list.requiredEntities.PushBack(entity);
    return list;
}

void SetRaidTuning(PirateRaidDef& raid)
{
    raid.arrivalDelayTime = 1.0f;
    raid.minSupply = 16.0f;
    raid.maxSupply = 48.0f;
    raid.strengthPerOwnedPlanet = 0.1f;
    raid.strengthPerBounty = 0.0005f;
    raid.firstWarningTime = 10.5f;
    raid.normalWarningTime = 60.5f;
    raid.minSendRaidTime = 5.5f;
    raid.maxSendRaidTime = 5.5f;
    const float thresholds[] = {0.0f, 0.05f, 0.5f, 0.8f, 0.9f};
    for (int32_t tier = 0; tier < PirateRaidDef::kStrengthTierCount; ++tier)
        raid.raidStrengthThresholds[tier] = thresholds[tier];
    // Tier 1 sends frigates of 8 points each; the others one ship of a
    // kind of their own.
    raid.raidCompositions[0] = OneRequired(u"FrigatePicket", 1);
    raid.raidCompositions[1] = OneRequired(u"FrigateLancer", 3);
    raid.raidCompositions[4] = OneRequired(u"CapitalShipCruiser", 1);
}

// The world of the raids, its players and planets placed, the computer
// players' mission planner installed and the raid tuning set.
struct RaidWorld {
    RaidWorld()
    {
        SetRaidTuning(constants->pirateRaidDef);
        std::vector<ScenarioPlayer> players;
        for (int32_t slot = 0; slot < 3; ++slot)
            players.emplace_back(slot, u"PlayerSurveyor", PlayerSlotStatus::Human,
                                 static_cast<int32_t>(PlayerAIDifficulty::Medium), -1, Price(1000.0f, 0.0f, 0.0f));
        scenario.PlacePlayers(players);
        pirates = scenario.AddPiratePlayer();
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        base = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 150000.0f});
        home0 = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        home1 = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        colony1 = scenario.PlacePlanet(u"PlanetTerran", *star, {-300000.0f, 0.0f, 0.0f});
        scenario.Connect(*base, *home0);
        scenario.Connect(*base, *home1);
        scenario.Connect(*home1, *colony1);
        scenario.Flush();
        Own(base, kPirates);
        Own(home0, 0);
        Own(home1, 1);
        Own(colony1, 1);
        scenario.Flush();
        planner = std::make_unique<MissionPlanner>(scenario.World());
    }

    static void Own(Entity* planet, int32_t player)
    {
        planet->GetIPlayerOwned()->SetPlayerIndex(player, false);
        planet->GetIPlanet()->ResetHealthAndAllegiance();
    }
    void PlaceBounty(int32_t from, int32_t on, float amount)
    {
        scenario.PlayerAt(from).economy.PlaceBounty(on, amount, true);
    }
    Entity* Player(int32_t index) { return &scenario.PlayerAt(index).Self(); }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    TestKit::RecordedGameEvents events;
    std::unique_ptr<MissionPlanner> planner;
    Entity* pirates = nullptr;
    Entity* base = nullptr;
    Entity* home0 = nullptr;
    Entity* home1 = nullptr;
    Entity* colony1 = nullptr;
};

class PirateWorld : public ::testing::Test, public RaidWorld {
protected:
    PirateWorld() { raids.Start(); }

    // The raid system's update at the game time.
    void UpdateAt(double seconds)
    {
        scenario.Clock().seconds = seconds;
        raids.Update();
        scenario.Flush();
    }

    PirateRaidSystem& raids = scenario.World().PirateRaids();
};

TEST_F(PirateWorld, TheLargestBountyIsWarnedAndRaidedFromTheBase)
{
    PlaceBounty(2, 1, 400.0f);
    PlaceBounty(2, 0, 100.0f);
    EXPECT_EQ(raids.state, PirateRaidSystem::kWaitingToWarn);
    EXPECT_FLOAT_EQ(raids.GetTimeToNextWarning(), 10.5f);
    // Before the wait is over: the target is chosen, nobody warned.
    UpdateAt(10.0);
    EXPECT_EQ(raids.currentTargetPlayer, Player(1));
    EXPECT_TRUE(events.events.empty());
    UpdateAt(11.0);
    EXPECT_EQ(raids.state, PirateRaidSystem::kWarned);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].type, GameEventType::PirateRaidImminent);
    EXPECT_EQ(raids.finishWaitingTime, 16.5f);
    EXPECT_EQ(raids.totalWaitingTime, 10.5f);
    UpdateAt(16.0);
    EXPECT_EQ(raids.state, PirateRaidSystem::kWarned);

    UpdateAt(17.0);
    ASSERT_EQ(events.events.size(), 2u);
    EXPECT_EQ(events.events[1].type, GameEventType::PirateRaidLaunched);
    EXPECT_EQ(raids.state, PirateRaidSystem::kWaitingToWarn);
    EXPECT_EQ(raids.currentTargetPlayer, nullptr);
    EXPECT_EQ(raids.finishWaitingTime, 77.5f);
    EXPECT_EQ(raids.totalWaitingTime, 60.5f);
    EXPECT_EQ(scenario.PlayerAt(1).stats.playerMiscStats[PlayerMiscStat::ChosenAsPirateAttackTarget], 1.0f);
    // Strength: 3 planets x 0.1 and 500 bounty x 0.0005 over 3 players,
    // 0.1 + 0.0833 = 0.1833: tier 1, a fleet of 16 + 0.1833 x 32 = 21.9
    // points, which holds two of the three frigates asked.
    ASSERT_EQ(raids.currentRaidMissions.Count(), 1);
    Entity* mission = raids.currentRaidMissions.Front();
    const IMission& raid = *mission->GetIMission();
    EXPECT_TRUE(raid.target == home1 || raid.target == colony1);
    EXPECT_EQ(mission->GetIMissionRaid()->returnPlanet, base);
    ASSERT_EQ(raid.roster.Count(), 2);
    for (Entity* ship : raid.roster) {
        EXPECT_EQ(ship->GetIPlayerOwned()->GetPlayerIndex(), kPirates);
        EXPECT_EQ(ship->GetIAttacker()->autoAttackRange, AutoAttackRangeType::GravityWell);
        EXPECT_EQ(std::u16string(ship->definition->name.View()), u"FrigateLancer");
    }
}

TEST_F(PirateWorld, OnlyAStrictlyLargerBountyTakesTheTargetOver)
{
    // Asked again after each change, as the bounty code asks: an equal
    // bounty keeps the target, a larger one takes it.
    PlaceBounty(2, 0, 100.0f);
    raids.ChooseTarget();
    EXPECT_EQ(raids.currentTargetPlayer, Player(0));
    PlaceBounty(2, 1, 100.0f);
    raids.ChooseTarget();
    EXPECT_EQ(raids.currentTargetPlayer, Player(0));
    PlaceBounty(0, 1, 1.0f);
    raids.ChooseTarget();
    EXPECT_EQ(raids.currentTargetPlayer, Player(1));
}

TEST_F(PirateWorld, EqualBountiesAreDrawnBetween)
{
    // No bounty anywhere: each of the three players is drawn in turn, the
    // index trunc(r x 3) of the players in index order.
    std::set<Entity*> drawn;
    for (int32_t round = 0; round < 40; ++round) {
        raids.currentTargetPlayer = nullptr;
        raids.ChooseTarget();
        drawn.insert(raids.currentTargetPlayer);
    }
    EXPECT_EQ(drawn, (std::set<Entity*>{Player(0), Player(1), Player(2)}));
    // Once chosen, it stays: the others' bounty is not larger.
    Entity* chosen = raids.currentTargetPlayer;
    raids.ChooseTarget();
    EXPECT_EQ(raids.currentTargetPlayer, chosen);
}

TEST_F(PirateWorld, WithPiratesOffOrWithoutABaseNothingHappens)
{
    PlaceBounty(2, 1, 400.0f);
    scenario.World().gameOptions.arePiratesActive = false;
    UpdateAt(11.0);
    EXPECT_EQ(raids.state, PirateRaidSystem::kIdle);
    EXPECT_EQ(raids.currentTargetPlayer, nullptr);
    // Idle holds until the next start, whatever the options.
    scenario.World().gameOptions.arePiratesActive = true;
    UpdateAt(17.0);
    UpdateAt(30.0);
    EXPECT_EQ(raids.state, PirateRaidSystem::kIdle);
    EXPECT_TRUE(events.events.empty());
    EXPECT_TRUE(raids.currentRaidMissions.IsEmpty());

    raids.Start();
    Own(base, 0);
    UpdateAt(41.0);
    EXPECT_EQ(raids.state, PirateRaidSystem::kIdle);
    EXPECT_TRUE(events.events.empty());
}

TEST_F(PirateWorld, TheStrengthPicksTheComposition)
{
    // 3 planets over 3 players: 0.1, tier 1.
    EXPECT_EQ(raids.GetStrengthTier(raids.ComputeStrength()), 1);
    struct Case {
        float sum;
        int32_t tier;
    };
    const Case cases[] = {{-1.0f, 0}, {0.0f, 0}, {0.049f, 0}, {0.05f, 1}, {0.85f, 3}, {0.9f, 4}, {5.0f, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(raids.GetStrengthTier(Vector3{c.sum, 0.0f, 0.0f}), c.tier) << c.sum;
    // 6000 bounty: 0.1 + 3 / 3 = 1.1, scaled to a sum of 1.
    PlaceBounty(2, 1, 1000.0f);
    scenario.PlayerAt(0).economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromDebug, 5000.0f);
    PlaceBounty(0, 1, 5000.0f);
    const Vector3 strength = raids.ComputeStrength();
    EXPECT_FLOAT_EQ(strength.x, 0.1f / 1.1f);
    EXPECT_FLOAT_EQ(strength.z, 1.0f / 1.1f);
    EXPECT_EQ(raids.GetStrengthTier(strength), 4);
}

TEST_F(PirateWorld, ARaidMissionLeavesTheListWhenItLeavesTheGame)
{
    PlaceBounty(2, 1, 400.0f);
    UpdateAt(11.0);
    UpdateAt(17.0);
    ASSERT_EQ(raids.currentRaidMissions.Count(), 1);
    // The mission leaves the game: the raid system lets go of it.
    Entity* mission = raids.currentRaidMissions.Front();
    raids.OnEntityRemoved(*mission);
    EXPECT_TRUE(raids.currentRaidMissions.IsEmpty());
    EXPECT_FALSE(raids.IsPlayerRaided(1));
}

// --- In the galaxy ------------------------------------------------------------------

// The galaxy's raids every 100 ticks (0.01 s a tick), the game started at
// tick 0: the first wait ends at 10.5 s, so tick 1100 warns (tick 1000 is
// 10 s) and the launch wait of 5.5 s ends for tick 1700; the next warning
// comes 60.5 s later at 77.5 s: tick 7800, and its launch at tick 8400.
struct RaidNews {
    int32_t tick;
    GameEventType type;
    bool operator==(const RaidNews&) const = default;
};

void PrintTo(const RaidNews& news, std::ostream* out)
{
    *out << "{" << news.tick << ", " << static_cast<int32_t>(news.type) << "}";
}

constexpr int32_t kRaidTicks = 9000;
constexpr int32_t kRaidSaveTick = 2000;

void StartRaids(RaidWorld& world, std::vector<RaidNews>& news)
{
    world.scenario.World().Start();
    world.PlaceBounty(2, 1, 400.0f);
    world.scenario.actions = [&world, &news](GalaxyScenario&, int32_t tick) {
        // What the previous tick posted.
        while (news.size() < world.events.events.size())
            news.push_back({tick - 1, world.events.events[news.size()].type});
    };
}

TEST(PirateRaids, InTheGalaxyARaidComesOnItsTicksAndGoesOnThroughASave)
{
    RaidWorld whole;
    std::vector<RaidNews> news;
    StartRaids(whole, news);
    whole.scenario.RunTicks(kRaidTicks);
    const std::vector<RaidNews> expected = {{1100, GameEventType::PirateRaidImminent},
                                            {1700, GameEventType::PirateRaidLaunched},
                                            {7800, GameEventType::PirateRaidImminent},
                                            {8400, GameEventType::PirateRaidLaunched}};
    EXPECT_EQ(news, expected);
    EXPECT_EQ(whole.scenario.PlayerAt(1).stats.playerMiscStats[PlayerMiscStat::ChosenAsPirateAttackTarget], 2.0f);
    EXPECT_EQ(TestKit::FoldTrace(whole.scenario.Trace()), -496394252);
    for (const bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        RaidWorld world;
        std::vector<RaidNews> resumed;
        StartRaids(world, resumed);
        world.scenario.RunTicks(kRaidSaveTick);
        ASSERT_EQ(world.scenario.World().PirateRaids().currentRaidMissions.Count(), 1);
        world.planner.reset();
        ASSERT_TRUE(world.scenario.Reload(binary));
        world.planner = std::make_unique<MissionPlanner>(world.scenario.World());
        EXPECT_EQ(world.scenario.World().PirateRaids().currentRaidMissions.Count(), 1);
        world.scenario.RunTicks(kRaidTicks - kRaidSaveTick);
        EXPECT_EQ(world.scenario.Trace(), whole.scenario.Trace());
    }
}

} // namespace
} // namespace Tarv
