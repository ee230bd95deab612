// A mine layer of player 0 at planet P lays three sentry mines (3 s to arm,
// hull 150, following enemies within 20000 of their surface) at tick 10;
// an enemy frigate of player 1 waits 12000 away, beyond the ships' weapons.
// The mines arm at the third mine pass (tick 300), close on the frigate
// and detonate with their blast ability (range 1500): the frigate takes
// 400 from each (shields first), and each mine is spent (10000 to its own
// hull), breaks up into its one piece of debris and leaves the galaxy.
//
// The trace is pinned; a run saved while the mines follow their target, or
// while they detonate, and loaded into a fresh galaxy goes on exactly as
// the run that never stopped, in both encodings; so does one saved while
// the debris of a spent mine lies at the planet, its piece still its
// layer's there.
#include "entity/model/Entity.h"
#include "facets/OwnedByPlayer.h"
#include "facets/buffs/IAbility.h"
#include "facets/buffs/IAbilityContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IOrder.h"
#include "facets/spawned/ISpaceMine.h"
#include "galaxy/systems/GalaxyPass.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;
using TestKit::TracePoint;

const GalaxyPosition kMineFieldOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kLayTick = 10;
constexpr int32_t kMineFieldTicks = 3000;

struct MineField {
    Entity* layer = nullptr;
    Entity* enemy = nullptr;
};

MineField BuildMineField(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    MineField w;
    Entity* star = scenario.PlaceStar(u"StarYellow", kMineFieldOrigin);
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    w.layer = scenario.PlaceShip(u"FrigateMineLayer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
    w.enemy = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 12000.0f}, 1);
    scenario.ArmShip(*w.layer);
    scenario.ArmShip(*w.enemy);
    scenario.Flush();
    scenario.World().Start();
    w.layer->GetIAbilityContainer()->CreateAbilities(true);
    scenario.Flush();
    return w;
}

// The layer's ability, used once at the tick; found anew after a load.
void LayMinesAt(GalaxyScenario& scenario, int32_t tick)
{
    if (tick != kLayTick)
        return;
    for (Entity* frigate : scenario.World().EntitiesOfType(EntityType::Frigate)) {
        if (GetEntityPlayerIndex(frigate) == 0)
            frigate->GetIAbilityContainer()->GetAbility(0)->GetIAbility()->Use();
    }
}

// What the mines do, noted as it happens.
struct MineLog final : GalaxyObserver {
    void OnEntityReleased(Entity& entity) override
    {
        if (entity.GetISpaceMine())
            removedMines.push_back(entity.id);
    }

    std::vector<int32_t> removedMines;
    int32_t armedTick = -1;
    int32_t followTick = -1;
    int32_t firstHitTick = -1;
    int32_t mostMines = 0;
    int32_t mostDebris = 0;
    int32_t firstDebrisTick = -1;
};

void NoteMines(GalaxyScenario& scenario, MineLog& log, int32_t tick)
{
    const EntityList& mines = scenario.World().EntitiesOfType(EntityType::SpaceMine);
    log.mostMines = std::max(log.mostMines, mines.Count());
    const int32_t debris = scenario.World().EntitiesOfType(EntityType::Debris).Count();
    log.mostDebris = std::max(log.mostDebris, debris);
    if (log.firstDebrisTick < 0 && debris > 0)
        log.firstDebrisTick = tick;
    for (Entity* mine : mines) {
        if (log.armedTick < 0 && mine->GetISpaceMine()->IsActive())
            log.armedTick = tick;
        if (log.followTick < 0 && mine->GetIOrder()->GetCurrentOrderKind() == OrderKind::kUseTargetAbilityAuto)
            log.followTick = tick;
    }
    for (Entity* frigate : scenario.World().EntitiesOfType(EntityType::Frigate)) {
        const IDamage& damage = *frigate->GetIDamage();
        if (log.firstHitTick < 0 && GetEntityPlayerIndex(frigate) == 1 &&
            damage.shieldPoints < damage.GetMaxShieldPoints())
            log.firstHitTick = tick;
    }
}

void RunMineField(GalaxyScenario& scenario, MineLog& log, int32_t ticks)
{
    for (int32_t i = 0; i < ticks; ++i) {
        scenario.RunTicks(1);
        // The tick just run.
        NoteMines(scenario, log, scenario.Clock().tick - 1);

    }
}

const std::vector<TracePoint> kMineFieldTrace = {
    {0, -1223801194},
    {100, -1413936814},
    {200, 169090312},
    {300, -1374772066},
    {400, -1190301501},
    {500, -765817156},
    {600, -833132551},
    {700, -107487681},
    {800, 464600876},
    {900, -432924625},
    {1000, 860902927},
    {1100, 1340178519},
    {1200, -961358385},
    {1300, -2057052689},
    {1400, -1266357399},
    {1500, -1178903032},
    {1600, 1709464457},
    {1700, 2102159830},
    {1800, -934206805},
    {1900, 1886029921},
    {2000, 1535902248},
    {2100, 940789351},
    {2200, 480257041},
    {2300, -1330349781},
    {2400, 456139297},
    {2500, 428826041},
    {2600, -2038804515},
    {2700, 522341380},
    {2800, -1008128546},
    {2900, 384182791},
};

TEST(SpaceMineScenario, LaidMinesArmCloseOnTheEnemyAndDetonate)
{
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    MineField w = BuildMineField(scenario);
    MineLog log;
    scenario.World().SetObserver(&log);
    scenario.actions = [](GalaxyScenario& s, int32_t tick) { LayMinesAt(s, tick); };
    RunMineField(scenario, log, kMineFieldTicks);
    scenario.World().SetObserver(nullptr);

    EXPECT_EQ(log.mostMines, 3);
    // Laid at 10 with 3 s to go, they arm at the mine pass of tick 300.
    EXPECT_EQ(log.armedTick, 300);
    EXPECT_GE(log.followTick, log.armedTick);
    EXPECT_GT(log.firstHitTick, log.followTick);
    // Every mine spent, each into its one piece of debris.
    EXPECT_EQ(log.removedMines.size(), 3u);
    EXPECT_GE(log.mostDebris, 1);
    const IDamage& hit = *w.enemy->GetIDamage();
    EXPECT_LT(hit.hullPoints, hit.GetMaxHullPoints());
    EXPECT_EQ(scenario.Trace(), kMineFieldTrace);
}

std::vector<TracePoint> RunWholeMineField(MineLog* noted = nullptr)
{
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    BuildMineField(scenario);
    MineLog log;
    scenario.actions = [](GalaxyScenario& s, int32_t tick) { LayMinesAt(s, tick); };
    RunMineField(scenario, log, kMineFieldTicks);
    if (noted)
        *noted = log;
    return scenario.Trace();
}

TEST(SpaceMineScenario, SavedWhileMinesFollowOrDetonateGoesOnTheSameWay)
{
    const std::vector<TracePoint> whole = RunWholeMineField();
    // Armed and following; then detonating. One run, reloaded at each point
    // in each encoding in turn.
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    BuildMineField(scenario);
    scenario.actions = [](GalaxyScenario& s, int32_t tick) { LayMinesAt(s, tick); };
    scenario.RunThroughSaves(kMineFieldTicks, TestKit::SavePointsAt({1200, 1700, 2550}));
    EXPECT_EQ(scenario.Trace(), whole);
}

// Each piece of debris: its id, its owner, and whether the owner's record
// at the body it lies at names it.
struct DebrisOwner {
    int32_t id = 0;
    int32_t owner = -1;
    bool listedAtBody = false;
    bool operator==(const DebrisOwner&) const = default;
};

std::vector<DebrisOwner> DebrisOwners(GalaxyScenario& scenario)
{
    std::vector<DebrisOwner> owners;
    for (Entity* piece : scenario.World().EntitiesOfType(EntityType::Debris)) {
        const int32_t owner = GetEntityPlayerIndex(piece);
        const Entity* body = piece->GetIChild()->GetParent();
        const IOrbitBody* orbitBody = body ? body->GetIOrbitBody() : nullptr;
        const PlayerOrbitBodyInfo* record = orbitBody ? orbitBody->Knowledge().GetPlayerInfo(owner) : nullptr;
        owners.push_back({piece->id, owner, record && record->ownedChildren.Contains(piece)});
    }
    return owners;
}

TEST(SpaceMineScenario, SavedWhileDebrisLiesAtThePlanetGoesOnTheSameWay)
{
    MineLog whole;
    const std::vector<TracePoint> trace = RunWholeMineField(&whole);
    ASSERT_GE(whole.firstDebrisTick, 0);
    // Saved just after the first mine broke up.
    const int32_t saveTick = whole.firstDebrisTick + 1;
    // Reloaded in each encoding in turn, in one run.
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    BuildMineField(scenario);
    scenario.actions = [](GalaxyScenario& s, int32_t tick) { LayMinesAt(s, tick); };
    std::vector<DebrisOwner> before;
    const auto layersPiece = [&](const TestKit::SavePoint&) {
        before = DebrisOwners(scenario);
        ASSERT_FALSE(before.empty());
        // The layer's mine leaves the layer's piece, filed under it at the planet.
        EXPECT_EQ(before.front().owner, 0);
        EXPECT_TRUE(before.front().listedAtBody);
    };
    scenario.RunThroughSaves(kMineFieldTicks, TestKit::SavePointsAt({saveTick}),
                             {.beforeSave = layersPiece, .afterLoad = [&](const TestKit::SavePoint&) {
                                  EXPECT_EQ(DebrisOwners(scenario), before);
                              }});
    EXPECT_EQ(scenario.Trace(), trace);
}

} // namespace
} // namespace Tarv
