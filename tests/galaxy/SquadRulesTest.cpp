// The rules of squads and their carrier, in a galaxy: a carrier of player
// 0 at planet P with the interceptor squad as its type 0 (three fighters,
// 4 s each, 60 antimatter a squad, scuttled in 10 s, decaying at 0.1 of a
// fighter's hull a second without an owner) and a carrier mesh with three
// "Hangar" points. The squad pass runs every 50 frames (0.5 s).
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/IPlayerOwned.h"
#include "facets/IScuttle.h"
#include "facets/ResearchEnums.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/orders/IOrder.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/ISpatial.h"
#include "facets/squads/IFighter.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "entitytypes/Fighter.h"
#include "entitytypes/Squad.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IWeapon.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/constants/GameplayConstants.h"
#include "support/CombatTesting.h"
#include "foundation/math/Matrix3.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// The squad passes run on frames 0, 50, 100, ...
constexpr int32_t kSquadPassTicks = 50;

struct HangarWorld {
    Entity* planet = nullptr;
    Entity* carrier = nullptr;
    ISquadOwner* hangar = nullptr;
};

HangarWorld BuildHangarWorld(GalaxyScenario& scenario, float antimatter)
{
    scenario.PlaceTravellingPlayers(2);
    HangarWorld w;
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    w.planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    w.carrier = scenario.PlaceShip(u"CapitalShipCarrier", *w.planet, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.ArmShip(*w.carrier);
    scenario.Flush();
    w.carrier->GetIAntiMatterPool()->SetAntiMatter(antimatter);
    w.hangar = w.carrier->GetISquadOwner();
    scenario.World().Start();
    return w;
}

// The hangar world with a squad of three fighters built and launched.
HangarWorld BuildHangarWithASquad(GalaxyScenario& scenario)
{
    HangarWorld w = BuildHangarWorld(scenario, 1000.0f);
    w.hangar->AddSquadRequest(0);
    scenario.RunTicks(1300);
    return w;
}

std::vector<bool> ScuttlingFlags(const ISquadOwner& hangar)
{
    std::vector<bool> flags;
    for (Entity* squad : hangar.Squads())
        flags.push_back(IsEntityScuttling(squad));
    return flags;
}

std::vector<int32_t> FighterCounts(const ISquadOwner& hangar)
{
    std::vector<int32_t> counts;
    for (Entity* squad : hangar.Squads())
        counts.push_back(squad->GetISquad()->fighters.Count());
    return counts;
}

TEST(SquadOwnerRules, RequestsStatusAndTheSquadsThatFollowThem)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWorld(scenario, 0.0f);
    ISquadOwner& hangar = *w.hangar;
    // Command points 2 at level 0: two squads of type 0; the empty types
    // are unavailable.
    EXPECT_EQ(hangar.GetMaxSquads(), 2);
    EXPECT_EQ(hangar.GetCanRequestSquadStatus(1, false, false), CanRequestSquadStatus::SquadTypeUnavailable);
    EXPECT_EQ(hangar.GetCanRequestSquadStatus(-1, false, false), CanRequestSquadStatus::SquadTypeUnavailable);
    hangar.AddSquadRequest(0);
    hangar.AddSquadRequest(0);
    // Requests count before the squads exist.
    EXPECT_EQ(hangar.CountSquads(false), 2);
    EXPECT_EQ(hangar.GetCanRequestSquadStatus(0, false, false), CanRequestSquadStatus::NotEnoughCommandPoints);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetCanRequestSquadStatusStringID(CanRequestSquadStatus::CanAdd)),
                 reinterpret_cast<const char*>(u"IDS_CANADDSQUADREQUEST_CANADD"));
    scenario.RunTicks(kSquadPassTicks + 1);
    scenario.Flush();
    ASSERT_EQ(hangar.Squads().Count(), 2);
    for (Entity* squad : hangar.Squads()) {
        EXPECT_EQ(squad->GetISquad()->GetOwner(), w.carrier);
        EXPECT_EQ(squad->GetIPlayerOwned()->GetPlayerIndex(), 0);
        // Every fighter docked (there are none): no parent, not in the scene.
        EXPECT_EQ(squad->GetIChild()->GetParent(), nullptr);
    }
    EXPECT_EQ(hangar.SquadsOfType(0).Count(), 2);

    // One fewer asked for: the surplus scuttles; asked for again, it stops
    // scuttling rather than a new squad being built.
    hangar.RemoveSquadRequest(0);
    scenario.RunTicks(kSquadPassTicks);
    EXPECT_EQ(ScuttlingFlags(hangar), (std::vector<bool>{true, false}));
    hangar.AddSquadRequest(0);
    scenario.RunTicks(kSquadPassTicks);
    EXPECT_EQ(ScuttlingFlags(hangar), (std::vector<bool>{false, false}));
    EXPECT_EQ(hangar.Squads().Count(), 2);

    // None asked for: both scuttle and leave after their 10 s.
    hangar.RemoveSquadRequest(0);
    hangar.RemoveSquadRequest(0);
    hangar.RemoveSquadRequest(0);
    EXPECT_EQ(hangar.GetRequestedCount(0), 0);
    scenario.RunTicks(kSquadPassTicks);
    EXPECT_EQ(ScuttlingFlags(hangar), (std::vector<bool>{true, true}));
    scenario.RunTicks(1000);
    scenario.Flush();
    EXPECT_EQ(hangar.Squads().Count(), 0);
    EXPECT_TRUE(scenario.World().EntitiesOfType(EntityType::Squad).IsEmpty());
}

void SetScuttleResearch(GalaxyScenario& scenario, float value)
{
    scenario.PlayerAt(0).research.SetCurrentTotal(ResearchFloatModifier::ScuttleRateAdjustment, value);
}

// A surplus squad scuttles through the scuttle facet every owner kind
// shares: the owner's research shortens its 10 s (0.5 makes it 10 / 1.5),
// the local owner is told, and the countdown and its start are saved.
TEST(SquadOwnerRules, ASurplusSquadScuttlesAsShipsDo)
{
    GalaxyScenario scenario;
    scenario.LoadStrings();
    HangarWorld w = BuildHangarWorld(scenario, 0.0f);
    SetScuttleResearch(scenario, 0.5f);
    w.hangar->AddSquadRequest(0);
    scenario.RunTicks(kSquadPassTicks + 1);
    ASSERT_EQ(w.hangar->Squads().Count(), 1);
    Entity* squad = w.hangar->Squads().Front();
    IScuttle* scuttle = squad->GetIScuttle();
    ASSERT_NE(scuttle, nullptr);
    EXPECT_FLOAT_EQ(scuttle->GetScuttleTimeInfo().totalTime, 10.0f / 1.5f);

    TestKit::RecordedGameEvents posted;
    w.hangar->RemoveSquadRequest(0);
    scenario.RunTicks(kSquadPassTicks);
    ASSERT_TRUE(scuttle->IsScuttling());
    EXPECT_EQ(posted.Texts(GameEventType::ScuttleShipStarted),
              std::vector<std::u16string>{u"Interceptors will be scuttled in 7 seconds."});

    // The research totals are worked out again after a load; back to none
    // before the save, the countdown runs its 10 s.
    SetScuttleResearch(scenario, 0.0f);
    const int32_t squadId = squad->id;
    ASSERT_TRUE(scenario.Reload(false));
    Entity* loaded = scenario.World().FindEntityByID(squadId);
    ASSERT_NE(loaded, nullptr);
    EXPECT_TRUE(IsEntityScuttling(loaded));
    // Gone within the 10 s and the pass after them.
    scenario.RunTicks(1000);
    scenario.Flush();
    EXPECT_EQ(scenario.World().FindEntityByID(squadId), nullptr);
}

TEST(SquadOwnerRules, FightersArePaidForOnceEachFromTheSquadsShare)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWorld(scenario, 0.0f);
    w.hangar->AddSquadRequest(0);
    scenario.RunTicks(kSquadPassTicks + 1);
    ASSERT_EQ(w.hangar->Squads().Count(), 1);
    ISquad& squad = *w.hangar->Squads().Front()->GetISquad();
    IAntiMatterPool& pool = *w.carrier->GetIAntiMatterPool();
    // Nothing to pay with: no progress.
    pool.SetAntiMatter(19.0f);
    scenario.RunTicks(kSquadPassTicks);
    EXPECT_EQ(squad.fighterConstructionPerc, 0.0f);
    // 60 / 3 = 20 a fighter, paid once when its building starts; 0.5 s of
    // the fighter's 4 s is built at each pass.
    pool.SetAntiMatter(25.0f);
    scenario.RunTicks(kSquadPassTicks);
    EXPECT_FLOAT_EQ(squad.fighterConstructionPerc, 0.125f);
    const float afterPaying = pool.GetAntiMatter();
    EXPECT_LT(afterPaying, 6.0f);
    scenario.RunTicks(kSquadPassTicks);
    EXPECT_FLOAT_EQ(squad.fighterConstructionPerc, 0.25f);
    EXPECT_GT(pool.GetAntiMatter(), afterPaying);
    scenario.RunTicks(6 * kSquadPassTicks);
    scenario.Flush();
    EXPECT_EQ(squad.fighters.Count(), 1);
    EXPECT_EQ(squad.fighterConstructionPerc, 0.0f);
    Entity* fighter = squad.GetFirstFighter();
    EXPECT_EQ(fighter->GetIPlayerOwned()->GetPlayerIndex(), 0);
    EXPECT_EQ(fighter->GetIDamage()->GetHullPoints(), fighter->GetIDamage()->GetMaxHullPoints());
    EXPECT_EQ(fighter->GetIFighter()->squad, &squad.SquadEntity());
    EXPECT_EQ(fighter->GetIChild()->GetParent(), &squad.SquadEntity());
    // The first fighter flies at the leader's place.
    EXPECT_EQ(fighter->GetIFighter()->GetFormationOffset(), Vector3());
}

TEST(SquadOwnerRules, IllusionFightersAreDealtOutAndExpireQuietly)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWorld(scenario, 0.0f);
    for (int32_t i = 0; i < 3; ++i)
        w.hangar->AddSquad(scenario.Create(u"SquadInterceptor"));
    scenario.Flush();
    w.hangar->CreateIllusionFighters(7, 2.0f);
    scenario.Flush();
    EXPECT_EQ(FighterCounts(*w.hangar), (std::vector<int32_t>{3, 2, 2}));
    for (Entity* squad : w.hangar->Squads()) {
        for (Entity* fighter : squad->GetISquad()->fighters) {
            EXPECT_TRUE(fighter->GetIFighter()->isIllusion);
            EXPECT_EQ(fighter->definition->name.View(), u"FighterInterceptorIllusion");
        }
        // Temporary fighters are no squad's live fighters.
        EXPECT_EQ(squad->GetISquad()->CountLiveFighters(), 0);
    }
    const int32_t lostBefore = scenario.PlayerAt(0).stats.playerEntityCounts.lost[static_cast<int32_t>(
        StatCountType::FighterCombat)];
    // Expired after 2 s: gone at the next pass, with no death shown.
    scenario.RunTicks(300);
    scenario.Flush();
    EXPECT_EQ(FighterCounts(*w.hangar), (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(w.hangar->Squads().Count(), 3);
    EXPECT_EQ(scenario.PlayerAt(0).stats.playerEntityCounts.lost[static_cast<int32_t>(StatCountType::FighterCombat)],
              lostBefore);
}

TEST(SquadOwnerRules, AnOwnerlessSquadDecaysAndLeavesWithItsLastFighter)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWorld(scenario, 1000.0f);
    Entity* enemy = scenario.PlaceShip(u"FrigateLancer", *w.planet, {-3000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    w.hangar->AddSquadRequest(0);
    // 4 s a fighter, each launching as it is built.
    scenario.RunTicks(1300);
    scenario.Flush();
    ASSERT_EQ(w.hangar->Squads().Count(), 1);
    Entity* squadEntity = w.hangar->Squads().Front();
    ISquad& squad = *squadEntity->GetISquad();
    ASSERT_EQ(squad.fighters.Count(), 3);
    EXPECT_EQ(squadEntity->GetIChild()->GetParent(), w.planet);

    // Let go by its carrier, it loses 0.1 x 0.5 of each fighter's maximum
    // hull a pass, less the half second's regeneration.
    w.hangar->RemoveSquadRequest(0);
    w.hangar->RemoveSquad(squadEntity);
    EXPECT_EQ(squad.GetOwner(), nullptr);
    std::vector<float> before;
    for (Entity* fighter : squad.fighters)
        before.push_back(fighter->GetIDamage()->GetHullPoints());
    scenario.RunTicks(kSquadPassTicks);
    int32_t index = 0;
    for (Entity* fighter : squad.fighters)
        EXPECT_NEAR(fighter->GetIDamage()->GetHullPoints(),
                    before[index++] - 0.05f * fighter->GetIDamage()->GetMaxHullPoints() +
                        0.5f * fighter->GetIDamage()->GetHullRestoreRate(),
                    0.01f);

    // Its last fighter killed, it leaves at once, credited to the killer.
    const auto squadsKilled = [&scenario] {
        return scenario.PlayerAt(1).stats.playerEntityCounts.killed[static_cast<int32_t>(StatCountType::SquadCombat)];
    };
    const int32_t killedBefore = squadsKilled();
    const int32_t squadId = squadEntity->id;
    const EntityList fighters = squad.fighters;
    for (Entity* fighter : fighters) {
        EXPECT_FALSE(scenario.World().IsEntityPendingRemoval(squadEntity));
        fighter->GetIDamage()->DestroyBy(enemy, true);
    }
    EXPECT_TRUE(scenario.World().IsEntityPendingRemoval(squadEntity));
    EXPECT_EQ(squadsKilled(), killedBefore + 1);
    scenario.RunTicks(10);
    EXPECT_EQ(scenario.World().FindEntityByID(squadId), nullptr);
    EXPECT_TRUE(w.hangar->Squads().IsEmpty());
}

TEST(SquadOwnerRules, FightersLaunchFromTheHangarPointTheirIdPicks)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWorld(scenario, 1000.0f);
    EXPECT_EQ(w.hangar->GetHangarPoints().count, 3);
    w.hangar->AddSquadRequest(0);
    scenario.RunTicks(kSquadPassTicks + 1);
    // The three hangar points of the carrier's mesh, in mesh order.
    const std::vector<Vector3> points = {{-100.0f, -40.0f, 0.0f}, {100.0f, -40.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};
    std::vector<int32_t> picked;
    for (int32_t built = 0; built < 3; ++built) {
        scenario.RunTicks(8 * kSquadPassTicks);
        scenario.Flush();
        Entity* fighter = w.hangar->Squads().Front()->GetISquad()->fighters.Back();
        GalaxyBasis launch;
        ASSERT_TRUE(fighter->GetIFighter()->GetLaunchBasis(launch));
        const GalaxyBasis& carrier = w.carrier->GetISpatial()->GetBasis();
        const Vector3 local = RotateVector3(launch.position.GetOffsetTo(carrier.position),
                                            TransposeMatrix3(carrier.orientation));
        const Vector3& expected = points[static_cast<size_t>(fighter->id % 3)];
        EXPECT_NEAR(local.x, expected.x, 0.01f);
        EXPECT_NEAR(local.y, expected.y, 0.01f);
        EXPECT_NEAR(local.z, expected.z, 0.01f);
        picked.push_back(fighter->id % 3);
    }
    // Consecutive ids take all three points.
    EXPECT_EQ(picked.size(), 3u);
    EXPECT_NE(picked[0], picked[1]);
}

TEST(SquadOwnerRules, SavedCountsAreHeldToTheirLimits)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWithASquad(scenario);
    const int32_t carrierId = w.carrier->id;
    std::string saved = scenario.Save(false);
    // A request count far beyond any hangar, and a fighter list longer than
    // its ids.
    const auto replace = [&saved](const std::string& from, const std::string& to) {
        const size_t at = saved.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        saved.replace(at, from.size(), to);
    };
    replace("numRequested 1", "numRequested 2000000000");
    replace("numFighters 3", "numFighters 1000");
    // The edited state no longer matches its checksum.
    EXPECT_FALSE(scenario.Load(saved));
    Entity* carrier = scenario.World().FindEntityByID(carrierId);
    ASSERT_NE(carrier, nullptr);
    EXPECT_EQ(carrier->GetISquadOwner()->GetRequestedCount(0), 100);
    ASSERT_EQ(carrier->GetISquadOwner()->Squads().Count(), 1);
    const ISquad& squad = *carrier->GetISquadOwner()->Squads().Front()->GetISquad();
    EXPECT_EQ(squad.fighters.Count(), 3);
    for (Entity* fighter : squad.fighters)
        EXPECT_EQ(fighter->GetIFighter()->squad, &squad.SquadEntity());
}

// A dying carrier's saved list naming its squad twice keeps it once: the
// squad's leaving takes one entry, and another would name it once it is
// gone (under the sanitizers, the carrier's teardown fails on it).
TEST(SquadOwnerRules, ADyingCarriersSavedSquadIsListedOnce)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWithASquad(scenario);
    const int32_t carrierId = w.carrier->id;
    const int32_t squadId = w.hangar->Squads().Front()->id;
    std::string saved = scenario.Save(false);
    ASSERT_TRUE(TestKit::ReplaceInSavedEntity(saved, carrierId, "numSquads 1\r\n",
                                              "numSquads 2\r\n\tid " + std::to_string(squadId) + "\r\n"));
    ASSERT_TRUE(TestKit::ReplaceInSavedEntity(saved, carrierId, "\tIsDead FALSE\r\n", "\tIsDead TRUE\r\n"));
    scenario.Load(saved);
    Galaxy& galaxy = scenario.World();
    const ISquadOwner& hangar = *galaxy.FindEntityByID(carrierId)->GetISquadOwner();
    EXPECT_EQ(TestKit::IdsOf(hangar.Squads()), std::vector<int32_t>{squadId});
    galaxy.QueueEntityRemoval(galaxy.FindEntityByID(squadId));
    scenario.Flush();
    EXPECT_TRUE(hangar.Squads().IsEmpty());
}

// Three launched fighters of one squad, and an enemy cruiser near them
// (its autocannons can fire at fighters).
struct SquadFight {
    HangarWorld w;
    Entity* squad = nullptr;
    Entity* enemy = nullptr;
};

SquadFight BuildSquadFight(GalaxyScenario& scenario)
{
    SquadFight f{BuildHangarWithASquad(scenario)};
    scenario.Flush();
    f.squad = f.w.hangar->Squads().Front();
    f.enemy = scenario.PlaceShip(u"CapitalShipCruiser", *f.w.planet, {3000.0f, 0.0f, 2500.0f}, 1);
    scenario.ArmShip(*f.enemy);
    scenario.Flush();
    return f;
}

TEST(SquadTargets, FightersTakeUpTheirSquadsTargetAndAttackIt)
{
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    SquadFight f = BuildSquadFight(scenario);
    const float hull = f.enemy->GetIDamage()->GetHullPoints() + f.enemy->GetIDamage()->shieldPoints;
    // The squad's target is its fighters', which fly at it and fire; the
    // carrier holds its own fire.
    f.w.carrier->GetIAttacker()->autoAttackEnabled = false;
    f.squad->GetIAttacker()->SetUserTarget(f.enemy);
    scenario.RunTicks(300);
    for (Entity* fighter : f.squad->GetISquad()->fighters) {
        EXPECT_EQ(fighter->GetIAttacker()->GetCurrentTarget(), f.enemy);
        EXPECT_EQ(fighter->GetIFighter()->routines.Current(), FighterRoutineSet::kAttack);
    }
    scenario.RunTicks(1500);
    EXPECT_LT(f.enemy->GetIDamage()->GetHullPoints() + f.enemy->GetIDamage()->shieldPoints, hull);
    // Its target gone, each fighter's goes too.
    f.squad->GetIAttacker()->SetUserTarget(nullptr);
    f.squad->GetIAttacker()->aiTarget = nullptr;
    f.squad->GetIAttacker()->SyncSquadFighterTargets();
    for (Entity* fighter : f.squad->GetISquad()->fighters)
        EXPECT_EQ(fighter->GetIAttacker()->GetCurrentTarget(), nullptr);
}

// A fighter's weapon waits 1.5 s times a draw between 0.8 and 1.2 between
// shots. The fighters' upkeep visits one fighter a frame, so each of the
// three fires once 1.2 to 1.8 s and a few frames have passed, as its draws
// allow, not only at its half-second routine step (which would space its
// shots by whole half seconds, 1.5 s at the least).
TEST(SquadTargets, FightersFireAsSoonAsTheirWeaponsAreReady)
{
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    SquadFight f = BuildSquadFight(scenario);
    f.w.carrier->GetIAttacker()->autoAttackEnabled = false;
    f.squad->GetIAttacker()->SetUserTarget(f.enemy);
    // Each fighter's last shot, by id.
    std::map<int32_t, float> last;
    std::vector<float> intervals;
    scenario.actions = [&](GalaxyScenario&, int32_t) {
        for (Entity* fighter : f.squad->GetISquad()->fighters) {
            const Entity* weapon = fighter->GetIWeaponOwner()->Weapons()[0];
            const float fired = weapon->GetIWeapon()->lastFireTime[static_cast<int32_t>(WeaponBank::FRONT)];
            const auto seen = last.find(fighter->id);
            if (seen != last.end() && fired != seen->second && seen->second > 0.0f)
                intervals.push_back(fired - seen->second);
            last[fighter->id] = fired;
        }
    };
    scenario.RunTicks(3000);
    ASSERT_GT(intervals.size(), 10u);
    const float shortest = *std::min_element(intervals.begin(), intervals.end());
    EXPECT_GE(shortest, 1.2f - 0.001f);
    EXPECT_LT(shortest, 1.5f - 0.001f);
}

TEST(SquadTargets, FightersFollowTheirSquadsMoveInFormation)
{
    GalaxyScenario scenario;
    SquadFight f = BuildSquadFight(scenario);
    Entity& squad = *f.squad;
    const GalaxyPosition point = f.w.planet->GetISpatial()->GetBasis().position.Offset({0.0f, 0.0f, -6000.0f});
    squad.GetIOrder()->IssueMoveArbitraryOrder(f.w.planet, {0.0f, 0.0f, -6000.0f}, IOrder::kReplaceAndLeaveFormation);
    scenario.RunTicks(200);
    for (Entity* fighter : squad.GetISquad()->fighters)
        EXPECT_EQ(fighter->GetIFighter()->routines.Current(), FighterRoutineSet::kMove);
    scenario.RunTicks(3000);
    // The squad's move ends once its leader is within the squad's radius
    // (200) of the point; each fighter stops near its place there, 60 from
    // the leader's.
    EXPECT_TRUE(squad.GetIMove()->IsEmpty());
    for (Entity* fighter : squad.GetISquad()->fighters) {
        const float distance = Vector3Length(fighter->GetISpatial()->GetBasis().position.GetOffsetTo(point));
        EXPECT_LT(distance, 400.0f);
    }
}

// A fighter turns to face a direction with its carrier's up axis: one
// facing the galaxy's z as its carrier does but rolled a quarter turn (its
// up along x) has a quarter turn about z to go. A fighter whose squad has
// no carrier does not turn.
TEST(SquadTargets, AFighterTurnsToFaceWithItsCarriersUpAxis)
{
    GalaxyScenario scenario;
    SquadFight f = BuildSquadFight(scenario);
    f.w.carrier->GetISpatialModification()->GetModifiableBasis().orientation = IdentityMatrix3();
    Entity* fighter = f.squad->GetISquad()->GetFirstFighter();
    ASSERT_NE(fighter, nullptr);
    fighter->GetISpatialModification()->GetModifiableBasis().orientation =
        MakeBasisFromForwardUp({0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f});
    IShipPhysics& physics = *fighter->GetIShipPhysics();
    IShipPhysics::State& state = physics.GetPhysicsState();
    state.rotationToGo = Vector3();
    physics.FaceDirectionWithCarrierUp({0.0f, 0.0f, 1.0f}, 0.01f);
    EXPECT_NEAR(state.rotationToGo.x, 0.0f, 1e-5f);
    EXPECT_NEAR(state.rotationToGo.y, 0.0f, 1e-5f);
    EXPECT_NEAR(std::fabs(state.rotationToGo.z), 1.5707964f, 1e-5f);

    state.rotationToGo = Vector3();
    ISquad& squad = *f.squad->GetISquad();
    squad.owner = nullptr;
    physics.FaceDirectionWithCarrierUp({0.0f, 0.0f, 1.0f}, 0.01f);
    EXPECT_EQ(state.rotationToGo, Vector3());
    squad.owner = f.w.carrier;
}

TEST(SquadTargets, ASquadWithoutACarrierGivesUpDocking)
{
    GalaxyScenario scenario;
    SquadFight f = BuildSquadFight(scenario);
    IOrder& orders = *f.squad->GetIOrder();
    orders.IssueDockOrder(IOrder::kReplaceAndLeaveFormation);
    scenario.RunTicks(10);
    ASSERT_EQ(orders.GetCurrentOrderKind(), OrderKind::kDock);
    // The carrier dies with its fighters still out: they stop making for
    // it, and the squad's order ends at its next slow step.
    f.w.carrier->GetIDamage()->DestroyBy(f.enemy, true);
    scenario.RunTicks(100);
    EXPECT_EQ(orders.GetCurrentOrderKind(), OrderKind::kNone);
    for (Entity* fighter : f.squad->GetISquad()->fighters)
        EXPECT_FALSE(fighter->GetIFighter()->IsDocked());
}

TEST(SquadTargets, AttackersAimAtASquadThroughItsFightersOrItsCarrier)
{
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    SquadFight f = BuildSquadFight(scenario);
    IAttacker& enemy = *f.enemy->GetIAttacker();
    // A squad is armoured as its fighters.
    EXPECT_EQ(GetArmorType(*f.squad), ArmorType::VeryLight);
    // Seen once the sensors have run.
    scenario.RunTicks(100);
    EntityList squadOnly;
    squadOnly.PushBack(f.squad);
    EXPECT_EQ(IAttacker::ChooseBestTarget(enemy, squadOnly, nullptr, true), f.squad);
    // An attacker poor against the fighters' armour goes for the carrier.
    DamageData& damage = GetGameplayConstants().damage;
    const auto attack = static_cast<int32_t>(enemy.GetAttackSetupIndex());
    damage.damageBonus[attack][static_cast<int32_t>(ArmorType::VeryLight)] = 0.1f;
    damage.SortArmorTypes();
    EXPECT_EQ(IAttacker::ChooseBestTarget(enemy, squadOnly, nullptr, true), f.w.carrier);
}

TEST(SquadOwnerRules, SquadIconsAndFighterMeshesByCameraDistance)
{
    GalaxyScenario scenario;
    HangarWorld w = BuildHangarWorld(scenario, 0.0f);
    VisibilityDistanceData& limits = GetGameplayConstants().visibilityDistance;
    const VisibilityDistanceData saved = limits;
    limits.maxFighterMeshDistanceToCamera = 1000.0f;
    limits.fighterRadiusMultiplier = 50.0f;
    EntityDefName name(u"SquadInterceptor");
    auto& squad = static_cast<Squad&>(*w.hangar->CreateTemporarySquad(name, 60.0f));
    auto& empty = static_cast<Squad&>(*scenario.Create(u"SquadInterceptor"));
    scenario.Flush();
    // A squad without fighters shows no icon.
    EXPECT_FALSE(empty.IsIconShownAtDistance(5000.0f));
    // Within 10 of the limit the last state holds.
    const std::vector<std::pair<float, bool>> views = {
        {989.0f, false}, {995.0f, false}, {1011.0f, true}, {995.0f, true}, {1005.0f, true}, {989.0f, false}};
    for (const auto& [distance, shown] : views)
        EXPECT_EQ(squad.IsIconShownAtDistance(distance), shown) << distance;
    EXPECT_FLOAT_EQ(squad.IconCache().distanceRatio, 0.989f);

    // Fighters of 20 units, seen as meshes out to 20 x 50.
    auto& fighter = static_cast<Fighter&>(*squad.GetFirstFighter());
    EXPECT_FALSE(fighter.IsMeshVisibleAtDistance(100.0f, false));
    fighter.SetDocked(false);
    EXPECT_TRUE(fighter.IsMeshVisibleAtDistance(999.0f, false));
    EXPECT_FALSE(fighter.IsMeshVisibleAtDistance(1001.0f, false));
    EXPECT_FALSE(fighter.IsMeshVisibleAtDistance(100.0f, true));
    limits = saved;
}

} // namespace
} // namespace Tarv
