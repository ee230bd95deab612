// A computer player's attack-planet missions in a small galaxy: one star
// with three Terran planets in a row of phase lanes, home - relay - target.
// Player 0, the local human, holds the target; player 1, the computer,
// holds home. The computer player's missions are made through its mission
// management and run once a second (every 10 ticks).
#include "ai/missions/MissionManagement.h"
#include "ai/player/MissionPlanner.h"
#include "entity/model/Entity.h"
#include "entitytypes/missions/Mission_AttackPlanet.h"
#include "facets/ICheckSum.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/combat/IDamage.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/AttackCapableShip.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IOrder.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/movement/OrderKind.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/DebugTextRender.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/AttackMissionLog.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingMissionPlanner.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::IdsOf;
using TestKit::TracePoint;

const GalaxyPosition kAttackWorldStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kDefender = 0;
constexpr int32_t kAttacker = 1;
constexpr int32_t kAttackMissionPeriodTicks = 10;
// Ticks for the sensors to find the computer player's bodies.
constexpr int32_t kSettleTicks = 20;

// The world, made by each test of the attack world and by the runs of the
// attack scenario that its tests share.
class AttackGalaxy {
public:
    AttackGalaxy()
    {
        TestKit::SetSureHits(constants->damage);
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kAttackWorldStar);
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        relay = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 150000.0f, 0.0f});
        target = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        scenario.Connect(*home, *relay);
        scenario.Connect(*relay, *target);
        scenario.Flush();
        scenario.World().Start();
        for (auto [planet, owner] : {std::pair{home, kAttacker}, std::pair{target, kDefender}}) {
            planet->GetIPlanet()->BeginColonizing(owner, 0.0f);
            planet->GetIPlanet()->Colonize(false);
        }
        scenario.Flush();
        planner = std::make_unique<MissionPlanner>(scenario.World());
        // The computer player has seen every planet.
        for (Entity* planet : {home, relay, target})
            planet->GetIOrbitBody()->Knowledge().RecordDetectionNow(kAttacker);
        // The planner and the planets of a loaded galaxy.
        scenario.beforeLoad = [this] { planner.reset(); };
        scenario.afterLoad = [this, homeId = home->id, relayId = relay->id, targetId = target->id] {
            home = scenario.World().FindEntityByID(homeId);
            relay = scenario.World().FindEntityByID(relayId);
            target = scenario.World().FindEntityByID(targetId);
            planner = std::make_unique<MissionPlanner>(scenario.World());
        };
    }

    MissionManagement& Missions() { return *planner->For(kAttacker); }

    Entity* Ship(std::u16string_view definition, Entity& at, float offset = 4000.0f)
    {
        return scenario.PlaceBuiltShip(definition, at, {offset, 0.0f, 0.0f}, kAttacker);
    }

    Mission_AttackPlanet& Attack(Entity* planet, int32_t objective, int32_t source = kAttacker)
    {
        Entity* mission = Missions().CreateAttackPlanetMission(planet, objective, source);
        scenario.Flush();
        return static_cast<Mission_AttackPlanet&>(*mission->GetIMission());
    }

    PlayerOrbitBodyInfo& Known(Entity* body)
    {
        return *body->GetIOrbitBody()->Knowledge().GetPlayerInfo(kAttacker);
    }

    static Entity* MissionOfShip(const Entity* ship) { return ship->GetIMissionRosterMember()->GetMission(); }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    std::unique_ptr<MissionPlanner> planner;
    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* relay = nullptr;
    Entity* target = nullptr;
};

class AttackWorld : public testing::Test, protected AttackGalaxy {};

// --- Who may join an attack --------------------------------------------------------------------

TEST_F(AttackWorld, AttackCapableShipsByRoleAndAllowance)
{
    struct Case {
        const char16_t* definition;
        bool plain;
        bool withEveryRole;
    };
    // A capital ship that can attack joins; a lance frigate fights; a
    // picket is a scout, taken only when scouts are allowed; colony and
    // cargo frigates never join.
    const Case cases[] = {{u"CapitalShipCruiser", true, true},
                          {u"FrigateLancer", true, true},
                          {u"FrigatePicket", false, true},
                          {u"FrigateColony", false, false},
                          {u"FrigateCargo", false, false}};
    for (const Case& c : cases) {
        Entity* ship = Ship(c.definition, *home);
        EXPECT_EQ(IsAttackCapableShip(*ship, {}), c.plain) << TestKit::Narrow(c.definition);
        EXPECT_EQ(IsAttackCapableShip(*ship, {true, true, true, true}), c.withEveryRole)
            << TestKit::Narrow(c.definition);
    }
}

TEST_F(AttackWorld, DangerRatingsAtTheirLimits)
{
    // The owned side deals 1 a second and the enemy 1; with every bonus 1
    // the ratio is the enemy's hit points over the owned side's.
    struct Case {
        float ownedHitPoints;
        float enemyHitPoints;
        int32_t rating;
    };
    const Case cases[] = {{10.0f, 1.0f, 0}, {1.0f, 4.0f, 1}, {1.0f, 5.0f, 2}};
    PlayerOrbitBodyInfo& known = Known(relay);
    known.lastDetectedFleetInfoOfOwnedEntities.dps[0] = 1.0f;
    known.lastDetectedFleetInfoOfEnemyEntities.dps[0] = 1.0f;
    for (const Case& c : cases) {
        known.lastDetectedFleetInfoOfOwnedEntities.combatHitPoints[0] = c.ownedHitPoints;
        known.lastDetectedFleetInfoOfEnemyEntities.combatHitPoints[0] = c.enemyHitPoints;
        EXPECT_EQ(Mission_AttackPlanet::GetOrbitBodyDangerRating(kAttacker, relay, target), c.rating)
            << c.ownedHitPoints << " " << c.enemyHitPoints;
    }
    // The target itself and stars are never rated; no enemy damage is no
    // danger.
    EXPECT_EQ(Mission_AttackPlanet::GetOrbitBodyDangerRating(kAttacker, relay, relay), -1);
    EXPECT_EQ(Mission_AttackPlanet::GetOrbitBodyDangerRating(kAttacker, star, target), -1);
    EXPECT_EQ(Mission_AttackPlanet::GetOrbitBodyDangerRating(-1, relay, target), -1);
    known.lastDetectedFleetInfoOfEnemyEntities.dps[0] = 0.0f;
    EXPECT_EQ(Mission_AttackPlanet::GetOrbitBodyDangerRating(kAttacker, relay, target), 0);
}

// --- Assigning the roster ----------------------------------------------------------------------

TEST_F(AttackWorld, TheRosterIsAssignedAtTheFirstUpdateAndAgainTenSecondsLater)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", *home);
    scenario.RunTicks(kSettleTicks);
    Mission_AttackPlanet& mission = Attack(target, AttackObjective::kAttackPlanet);
    EXPECT_EQ(mission.state, Mission_AttackPlanet::kAssembleForLaunch);
    EXPECT_EQ(mission.priority, 10.0f);
    Missions().Update();
    EXPECT_EQ(IdsOf(mission.roster), std::vector<int32_t>{cruiser->id});
    // 0.2 s have passed: the next assignment is due at 10.2 s.
    EXPECT_FLOAT_EQ(mission.nextTimeToAssignAttackFleet, 10.2f);
    // Nothing defends the target, so one ship completes the roster.
    EXPECT_TRUE(mission.IsRosterComplete());
    Entity* lancer = Ship(u"FrigateLancer", *home, 6000.0f);
    scenario.RunTicks(999);
    Missions().Update();
    EXPECT_EQ(MissionOfShip(lancer), nullptr) << "9.99 s later";
    scenario.RunTicks(1);
    Missions().Update();
    EXPECT_EQ(MissionOfShip(lancer), &mission.Owner()) << "10 s later";
    EXPECT_FLOAT_EQ(mission.nextTimeToAssignAttackFleet, 20.2f);
}

TEST_F(AttackWorld, AnAllyRequestCountsItsRosterCompleteWithOneShip)
{
    // An enemy frigate at the neutral relay: a target an ally may ask the
    // computer player to attack.
    scenario.PlaceBuiltShip(u"FrigateLancer", *relay, {3000.0f, 0.0f, 0.0f}, kDefender);
    Entity* lancer = Ship(u"FrigateLancer", *home);
    scenario.RunTicks(kSettleTicks);
    ASSERT_FALSE(Known(relay).attackableEnemyChildren.IsEmpty());
    // The enemy there is known to be stronger than the lone frigate.
    Known(relay).lastDetectedFleetInfoOfEnemyEntities.dps[0] = 500.0f;
    Known(relay).lastDetectedFleetInfoOfEnemyEntities.combatHitPoints[1] = 100000.0f;
    Mission_AttackPlanet& request = Attack(relay, AttackObjective::kAllyRequestAttackPlanet, kDefender);
    EXPECT_EQ(request.priority, 16.0f);
    Missions().Update();
    EXPECT_EQ(IdsOf(request.roster), std::vector<int32_t>{lancer->id});
    EXPECT_TRUE(request.IsRosterComplete());
    EXPECT_FALSE(request.IsSiegeAllowed());
    // The same enemy keeps a mission of the computer player's own
    // incomplete.
    Mission_AttackPlanet& own = Attack(relay, AttackObjective::kClearOrbit);
    request.Stop();
    Missions().Update();
    EXPECT_EQ(MissionOfShip(lancer), &own.Owner());
    EXPECT_FALSE(own.IsRosterComplete());
}

TEST_F(AttackWorld, AnAllyRequestEndsOnceItsTargetHasBeenQuietForMoreThan180Seconds)
{
    // An enemy frigate without its weapons at the neutral relay makes it a
    // target of an ally's request; no shot hits, so it stays.
    for (FloatPerTargetType& chance : GetGameplayConstants().damage.chanceToHit)
        chance.capitalShip = chance.interceptor = chance.bomber = 0.0f;
    scenario.PlaceShip(u"FrigateColony", *relay, {3000.0f, 0.0f, 0.0f}, kDefender)->GetIDamage()->RestoreToMaximum();
    scenario.Flush();
    Ship(u"FrigateLancer", *relay);
    scenario.RunTicks(25);
    Mission_AttackPlanet& request = Attack(relay, AttackObjective::kAllyRequestAttackPlanet, kDefender);
    Missions().Update();
    // The frigate is there already and nothing there fights back: attack.
    ASSERT_EQ(request.state, Mission_AttackPlanet::kAttack);
    EXPECT_EQ(request.attackStartTime, 0.25f);
    scenario.RunTicks(18000);
    Missions().Update();
    EXPECT_FALSE(request.IsDone()) << "exactly 180 s of quiet is not enough";
    scenario.RunTicks(10);
    Missions().Update();
    EXPECT_TRUE(Missions().Missions().IsEmpty());
}

class AttackTaunt : public AttackWorld, public testing::WithParamInterface<int32_t> {};

TEST_P(AttackTaunt, AnAttackOnTheLocalPlayersPlanetIsAnnouncedByMoreThanTenShips)
{
    const int32_t count = GetParam();
    for (int32_t i = 0; i < count; ++i)
        Ship(u"FrigateLancer", *target, 2000.0f + 500.0f * static_cast<float>(i));
    scenario.RunTicks(kSettleTicks);
    TestKit::RecordingMissionPlanner taunts;
    Mission_AttackPlanet& mission = Attack(target, AttackObjective::kAttackPlanet);
    Missions().Update();
    // The roster sits at the target and nothing there fights back.
    EXPECT_EQ(mission.state, Mission_AttackPlanet::kAttack);
    EXPECT_EQ(mission.roster.Count(), count);
    const std::vector<TauntType> expected =
        count > 10 ? std::vector<TauntType>{TauntType::HostileFleetEnrouteForAttack} : std::vector<TauntType>{};
    EXPECT_EQ(taunts.Kinds(), expected);
}

INSTANTIATE_TEST_SUITE_P(RosterSizes, AttackTaunt, ::testing::Values(10, 11));

// --- Precedence and order ----------------------------------------------------------------------

TEST_F(AttackWorld, AttackMissionsOfOneObjectiveRunWeakestDefendedTargetFirst)
{
    // The relay is neutral with an enemy known there; the target is the
    // human's. Both are valid attack targets.
    Known(target).lastDetectedFleetInfoOfEnemyEntities.dps[0] = 80.0f;
    Known(relay).lastDetectedFleetInfoOfEnemyEntities.dps[0] = 20.0f;
    Mission_AttackPlanet& strong = Attack(target, AttackObjective::kAttackPlanet);
    Mission_AttackPlanet& weak = Attack(relay, AttackObjective::kAttackPlanet);
    Mission_AttackPlanet& defend = Attack(home, AttackObjective::kDefendPlanet);
    defend.priority = 10.0f;
    EXPECT_TRUE(MissionTakesPrecedence(weak, strong));
    EXPECT_FALSE(MissionTakesPrecedence(strong, weak));
    // Equal priority, different objectives: neither comes first.
    EXPECT_FALSE(MissionTakesPrecedence(weak, defend));
    EXPECT_FALSE(MissionTakesPrecedence(defend, weak));
    Missions().Update();
    // The weaker-defended target's mission runs first; defending a planet
    // no enemy threatens ends at once.
    EXPECT_EQ(IdsOf(Missions().Missions()), (std::vector<int32_t>{weak.Owner().id, strong.Owner().id}));
    EXPECT_TRUE(defend.IsDone());
}

TEST_F(AttackWorld, CannonsAimAtTheAttackMissionsTargets)
{
    EntityList planets;
    Entity& player = *scenario.World().GetPlayerEntity(kAttacker);
    GetBuffActions().CollectCannonTargetPlanets(planets, player);
    EXPECT_EQ(IdsOf(planets), std::vector<int32_t>{target->id}) << "the explored hostile planet";
    Known(relay).lastDetectedFleetInfoOfEnemyEntities.dps[0] = 20.0f;
    Attack(relay, AttackObjective::kAttackPlanet);
    planets.Clear();
    GetBuffActions().CollectCannonTargetPlanets(planets, player);
    EXPECT_EQ(IdsOf(planets), std::vector<int32_t>{relay->id});
}

// --- The debug lines and the saved state -------------------------------------------------------

TEST_F(AttackWorld, AMissionSumsAndShowsItsStateAndReadsBackOnlyWhatItKnows)
{
    Mission_AttackPlanet& mission = Attack(target, AttackObjective::kAttackPlanet);
    DebugTextRender::StringList lines;
    mission.DrawMissionDebugText(lines);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1].text.View(),
              u"     Obj: AttackPlanet State: AssembleForLaunch IsDoneAssemblyReason: Invalid IsRosterComplete FALSE");
    EXPECT_EQ(std::u16string(mission.GetStateName()), u"AssembleForLaunch");
    // The state and the objective are terms of the sum.
    const int32_t sum = mission.Owner().GetICheckSum()->ComputeSum();
    mission.state = 7;
    EXPECT_EQ(mission.GetStateName(), nullptr);
    EXPECT_EQ(mission.Owner().GetICheckSum()->ComputeSum(), sum + 7);
    mission.state = Mission_AttackPlanet::kAssembleForLaunch;
    mission.attackType = AttackObjective::kClearOrbit;
    EXPECT_EQ(mission.Owner().GetICheckSum()->ComputeSum(), sum + 2);
    mission.attackType = AttackObjective::kAttackPlanet;
    const int32_t missionId = mission.Owner().id;
    std::string saved = scenario.Save(false);
    for (const auto& [label, value] : {std::pair{"State 0", "State 9"}, std::pair{"m_attackType 0", "m_attackType 12"}}) {
        const size_t at = saved.find(label);
        ASSERT_NE(at, std::string::npos) << label;
        saved.replace(at, std::string(label).size(), value);
    }
    scenario.Load(saved);
    const auto* loaded =
        static_cast<const Mission_AttackPlanet*>(scenario.World().FindEntityByID(missionId)->GetIMission());
    EXPECT_EQ(loaded->state, Mission_AttackPlanet::kNoState);
    EXPECT_EQ(loaded->attackType, AttackObjective::kNone);
}

TEST_F(AttackWorld, AMissionWhoseTargetNoLongerExistsStopsAndLeaves)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", *home);
    scenario.RunTicks(kSettleTicks);
    Mission_AttackPlanet& mission = Attack(target, AttackObjective::kAttackPlanet);
    Missions().Update();
    ASSERT_EQ(mission.roster.Count(), 1);
    const int32_t missionId = mission.Owner().id;
    std::string saved = scenario.Save(false);
    // The mission's target names an id no entity has.
    const size_t at = saved.find("entityDefName \"MissionAttackPlanet\"");
    ASSERT_NE(at, std::string::npos);
    const std::string entry = "target " + std::to_string(target->id) + "\r\n";
    saved.replace(saved.find(entry, at), entry.size(), "target 9999\r\n");
    scenario.Load(saved);
    Entity* loaded = scenario.World().FindEntityByID(missionId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetIMission()->target, nullptr);
    Missions().Update();
    EXPECT_TRUE(Missions().Missions().IsEmpty());
    EXPECT_EQ(MissionOfShip(scenario.World().FindEntityByID(cruiser->id)), nullptr);
}

// --- The attack scenario -----------------------------------------------------------------------

constexpr int32_t kAttackTicks = 60000;
constexpr int32_t kAttackSaveTick = 30000;
constexpr int32_t kAttackStartTick = 20;

const std::vector<TracePoint>& AttackTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, -355267038},      {5000, -896504753},      {10000, -1319876977},  {15000, 516593616},
        {20000, 514337358},   {25000, -1636924002},  {30000, -795567434},    {35000, 1658713318},
        {40000, 1470204698},  {45000, 498274519}, {50000, -287284721},   {55000, 1746475161}};
    return pinned;
}

// What the attack has come to at a run's end.
struct AttackOutcome {
    std::vector<TracePoint> samples;
    std::vector<int32_t> states;
    int32_t stagedTick = -1;
    int32_t defendersLeft = 0;
    bool bombed = false;
    int32_t lastBomber = -1;
    bool missionLeft = false;
    int32_t missionState = -1;
    int32_t roster = 0;
};

// Two groups of the computer player's and two guards of the human's at the
// target, the attack ordered at kAttackStartTick.
class AttackRun : public AttackGalaxy {
public:
    AttackRun()
    {
        // Two groups: a cruiser and two lance frigates at home, a lance
        // frigate at the relay.
        for (const auto& [definition, body, offset] :
             {std::tuple{u"CapitalShipCruiser", home, 4000.0f}, std::tuple{u"FrigateLancer", home, -4000.0f},
              std::tuple{u"FrigateLancer", home, 6000.0f}, std::tuple{u"FrigateLancer", relay, 4000.0f}})
            log.shipIds.push_back(Ship(definition, *body, offset)->id);
        log.stagingBodyId = relay->id;
        // Two of the human's lance frigates guard the target, as the
        // computer player has seen.
        for (const float offset : {3000.0f, -3000.0f})
            defenderIds.push_back(
                scenario.PlaceBuiltShip(u"FrigateLancer", *target, {offset, 0.0f, 0.0f}, kDefender)->id);
        target->GetIOrbitBody()->Knowledge().RecordDetectionNow(kAttacker);
        scenario.actions = [this](GalaxyScenario&, int32_t tick) {
            if (tick == kAttackStartTick)
                log.missionId =
                    Missions().CreateAttackPlanetMission(target, AttackObjective::kAttackPlanet, kAttacker)->id;
            if (tick % kAttackMissionPeriodTicks == 0) {
                planner->Update();
                log.Watch(scenario.World(), tick);
            }
        };
    }

    AttackOutcome Outcome(const std::vector<TracePoint>& trace)
    {
        AttackOutcome outcome;
        outcome.samples = TestKit::SampleTrace(trace, 5000);
        outcome.states = log.states;
        outcome.stagedTick = log.stagedTick;
        for (const int32_t id : defenderIds)
            outcome.defendersLeft += scenario.World().FindEntityByID(id) ? 1 : 0;
        const IPlanet& planet = *target->GetIPlanet();
        outcome.bombed = planet.hasBeenBombed;
        outcome.lastBomber = planet.lastBomberPlayerIndex;
        if (const Mission_AttackPlanet* attack = log.Mission(scenario.World())) {
            outcome.missionLeft = true;
            outcome.missionState = attack->state;
            outcome.roster = attack->roster.Count();
        }
        return outcome;
    }

    std::vector<int32_t> defenderIds;
    TestKit::AttackMissionLog log;
};

// The attack straight through and through a save while the fleet jumps
// from the relay to the target, which share their first kAttackSaveTick
// ticks: played once a process, whichever test asks first. The straight
// run is saved in text at the save tick (a save changes nothing of the
// galaxy, or the straight run would leave its pin), and a fresh world goes
// on from that save through the binary encoding.
struct PlayedAttacks {
    AttackOutcome straight;
    AttackOutcome throughSave;
};

const PlayedAttacks& TheAttacksPlayed()
{
    static const PlayedAttacks played = [] {
        PlayedAttacks attacks;
        std::string saved;
        TestKit::AttackMissionLog logAtSave;
        std::vector<TracePoint> straight;
        {
            AttackRun run;
            run.scenario.RunTicks(kAttackSaveTick);
            saved = run.scenario.Save(false);
            logAtSave = run.log;
            run.scenario.RunTicks(kAttackTicks - kAttackSaveTick);
            straight = run.scenario.Trace();
            attacks.straight = run.Outcome(straight);
        }
        AttackRun resumed;
        resumed.log = logAtSave;
        attacks.throughSave = resumed.Outcome(resumed.scenario.ResumeThroughSaves(saved, straight, kAttackTicks));
        return attacks;
    }();
    return played;
}

void ExpectTheAttack(const AttackOutcome& outcome)
{
    EXPECT_EQ(outcome.samples, AttackTrace());
    EXPECT_EQ(outcome.states, (std::vector<int32_t>{Mission_AttackPlanet::kAssembleForLaunch,
                                                    Mission_AttackPlanet::kLaunching, Mission_AttackPlanet::kAttack}));
    // The relay is the staging body of both groups: the home group joined
    // the relay's frigate there and the four formed one fleet; the lone
    // frigate did not set out against the two guards before.
    EXPECT_GT(outcome.stagedTick, 0);
    // The defenders fell, and the cruiser bombs the undefended planet.
    EXPECT_EQ(outcome.defendersLeft, 0);
    EXPECT_TRUE(outcome.bombed);
    EXPECT_EQ(outcome.lastBomber, kAttacker);
    ASSERT_TRUE(outcome.missionLeft);
    EXPECT_EQ(outcome.missionState, Mission_AttackPlanet::kAttack);
    EXPECT_EQ(outcome.roster, 4);
}

TEST(AttackScenario, AComputerPlayerStagesItsGroupsAndAttacksAPlanet)
{
    ExpectTheAttack(TheAttacksPlayed().straight);
}

TEST(AttackScenario, ItGoesOnAlikeThroughASaveInBothEncodings)
{
    ExpectTheAttack(TheAttacksPlayed().throughSave);
}

} // namespace
} // namespace Tarv
