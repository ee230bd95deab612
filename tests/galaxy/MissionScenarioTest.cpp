// Computer players' missions in a small galaxy: one star with two Terran
// planets joined by a phase lane. Player 0 is the local human, player 1 a
// computer player holding the home planet; the frontier planet is free.
// The computer player's missions run once a second (every 10 ticks) through
// its mission management.
#include "ai/missions/MissionManagement.h"
#include "ai/player/MissionPlanner.h"
#include "facets/TauntType.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/missions/MissionEntity.h"
#include "entitytypes/missions/Mission_AttackPlanet.h"
#include "facets/EntityLife.h"
#include "facets/OwnedByPlayer.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/buffs/BuffActions.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/buffs/IAbilityDefinition.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/orders/IFleet.h"
#include "facets/orders/IMission.h"
#include "facets/orders/IMissionKinds.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/MissionPlannerCallback.h"
#include "facets/ICheckSum.h"
#include "foundation/CheckSum.h"
#include "foundation/DebugTextRender.h"
#include "foundation/math/Vector3.h"
#include "facets/orders/IOrder.h"
#include "facets/planets/state/IPlanet.h"
#include "player/race/IPlayerDef.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/AttackMissionLog.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "support/RecordingMissionPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::IdsOf;
using TestKit::TracePoint;

const GalaxyPosition kMissionWorldStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kComputer = 1;
constexpr int32_t kMissionPeriodTicks = 10;

// An attack mission as the planner's precedence rules see one: its
// objective and roster flag, nothing it does.
class PlainAttackMission final : public MissionEntity, public IMissionAttackPlanet {
public:
    explicit PlainAttackMission(EntityDef& definition) : MissionEntity(definition, u"Mission_AttackPlanet:%d\n") {}
    TARV_ENTITY_ANSWERS(IMissionAttackPlanet, GetIMissionAttackPlanet)
    bool IsRosterComplete() const override { return isRosterComplete; }

protected:
    void UpdateKind(float) override {}
};

// A galaxy whose computer player runs its missions through its mission
// management: the helpers every world of missions here shares. Not a test
// fixture itself, so that a run shared by several tests can make one
// outside any test's world.
class MissionPlayers {
public:
    virtual ~MissionPlayers() = default;

protected:
    MissionPlayers()
    {
        scenario.LoadStrings();
        scenario.PlaceTravellingPlayers(2);
    }

    // The planner over the galaxy's players; the computer player has seen
    // the bodies.
    void MakePlanner(std::initializer_list<Entity*> seen)
    {
        planner = std::make_unique<MissionPlanner>(scenario.World());
        // A loaded galaxy gets a planner of its own, and the world finds
        // its bodies in it.
        scenario.beforeLoad = [this] { planner.reset(); };
        scenario.afterLoad = [this] {
            planner = std::make_unique<MissionPlanner>(scenario.World());
            FindBodies();
        };
        for (Entity* body : seen)
            body->GetIOrbitBody()->Knowledge().RecordDetectionNow(kComputer);
    }

    // The planet becomes the player's.
    void Settle(Entity& planet, int32_t player)
    {
        planet.GetIPlanet()->BeginColonizing(player, 0.0f);
        planet.GetIPlanet()->Colonize(false);
        scenario.Flush();
    }

    MissionManagement& Missions() { return *planner->For(kComputer); }

    Entity* PlaceShip(std::u16string_view definition, Entity& at, const Vector3& offset)
    {
        return scenario.PlaceBuiltShip(definition, at, offset, kComputer);
    }

    Entity* NewMission(std::u16string_view definition, Entity* target, float priority)
    {
        Entity* mission = Missions().CreateMission(definition, target, kComputer, priority);
        scenario.Flush();
        return mission;
    }

    // The computer player's missions run once a second; the watch, when
    // given, sees each update.
    void RunMissionsEachSecond(std::function<void(int32_t)> watch = {})
    {
        scenario.actions = [this, watch](GalaxyScenario&, int32_t tick) {
            if (tick % kMissionPeriodTicks == 0) {
                planner->Update();
                if (watch)
                    watch(tick);
            }
        };
    }

    // What the world holds of its galaxy, found again in a loaded one.
    virtual void FindBodies() {}

    static IMission& Facet(Entity* mission) { return *mission->GetIMission(); }
    static Entity* MissionOfShip(const Entity* ship) { return ship->GetIMissionRosterMember()->GetMission(); }

    GalaxyScenario scenario;
    std::unique_ptr<MissionPlanner> planner;
};

class MissionGalaxy : public MissionPlayers {
protected:
    MissionGalaxy()
    {
        star = scenario.PlaceStar(u"StarYellow", kMissionWorldStar);
        home = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        frontier = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        scenario.Connect(*home, *frontier);
        scenario.Flush();
        scenario.World().Start();
        Settle(*home, kComputer);
        MakePlanner({home, frontier});
        homeId = home->id;
        frontierId = frontier->id;
    }

    void FindBodies() override
    {
        home = scenario.World().FindEntityByID(homeId);
        frontier = scenario.World().FindEntityByID(frontierId);
    }

    std::unique_ptr<PlainAttackMission> AttackMission(int32_t objective, float priority, Entity* target)
    {
        EntityDefName name(u"MissionAttackPlanet");
        auto mission = std::make_unique<PlainAttackMission>(*scenario.Definitions().FindDefinition(name));
        mission->attackType = objective;
        mission->priority = priority;
        mission->target = target;
        mission->playerOwnerIndex = kComputer;
        return mission;
    }

    Entity* star = nullptr;
    Entity* home = nullptr;
    Entity* frontier = nullptr;
    int32_t homeId = -1;
    int32_t frontierId = -1;
};

class MissionWorld : public testing::Test, protected MissionGalaxy {};

// --- The mission facet ------------------------------------------------------------------------

TEST(MissionNames, TablesAnswerFromMinusOneAndNothingBeyond)
{
    EXPECT_EQ(std::u16string(GetMissionTypeName(6)), u"Raid");
    EXPECT_EQ(std::u16string(GetMissionTypeName(-1)), u"Invalid");
    EXPECT_EQ(GetMissionTypeName(7), nullptr);
    EXPECT_EQ(GetMissionTypeName(-2), nullptr);
    EXPECT_EQ(std::u16string(GetFrigateRoleName(16)), u"MineLayer");
    EXPECT_EQ(std::u16string(GetFrigateRoleName(0)), u"Scout");
    EXPECT_EQ(GetFrigateRoleName(17), nullptr);
    EXPECT_EQ(std::u16string(GetAttackObjectiveName(4)), u"ClearOrbitForColonize");
    EXPECT_EQ(std::u16string(GetAttackObjectiveName(9)), u"Invalid");
}

TEST_F(MissionWorld, HigherPriorityComesFirstWhateverTheStates)
{
    Entity* five = NewMission(u"MissionColonize", frontier, 5.0f);
    Entity* three = NewMission(u"MissionColonize", frontier, 3.0f);
    for (const bool fiveDone : {false, true}) {
        for (const bool threeDone : {false, true}) {
            if (fiveDone != Facet(five).IsDone())
                fiveDone ? Facet(five).Stop() : Facet(five).Start();
            if (threeDone != Facet(three).IsDone())
                threeDone ? Facet(three).Stop() : Facet(three).Start();
            EXPECT_TRUE(MissionTakesPrecedence(Facet(five), Facet(three))) << fiveDone << threeDone;
            // Of equal priority a done mission never comes first, a running
            // one comes before a done one, two running colonisations neither.
            Facet(three).priority = 5.0f;
            EXPECT_EQ(MissionTakesPrecedence(Facet(five), Facet(three)), !fiveDone && threeDone);
            Facet(three).priority = 3.0f;
            EXPECT_FALSE(MissionTakesPrecedence(Facet(three), Facet(five)) && !fiveDone);
        }
    }
}

TEST_F(MissionWorld, EqualAttackMissionsWithOtherObjectivesOrTheSameTargetTakeNoPrecedence)
{
    auto attack = AttackMission(AttackObjective::kAttackPlanet, 10.0f, frontier);
    auto defend = AttackMission(AttackObjective::kDefendPlanet, 10.0f, home);
    auto same = AttackMission(AttackObjective::kAttackPlanet, 10.0f, frontier);
    for (IMission* m : {static_cast<IMission*>(attack.get()), static_cast<IMission*>(defend.get()),
                        static_cast<IMission*>(same.get())})
        m->Start();
    EXPECT_FALSE(MissionTakesPrecedence(*attack, *defend));
    EXPECT_FALSE(MissionTakesPrecedence(*defend, *attack));
    EXPECT_FALSE(MissionTakesPrecedence(*attack, *same));
}

TEST_F(MissionWorld, RosterLinksMoveWithTheShipAndARemovedShipIsNotNeeded)
{
    Entity* ship = PlaceShip(u"FrigateColony", *home, {3000.0f, 0.0f, 0.0f});
    Entity* first = NewMission(u"MissionColonize", frontier, 15.0f);
    Entity* second = NewMission(u"MissionColonize", frontier, 15.0f);
    ship->GetIAttacker()->autoAttackRange = AutoAttackRangeType::None;
    AssignToMission(*ship, Facet(first));
    EXPECT_EQ(MissionOfShip(ship), first);
    EXPECT_EQ(ship->GetIAttacker()->autoAttackRange, AutoAttackRangeType::GravityWell);
    AssignToMission(*ship, Facet(second));
    EXPECT_TRUE(Facet(first).roster.IsEmpty());
    EXPECT_EQ(IdsOf(Facet(second).roster), std::vector<int32_t>{ship->id});
    EXPECT_FALSE(ship->GetIMissionRosterMember()->IsNotNeeded());
    Facet(second).RemoveFromRoster(*ship);
    EXPECT_EQ(MissionOfShip(ship), nullptr);
    EXPECT_TRUE(ship->GetIMissionRosterMember()->IsNotNeeded());
    EXPECT_EQ(ship->GetIAttacker()->autoAttackRange, AutoAttackRangeType::GravityWell);
}

TEST_F(MissionWorld, AMissionTakesAShipByPrecedenceOrWhenItIsSpare)
{
    Entity* ship = PlaceShip(u"FrigateColony", *home, {3000.0f, 0.0f, 0.0f});
    Entity* low = NewMission(u"MissionColonize", frontier, 3.0f);
    Entity* high = NewMission(u"MissionColonize", frontier, 5.0f);
    Entity* other = NewMission(u"MissionColonize", frontier, 3.0f);
    for (Entity* m : {low, high, other})
        Facet(m).Start();
    EXPECT_TRUE(CanReassignShip(*ship, Facet(low)));
    AssignToMission(*ship, Facet(low));
    // The higher mission's roster is empty, so it may take the ship.
    EXPECT_TRUE(CanReassignShip(*ship, Facet(high)));
    // One of the same priority may not while the ship is needed ...
    EXPECT_FALSE(CanReassignShip(*ship, Facet(other)));
    // ... and may once the ship is spare in a complete roster.
    ship->GetIMissionRosterMember()->SetNotNeeded(true);
    EXPECT_TRUE(CanReassignShip(*ship, Facet(other)));
    EXPECT_TRUE(IsAvailableForMission(*ship, Facet(other)));
}

TEST_F(MissionWorld, AttackObjectivesJudgeTheTargetPlanet)
{
    // The neutral frontier is no friend: a valid attack target; the home
    // planet is friendly without attackable enemies: not valid.
    EXPECT_TRUE(IsValidMissionTargetPlanet(*frontier, kComputer, AttackObjective::kAttackPlanet));
    EXPECT_FALSE(IsValidMissionTargetPlanet(*home, kComputer, AttackObjective::kAttackPlanet));
    EXPECT_FALSE(IsValidMissionTargetPlanet(*frontier, kComputer, AttackObjective::kClearOrbit));
    // Clearing for a colonisation needs that colonisation.
    EXPECT_FALSE(IsValidMissionTargetPlanet(*frontier, kComputer, AttackObjective::kClearOrbitForColonize));
    EXPECT_FALSE(IsValidMissionTargetPlanet(*frontier, kComputer, 7));
}

TEST_F(MissionWorld, AMissionSumsItsStateAndWritesItsDebugLines)
{
    Entity* ship = PlaceShip(u"FrigateColony", *home, {3000.0f, 0.0f, 0.0f});
    Entity* colonize = NewMission(u"MissionColonize", frontier, 15.0f);
    // Never started: done. 1 + source 1 + owner 1 + the priority's float
    // sum + the target's id.
    const int32_t idle = static_cast<int32_t>(3u + static_cast<uint32_t>(FloatCheckSum(15.0f)) +
                                              static_cast<uint32_t>(frontier->id));
    EXPECT_EQ(colonize->GetICheckSum()->ComputeSum(), idle);
    AssignToMission(*ship, Facet(colonize));
    EXPECT_EQ(colonize->GetICheckSum()->ComputeSum(), idle + ship->id);
    DebugTextRender::StringList lines;
    Missions().DrawDebugText(lines);
    ASSERT_EQ(lines.Count(), 2);
    const std::u16string first = u"Ships: 1 Target: non-IName ID: " + std::u16string(TestKit::Wide(std::to_string(colonize->id))) +
                                 u" Type: MissionColonize Src: 1 Priority: 15.000000";
    EXPECT_EQ(lines[0].text.View(), first);
    EXPECT_EQ(lines[1].text.View(), u"     Roster Size: 1");
    Entity* raid = Missions().CreateRaidMission(nullptr, home);
    scenario.Flush();
    DebugTextRender::StringList raidLines;
    Facet(raid).DrawMissionDebugText(raidLines);
    EXPECT_EQ(raidLines[0].text.View().substr(0, 25), u"Ships: 0 Target: None ID:");
    EXPECT_EQ(raidLines[1].text.View(), u"     Raid State: MoveToTarget");
}

// The planner's request slot and reachability as a test sets them.
class RequestingPlanner final : public MissionPlannerCallback {
public:
    RequestingPlanner() { SetMissionPlanner(this); }
    ~RequestingPlanner() { SetMissionPlanner(nullptr); }
    Entity* GetRequestedTarget(int32_t) const override { return requested; }
    bool IsReachable(int32_t, const Entity&) const override { return reachable; }
    Entity* requested = nullptr;
    bool reachable = true;
};

TEST_F(MissionWorld, AllyRequestsNeedTheRequestedPlanetAndEveryObjectiveAReachableOne)
{
    using namespace AttackObjective;
    RequestingPlanner requests;
    // The frontier is neither hostile nor friendly and no enemy is known
    // there; home is the computer player's own.
    EXPECT_FALSE(IsValidMissionTargetPlanet(*frontier, kComputer, kAllyRequestAttackPlanet));
    EXPECT_FALSE(IsValidMissionTargetPlanet(*home, kComputer, kAllyRequestDefendPlanet));
    requests.requested = home;
    EXPECT_TRUE(IsValidMissionTargetPlanet(*home, kComputer, kAllyRequestDefendPlanet));
    requests.reachable = false;
    EXPECT_FALSE(IsValidMissionTargetPlanet(*home, kComputer, kAllyRequestDefendPlanet));
    EXPECT_FALSE(IsValidMissionTargetPlanet(*frontier, kComputer, kAttackPlanet));
}

// --- Planet predicates -------------------------------------------------------------------------

TEST_F(MissionWorld, ColonizeableAndCaptureableFollowThePlayersKnowledge)
{
    EXPECT_TRUE(IsPlanetColonizeable(kComputer).Test(*frontier));
    EXPECT_FALSE(IsPlanetColonizeable(kComputer).Test(*home));
    // The human has explored neither planet.
    EXPECT_FALSE(IsPlanetColonizeable(0).Test(*frontier));
    EXPECT_TRUE(IsPlanetUnexplored(0).Test(*frontier));
    // No extractor to capture anywhere; a star is never clearable.
    EXPECT_FALSE(IsPlanetResourceCaptureable(kComputer).Test(*frontier));
    EXPECT_FALSE(IsPlanetClearable(kComputer).Test(*star));
}

// --- Recruiting --------------------------------------------------------------------------------

TEST_F(MissionWorld, RecruitingTakesTheNearestAndOfEquallyNearTheFirstListed)
{
    Entity* far = PlaceShip(u"FrigateColony", *home, {6000.0f, 0.0f, 0.0f});
    Entity* nearFirst = PlaceShip(u"FrigateColony", *home, {-3000.0f, 0.0f, 0.0f});
    Entity* nearSecond = PlaceShip(u"FrigateColony", *home, {-3000.0f, 0.0f, 0.0f});
    Entity* mission = NewMission(u"MissionColonize", frontier, 15.0f);
    Facet(mission).Start();
    Missions().Update();
    // One ship per update: the nearer of the two places, the first listed.
    EXPECT_EQ(IdsOf(Facet(mission).roster), std::vector<int32_t>{nearFirst->id});
    EXPECT_EQ(MissionOfShip(nearSecond), nullptr);
    EXPECT_EQ(MissionOfShip(far), nullptr);
    Missions().Update();
    EXPECT_EQ(Facet(mission).roster.Count(), 1);
    // It sets out for the frontier.
    const OrderSegment* order = nearFirst->GetIOrder()->GetCurrentSegment();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->kind, OrderKind::kMoveTolerance);
    EXPECT_EQ(order->target, frontier);
}

// A ship holding two colonising abilities uses the first of the entity
// system's list that it holds: the settler holds "AbilityColonize" (listed
// first, with the colonist capital ship's) in slot 0 and
// "AbilityColonizeSwift" (listed after it) in slot 1.
TEST_F(MissionWorld, AColonisingShipUsesTheFirstListedColonisingAbilityItHolds)
{
    Entity* settler = PlaceShip(u"FrigateSettler", *frontier, {3000.0f, 0.0f, 0.0f});
    Entity* mission = NewMission(u"MissionColonize", frontier, 15.0f);
    Facet(mission).Start();
    Missions().Update();
    ASSERT_EQ(IdsOf(Facet(mission).roster), std::vector<int32_t>{settler->id});
    const OrderSegment* order = settler->GetIOrder()->GetCurrentSegment();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->kind, OrderKind::kUseTargetAbility);
    EXPECT_EQ(order->abilityIndex, 0);
}

TEST_F(MissionWorld, ColonyCapitalShipsAreCandidatesByTheirSurfaceDistance)
{
    // The frontier lies along -x.
    Entity* capital = PlaceShip(u"CapitalShipColonist", *home, {6000.0f, 0.0f, 0.0f});
    Entity* frigate = PlaceShip(u"FrigateColony", *home, {-3000.0f, 0.0f, 0.0f});
    Entity* mission = NewMission(u"MissionColonize", frontier, 15.0f);
    Facet(mission).Start();
    Missions().Update();
    EXPECT_EQ(IdsOf(Facet(mission).roster), std::vector<int32_t>{frigate->id});
    // A nearer one is taken instead.
    Facet(mission).RemoveAllFromRoster();
    Entity* nearer = PlaceShip(u"CapitalShipColonist", *home, {-5000.0f, 0.0f, 0.0f});
    Missions().Update();
    EXPECT_EQ(IdsOf(Facet(mission).roster), std::vector<int32_t>{nearer->id});
    EXPECT_EQ(MissionOfShip(capital), nullptr);
}

TEST_F(MissionWorld, AnExploreMissionWithoutMobileFrigatesKeepsItsEmptyRoster)
{
    PlaceShip(u"FrigateColony", *home, {3000.0f, 0.0f, 0.0f});
    Entity* explore = Missions().CreateExploreMission();
    scenario.Flush();
    Missions().Update();
    EXPECT_TRUE(Facet(explore).roster.IsEmpty());
    EXPECT_EQ(Facet(explore).priority, 15.0f);
    // A scout joins, and the mission's priority stays 15.
    Entity* scout = PlaceShip(u"FrigatePicket", *home, {3000.0f, 0.0f, 0.0f});
    Missions().Update();
    EXPECT_EQ(MissionOfShip(scout), explore);
    EXPECT_EQ(scout->GetIOrder()->GetCurrentOrderKind(), OrderKind::kExplore);
}

TEST_F(MissionWorld, AMineMissionStopsOnceTheBodyHoldsItsShareOfMines)
{
    // A Terran planet allows 20 mines a player; a player of any style but
    // the defensive one lays a quarter of them: 5.
    PlayerOrbitBodyInfo& known = *frontier->GetIOrbitBody()->Knowledge().GetPlayerInfo(kComputer);
    known.spaceMineCount = 4;
    Entity* mines = Missions().CreateBuildMinesMission(frontier);
    scenario.Flush();
    Missions().Update();
    EXPECT_FALSE(Facet(mines).IsDone());
    EXPECT_EQ(Facet(mines).priority, 14.0f);
    known.spaceMineCount = 5;
    Missions().Update();
    EXPECT_TRUE(Missions().Missions().IsEmpty());
}

TEST_F(MissionWorld, ARaidAttacksAtItsTargetAndTurnsBackWhenNoEnemyIsKnownThere)
{
    Entity* empty = Missions().CreateRaidMission(frontier, home);
    Entity* raider = PlaceShip(u"FrigatePicket", *frontier, {3000.0f, 0.0f, 0.0f});
    Entity* raid = Missions().CreateRaidMission(frontier, home);
    scenario.Flush();
    IMissionRaid& state = *raid->GetIMissionRaid();
    EXPECT_EQ(state.state, IMissionRaid::kMoveToTarget);
    EXPECT_EQ(state.targetPlayerIndex, -1);
    AssignToMission(*raider, Facet(raid));
    // A member at the target: the raid attacks.
    Missions().Update();
    EXPECT_EQ(state.state, IMissionRaid::kAttack);
    EXPECT_EQ(std::u16string(state.GetStateName()), u"Attack");
    // A raid without a roster stops at once.
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(empty));
    // No attackable enemy is known at the frontier: back to the home planet.
    Missions().Update();
    EXPECT_EQ(state.state, IMissionRaid::kReturnToBase);
    EXPECT_EQ(Facet(raid).target, home);
    EXPECT_EQ(raider->GetIOrder()->GetFinalTarget(), home);
}

TEST_F(MissionWorld, ARaidOnTheLocalPlayersPlanetGroupsItsMembersThereAndTauntsOnce)
{
    // The frontier becomes the local player's.
    Settle(*frontier, 0);
    Entity* first = PlaceShip(u"FrigatePicket", *frontier, {3000.0f, 0.0f, 0.0f});
    Entity* second = PlaceShip(u"FrigatePicket", *frontier, {-3000.0f, 0.0f, 0.0f});
    Entity* away = PlaceShip(u"FrigatePicket", *home, {3000.0f, 0.0f, 0.0f});
    Entity* raid = Missions().CreateRaidMission(frontier, home);
    scenario.Flush();
    for (Entity* ship : {first, second, away})
        AssignToMission(*ship, Facet(raid));
    TestKit::RecordingMissionPlanner planner;
    Missions().Update();
    scenario.Flush();
    EXPECT_EQ(raid->GetIMissionRaid()->targetPlayerIndex, 0);
    EXPECT_EQ(raid->GetIMissionRaid()->state, IMissionRaid::kAttack);
    // The two at the frontier share one fleet; the one on its way stays out.
    ASSERT_NE(GetMemberFleet(*first), nullptr);
    EXPECT_EQ(GetMemberFleet(*first), GetMemberFleet(*second));
    EXPECT_EQ(GetMemberFleet(*away), nullptr);
    EXPECT_EQ(away->GetIOrder()->GetFinalTarget(), frontier);
    // One taunt as the raid turns to attack.
    using Taunt = TestKit::RecordingMissionPlanner::Taunt;
    EXPECT_EQ(planner.taunts, (std::vector<Taunt>{{kComputer, TauntType::PirateRaidStart, nullptr}}));
}

// The star-base builder's order, once a mission update gave it one.
const OrderSegment* BuildOrderOf(const Entity& builder)
{
    const OrderSegment* order = builder.GetIOrder()->GetCurrentSegment();
    return order && order->kind == OrderKind::kUseTargetAbility ? order : nullptr;
}

TEST_F(MissionWorld, AStarBaseMissionGivesUpAPlaceTakenMeanwhileAndChoosesAnother)
{
    scenario.PlayerAt(kComputer).Race()->entities.starBaseInfo.names.PushBack(EntityDefName(u"StarBaseOutpost"));
    scenario.SetPlacementAxes(*home);
    // The human's frontier is the attackable planet the star base faces.
    Settle(*frontier, 0);
    Entity* builder = PlaceShip(u"FrigateStarBaseBuilder", *home, {4000.0f, 0.0f, 0.0f});
    Facet(NewMission(u"MissionBuildStarBase", home, 14.0f)).Start();
    Missions().Update();
    const OrderSegment* first = BuildOrderOf(*builder);
    ASSERT_NE(first, nullptr);
    const Vector3 taken = first->offset;
    // Within the planet's ring, away from its surface.
    EXPECT_GT(Vector3Length(taken), home->GetISpatial()->GetRadius());
    EXPECT_LE(Vector3Length(taken), 18000.0f);
    // Another star base stands there before the builder arrives: it stops,
    // and the next update sends it elsewhere.
    scenario.PlaceAt(u"StarBaseOutpost", *home, taken);
    scenario.Flush();
    Missions().Update();
    EXPECT_EQ(BuildOrderOf(*builder), nullptr);
    Missions().Update();
    const OrderSegment* second = BuildOrderOf(*builder);
    ASSERT_NE(second, nullptr);
    EXPECT_GT(Vector3Length(second->offset - taken), 1500.0f);
}

TEST_F(MissionWorld, AStarBaseMissionAtAHostilePlanetBuildsWhereItsShipStands)
{
    scenario.PlayerAt(kComputer).Race()->entities.starBaseInfo.names.PushBack(EntityDefName(u"StarBaseOutpost"));
    // The frontier and the planet beyond it are the human's.
    Entity* beyond = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 150000.0f});
    scenario.Connect(*frontier, *beyond);
    scenario.Flush();
    for (Entity* planet : {frontier, beyond}) {
        Settle(*planet, 0);
        planet->GetIOrbitBody()->Knowledge().RecordDetectionNow(kComputer);
    }
    Entity* builder = PlaceShip(u"FrigateStarBaseBuilder", *frontier, {5000.0f, 0.0f, 2000.0f});
    Facet(NewMission(u"MissionBuildStarBase", frontier, 14.0f)).Start();
    Missions().Update();
    const OrderSegment* order = BuildOrderOf(*builder);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->target, frontier);
    EXPECT_NEAR(order->offset.x, 5000.0f, 0.5f);
    EXPECT_NEAR(order->offset.z, 2000.0f, 0.5f);
}

// --- Mission management -----------------------------------------------------------------------

TEST_F(MissionWorld, ADoneMissionIsRemovedOnTheNextUpdateWithoutRunning)
{
    Entity* scout = PlaceShip(u"FrigatePicket", *home, {3000.0f, 0.0f, 0.0f});
    Entity* explore = Missions().CreateExploreMission();
    Entity* colonize = NewMission(u"MissionColonize", frontier, 16.0f);
    Facet(colonize).Start();
    scenario.Flush();
    Facet(explore).Stop();
    Missions().Update();
    // The explore mission recruited nothing and left; the colonisation,
    // first by priority, stays.
    EXPECT_EQ(MissionOfShip(scout), nullptr);
    EXPECT_EQ(IdsOf(Missions().Missions()), std::vector<int32_t>{colonize->id});
    EXPECT_EQ(Facet(explore).priority, -1.0f);
    EXPECT_EQ(Facet(explore).playerOwnerIndex, -1);
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(explore));
    EXPECT_EQ(Missions().FindMissionByTypeAndTarget(frontier, MissionType::Colonize), colonize);
    EXPECT_EQ(Missions().FindMissionByTypeAndTarget(nullptr, MissionType::Explore), nullptr);
    Missions().RemoveAll();
    Missions().RemoveAll();
    EXPECT_TRUE(Missions().Missions().IsEmpty());
}

TEST_F(MissionWorld, MissionsOfEqualPriorityKeepTheirOrder)
{
    Entity* a = NewMission(u"MissionColonize", frontier, 15.0f);
    Entity* b = NewMission(u"MissionColonize", frontier, 14.0f);
    Entity* c = NewMission(u"MissionColonize", frontier, 15.0f);
    Entity* never = NewMission(u"MissionColonize", frontier, 15.0f);
    for (Entity* m : {a, b, c})
        Facet(m).Start();
    Missions().Update();
    // The mission never started counts as done and leaves; a and c keep
    // their order before the lower b.
    EXPECT_EQ(IdsOf(Missions().Missions()), (std::vector<int32_t>{a->id, c->id, b->id}));
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(never));
}

TEST_F(MissionWorld, AShipLeavingTheGameLeavesItsRosterAndATargetLeavingIsCleared)
{
    Entity* ship = PlaceShip(u"FrigateColony", *home, {3000.0f, 0.0f, 0.0f});
    Entity* mission = NewMission(u"MissionColonize", frontier, 15.0f);
    AssignToMission(*ship, Facet(mission));
    scenario.World().QueueEntityRemoval(ship);
    scenario.Flush();
    EXPECT_TRUE(Facet(mission).roster.IsEmpty());
}

// --- The colonising scenario -------------------------------------------------------------------

constexpr int32_t kColonizeTicks = 25000;
constexpr int32_t kColonizeSaveTick = 12000;

// The long traces are pinned at every 2,500th tick.
constexpr int32_t kMissionTraceSamplePeriod = 2500;

const std::vector<TracePoint>& ColonizeTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, -1308812393},  {2500, -532479083}, {5000, -1756809523},  {7500, 1519680744},
        {10000, 1300750412}, {12500, 346876765}, {15000, 1698945479}, {17500, -1474922665},
        {20000, -1335056600}, {22500, 984902048}};
    return pinned;
}

// A colony ship at home and the mission to settle the frontier with it.
class ColonizeGalaxy : public MissionGalaxy {
public:
    ColonizeGalaxy()
    {
        colony = PlaceShip(u"FrigateColony", *home, {4000.0f, 0.0f, 0.0f})->id;
        Entity* mission = NewMission(u"MissionColonize", frontier, 15.0f);
        Facet(mission).Start();
        missionId = mission->id;
        RunMissionsEachSecond();
    }

protected:
    int32_t colony = -1;
    int32_t missionId = -1;
};

class ColonizeScenario : public testing::Test, protected ColonizeGalaxy {};

// What the colonising run has come to at its end.
struct ColonizeOutcome {
    std::vector<TracePoint> samples;
    int32_t frontierOwner = -1;
    int32_t missionsLeft = -1;
    bool missionLeft = true;
    bool shipInAMission = true;
};

// The colonising run straight through and through a save while the ship is
// in hyperspace.
struct PlayedColonies {
    ColonizeOutcome straight;
    ColonizeOutcome throughSave;
    // In the straight run at the save.
    int32_t rosterAtSave = -1;
    bool linkedAtSave = false;
    // In the run through the save, after each of its loads.
    std::vector<bool> linkedAfterLoads;
};

class ColonizeRun : public ColonizeGalaxy {
public:
    // The two runs share their first kColonizeSaveTick ticks: the straight
    // run is saved in text at the save tick, and a fresh world goes on from
    // that save through the binary encoding. Made one after the other and
    // outside any test's world: a scenario's end clears the process's
    // entity definitions.
    static PlayedColonies Play()
    {
        PlayedColonies played;
        std::string saved;
        std::vector<TracePoint> straight;
        Ids ids;
        {
            ColonizeRun run;
            run.scenario.RunTicks(kColonizeSaveTick);
            played.rosterAtSave = Facet(run.scenario.World().FindEntityByID(run.missionId)).roster.Count();
            played.linkedAtSave = run.ShipLinked();
            saved = run.scenario.Save(false);
            run.scenario.RunTicks(kColonizeTicks - kColonizeSaveTick);
            straight = run.scenario.Trace();
            played.straight = run.Outcome(straight);
            ids = {run.homeId, run.frontierId, run.colony, run.missionId};
        }
        ColonizeRun resumed;
        // The loaded galaxy is found by the saved run's ids.
        std::tie(resumed.homeId, resumed.frontierId, resumed.colony, resumed.missionId) = ids;
        const std::function<void()> findBodies = resumed.scenario.afterLoad;
        resumed.scenario.afterLoad = [&resumed, &played, findBodies] {
            findBodies();
            played.linkedAfterLoads.push_back(resumed.ShipLinked());
        };
        played.throughSave = resumed.Outcome(resumed.scenario.ResumeThroughSaves(saved, straight, kColonizeTicks));
        return played;
    }

private:
    using Ids = std::tuple<int32_t, int32_t, int32_t, int32_t>;

    bool ShipLinked()
    {
        return MissionOfShip(scenario.World().FindEntityByID(colony)) == scenario.World().FindEntityByID(missionId);
    }

    ColonizeOutcome Outcome(const std::vector<TracePoint>& trace)
    {
        ColonizeOutcome outcome;
        outcome.samples = TestKit::SampleTrace(trace, kMissionTraceSamplePeriod);
        outcome.frontierOwner = GetEntityPlayerIndex(scenario.World().FindEntityByID(frontierId));
        outcome.missionsLeft = Missions().Missions().Count();
        outcome.missionLeft = scenario.World().FindEntityByID(missionId) != nullptr;
        outcome.shipInAMission = MissionOfShip(scenario.World().FindEntityByID(colony)) != nullptr;
        return outcome;
    }
};

// Played once a process, whichever test asks first.
const PlayedColonies& TheColoniesPlayed()
{
    static const PlayedColonies played = ColonizeRun::Play();
    return played;
}

// The ship left its planet's well by tick 5,750, jumped, closed to its
// ability's range and landed its colonists; the mission stopped once the
// planet was being colonised and was removed, and the planet is the
// computer player's.
void ExpectTheColony(const ColonizeOutcome& outcome)
{
    EXPECT_EQ(outcome.samples, ColonizeTrace());
    EXPECT_EQ(outcome.frontierOwner, kComputer);
    EXPECT_EQ(outcome.missionsLeft, 0);
    EXPECT_FALSE(outcome.missionLeft);
    EXPECT_FALSE(outcome.shipInAMission);
}

TEST(ColonizeMission, AComputerPlayersMissionColonisesTheFrontier)
{
    ExpectTheColony(TheColoniesPlayed().straight);
}

// Saved while the ship is in hyperspace, enlisted in the mission, and linked
// to it again after the text load and the binary reload.
TEST(ColonizeMission, ItGoesOnAlikeThroughASaveInBothEncodings)
{
    const PlayedColonies& played = TheColoniesPlayed();
    EXPECT_EQ(played.rosterAtSave, 1);
    EXPECT_TRUE(played.linkedAtSave);
    EXPECT_EQ(played.linkedAfterLoads, (std::vector<bool>{true, true}));
    ExpectTheColony(played.throughSave);
}

// --- Saved missions as outside data ------------------------------------------------------------

TEST_F(ColonizeScenario, ARosterEntryNamingNothingIsDroppedWithTheShipsLink)
{
    scenario.RunTicks(100);
    std::string saved = scenario.Save(false);
    // The roster's one entry names an id no entity has.
    const size_t roster = saved.find("roster 1\r\n");
    ASSERT_NE(roster, std::string::npos);
    const std::string entry = "id " + std::to_string(colony);
    saved.replace(saved.find(entry, roster), entry.size(), "id 9999");
    scenario.Load(saved);
    EXPECT_TRUE(Facet(scenario.World().FindEntityByID(missionId)).roster.IsEmpty());
    EXPECT_EQ(MissionOfShip(scenario.World().FindEntityByID(colony)), nullptr);
}

TEST_F(ColonizeScenario, ARosterEntryNamingNoShipIsDroppedWithTheShipsLink)
{
    scenario.RunTicks(100);
    std::string saved = scenario.Save(false);
    // The roster names the home planet instead of the ship.
    const size_t roster = saved.find("roster 1\r\n");
    ASSERT_NE(roster, std::string::npos);
    const std::string entry = "id " + std::to_string(colony);
    saved.replace(saved.find(entry, roster), entry.size(), "id " + std::to_string(homeId));
    scenario.Load(saved);
    EXPECT_TRUE(Facet(scenario.World().FindEntityByID(missionId)).roster.IsEmpty());
    EXPECT_EQ(MissionOfShip(scenario.World().FindEntityByID(colony)), nullptr);
}

// The computer player's record keeps its missions, in their order; what its
// list names that is no mission of the player, or names twice, is dropped.
TEST_F(ColonizeScenario, TheComputerPlayersRecordKeepsItsMissionsAndDropsWhatNamesNone)
{
    scenario.RunTicks(100);
    std::string saved = scenario.Save(false);
    // The colonising mission and the attack that clears its route.
    const std::vector<int32_t> listed = TestKit::SavedIds(saved, "Missions");
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(listed[0], missionId);
    const int32_t secondId = listed[1];
    // The home planet, the mission twice and an id naming nothing.
    ASSERT_TRUE(TestKit::ReplaceSavedIds(saved, "Missions", {homeId, missionId, missionId, 9999, secondId}));
    scenario.Load(saved);
    EXPECT_EQ(IdsOf(Missions().Missions()), (std::vector<int32_t>{missionId, secondId}));
    scenario.RunTicks(10);
    EXPECT_EQ(MissionOfShip(scenario.World().FindEntityByID(colony)), scenario.World().FindEntityByID(missionId));
}

// --- Three stars: colonising, a star base, mines and an attack ---------------------------------

// Star A holds the computer player's home; star B a free planet to settle;
// star C the human's planet, the attackable one the star base faces and the
// attack's target, and a free relay planet. Lanes run home - A - B - colony,
// A - C - rival and home - relay - rival: an attack never stages at a star,
// so the relay, one lane from home and from the rival, is where the attack's
// groups meet. Every shot hits (support/CombatTesting.h).
const GalaxyPosition kThreeStarOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kThreeStarTicks = 50000;

const std::vector<TracePoint>& ThreeStarTrace()
{
    static const std::vector<TracePoint> pinned = {
        {0, 1912821404},      {2500, 1209017203},  {5000, 150901435},    {7500, -49046592},
        {10000, -914457461},  {12500, 553077121},  {15000, -746271887},  {17500, -1572843735},
        {20000, -1333618485}, {22500, 1097440650}, {25000, 2136129476},  {27500, 2029752228},
        {30000, 694130545},   {32500, -1274992214}, {35000, -1949572976}, {37500, -604208750},
        {40000, 722556984},   {42500, -1281265334}, {45000, 1602245500},  {47500, 146115674}};
    return pinned;
}

class ThreeStarMissions : public testing::Test, protected MissionPlayers {
protected:
    ThreeStarMissions()
    {
        TestKit::SetSureHits(constants->damage);
        Entity* starA = scenario.PlaceStar(u"StarYellow", kThreeStarOrigin);
        Entity* starB = scenario.PlaceStar(u"StarYellow", kThreeStarOrigin.Offset({400000.0f, 0.0f, 0.0f}));
        Entity* starC = scenario.PlaceStar(u"StarYellow", kThreeStarOrigin.Offset({-400000.0f, 0.0f, 0.0f}));
        Entity* home = scenario.PlacePlanet(u"PlanetTerran", *starA, {100000.0f, 0.0f, 0.0f});
        Entity* colony = scenario.PlacePlanet(u"PlanetTerran", *starB, {100000.0f, 0.0f, 0.0f});
        Entity* rival = scenario.PlacePlanet(u"PlanetTerran", *starC, {-100000.0f, 0.0f, 0.0f});
        Entity* relay = scenario.PlacePlanet(u"PlanetTerran", *starC, {0.0f, 100000.0f, 0.0f});
        for (Entity* body : {starA, starB, starC, home, colony, rival, relay})
            scenario.SetPlacementAxes(*body);
        scenario.Connect(*home, *starA);
        scenario.Connect(*starA, *starB);
        scenario.Connect(*starB, *colony);
        scenario.Connect(*starA, *starC);
        scenario.Connect(*starC, *rival);
        scenario.Connect(*home, *relay);
        scenario.Connect(*relay, *rival);
        scenario.Flush();
        scenario.World().Start();
        Settle(*home, kComputer);
        Settle(*rival, 0);
        // The computer player's race builds the outpost.
        scenario.PlayerAt(kComputer).Race()->entities.starBaseInfo.names.PushBack(EntityDefName(u"StarBaseOutpost"));
        MakePlanner({starA, starB, starC, home, colony, rival, relay});
        homeId = home->id;
        colonyId = colony->id;
        for (const auto& [definition, offset] :
             {std::pair<std::u16string_view, Vector3>{u"FrigateColony", {4000.0f, 0.0f, 0.0f}},
              {u"FrigateStarBaseBuilder", {-4000.0f, 0.0f, 0.0f}},
              {u"FrigateMineSower", {0.0f, 0.0f, 4000.0f}}})
            shipIds.push_back(PlaceShip(definition, *home, offset)->id);
        // Made as the computer player's planners make them.
        Facet(NewMission(u"MissionColonize", colony, 15.0f)).Start();
        Facet(NewMission(u"MissionBuildStarBase", home, 14.0f)).Start();
        Missions().CreateBuildMinesMission(home);
        PlaceAttack(*home, *relay, *rival, *colony);
        scenario.Flush();
        RunMissionsEachSecond([this](int32_t tick) { attack.Watch(scenario.World(), tick); });
    }

    // The attack on the rival planet, made as the computer player's
    // planners make it: a cruiser at home and a lance frigate at the relay
    // are its two groups; two lance frigates at home and one at the colony
    // planet are the ones the route-clearing attack (of higher priority)
    // takes first. Two of the human's lance frigates guard the rival
    // planet, as the computer player has seen.
    void PlaceAttack(Entity& home, Entity& relay, Entity& rival, Entity& colony)
    {
        using Placed = std::tuple<std::u16string_view, Entity*, Vector3, bool>;
        for (const auto& [definition, body, offset, grouped] :
             {Placed{u"CapitalShipCruiser", &home, {0.0f, 0.0f, -4000.0f}, true},
              {u"FrigateLancer", &home, {0.0f, 0.0f, -6000.0f}, false},
              {u"FrigateLancer", &home, {0.0f, 0.0f, 6000.0f}, false},
              {u"FrigateLancer", &relay, {4000.0f, 0.0f, 0.0f}, true},
              {u"FrigateLancer", &colony, {0.0f, 0.0f, 4000.0f}, false}})
            (grouped ? attack.shipIds : lentIds).push_back(PlaceShip(definition, *body, offset)->id);
        for (const float offset : {3000.0f, -3000.0f})
            defenderIds.push_back(scenario.PlaceBuiltShip(u"FrigateLancer", rival, {offset, 0.0f, 0.0f}, 0)->id);
        rival.GetIOrbitBody()->Knowledge().RecordDetectionNow(kComputer);
        attack.missionId = Missions().CreateAttackPlanetMission(&rival, AttackObjective::kAttackPlanet, kComputer)->id;
        attack.stagingBodyId = relay.id;
        rivalId = rival.id;
    }

    // The colony ship jumps from A to B and on to the colony, which is the
    // computer player's by tick 45,000; the builder raises its star base at
    // a free place near home and the sower lays two casts of three mines
    // there within the first 5,000 ticks (a quarter of the planet's 20:
    // five mines end that mission). Those missions have then stopped and
    // left the list. The cruiser joined the relay's frigate there in one
    // fleet, the two launched against the rival, killed its guards and
    // bombed it; the lancers the route-clearing attack held joined the
    // attack once it ended.
    void ExpectOutcome()
    {
        EXPECT_EQ(TestKit::SampleTrace(scenario.Trace(), kMissionTraceSamplePeriod), ThreeStarTrace());
        EXPECT_EQ(GetEntityPlayerIndex(Find(colonyId)), kComputer);
        EXPECT_EQ(OwnersOf(EntityType::StarBase), std::vector<int32_t>{kComputer});
        EXPECT_EQ(OwnersOf(EntityType::SpaceMine), std::vector<int32_t>(6, kComputer));
        // Between the planet's surface and its placement ring (its exit
        // radius, 18,000, less the drawn margin).
        for (Entity* base : scenario.World().EntitiesOfType(EntityType::StarBase)) {
            EXPECT_EQ(GetEntityOrbitBody(base), Find(homeId));
            const float distance = GetEntityDistance(*base, *Find(homeId), false);
            EXPECT_GT(distance, Find(homeId)->GetISpatial()->GetRadius());
            EXPECT_LE(distance, 18000.0f);
        }
        EXPECT_EQ(IdsOf(Missions().Missions()), std::vector<int32_t>{attack.missionId});
        ExpectTheAttack();
        // The builder became the star base; the others are free again.
        EXPECT_EQ(Find(shipIds[1]), nullptr);
        for (const int32_t ship : {shipIds[0], shipIds[2]}) {
            ASSERT_NE(Find(ship), nullptr);
            EXPECT_EQ(MissionOfShip(Find(ship)), nullptr);
        }
    }

    void ExpectTheAttack()
    {
        EXPECT_EQ(attack.states, (std::vector<int32_t>{Mission_AttackPlanet::kAssembleForLaunch,
                                                       Mission_AttackPlanet::kLaunching,
                                                       Mission_AttackPlanet::kAttack}));
        EXPECT_GT(attack.stagedTick, 0);
        for (const int32_t id : defenderIds)
            EXPECT_EQ(Find(id), nullptr);
        const IPlanet& planet = *Find(rivalId)->GetIPlanet();
        EXPECT_TRUE(planet.hasBeenBombed);
        EXPECT_EQ(planet.lastBomberPlayerIndex, kComputer);
        EXPECT_EQ(GetEntityPlayerIndex(Find(rivalId)), 0);
        const Mission_AttackPlanet* mission = attack.Mission(scenario.World());
        ASSERT_NE(mission, nullptr);
        std::vector<int32_t> roster = attack.shipIds;
        roster.insert(roster.end(), lentIds.begin(), lentIds.end());
        std::sort(roster.begin(), roster.end());
        std::vector<int32_t> members = IdsOf(mission->roster);
        std::sort(members.begin(), members.end());
        EXPECT_EQ(members, roster);
    }

    Entity* Find(int32_t id) { return scenario.World().FindEntityByID(id); }
    std::vector<int32_t> OwnersOf(EntityType type)
    {
        std::vector<int32_t> owners;
        for (Entity* entity : scenario.World().EntitiesOfType(type))
            owners.push_back(GetEntityPlayerIndex(entity));
        return owners;
    }

    TestKit::ScopedGameplayConstants constants;
    int32_t homeId = -1;
    int32_t colonyId = -1;
    int32_t rivalId = -1;
    std::vector<int32_t> shipIds;
    std::vector<int32_t> lentIds;
    std::vector<int32_t> defenderIds;
    TestKit::AttackMissionLog attack;
};

TEST_F(ThreeStarMissions, MissionsColoniseBuildAStarBaseLayMinesAndAttack)
{
    scenario.RunTicks(kThreeStarTicks);
    ExpectOutcome();
}

// Saved, loaded and run on at two points: while all four missions hold their
// ships, beside the attack the colonising mission asked for to clear its
// route; and while the attack's fleet launches against the rival, the
// colonisation still under way. At each the galaxy goes through both
// encodings in turn, so what either loses shows in the trace that follows.
TEST_F(ThreeStarMissions, TheMissionsGoOnAlikeThroughSavesInBothEncodings)
{
    const auto held = [this](const TestKit::SavePoint& save) {
        EXPECT_EQ(Missions().Missions().Count(), save.tick == 1500 ? 5 : 3);
    };
    scenario.RunThroughSaves(kThreeStarTicks, TestKit::SavePointsAt({1500, 30000}),
                             {.beforeSave = held, .afterLoad = held});
    ExpectOutcome();
}

} // namespace
} // namespace Tarv

