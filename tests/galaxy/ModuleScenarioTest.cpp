// A hangar defence placed at planet P1 of player 0 (3000 hull, 800
// shields, 300 antimatter restoring 2 a second, two command points, one
// interceptor squad type at 60 antimatter, 10 s to build) is built over
// time as its planet's module list builds it, 0.01 s each tick: its hull
// and shields grow with it, and until it is finished it does not work.
// Finished, it is whole and has half its antimatter (150). Two squads are
// asked for; its antimatter pays for their fighters (20 each) and they
// launch from its hangar points. At 40 s a raider of player 1 arrives at
// P1; the module's weapons and its fighters take it on.
//
// The trace is pinned; a run saved after the raider's arrival and loaded
// into a fresh galaxy goes on exactly as the run that never stopped, in
// both encodings.
#include "entity/model/Entity.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/planets/IPlanetModule.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/squads/ISquad.h"
#include "facets/squads/ISquadOwner.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kModuleStarOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kHalfBuiltTick = 500;
constexpr int32_t kBuiltTick = 1100;
constexpr int32_t kRaidTick = 4000;
constexpr int32_t kModuleTicks = 9000;
// The fold of the whole run's checksum trace.
constexpr int32_t kModuleTrace = 870841181;

struct ModuleWorld {
    Entity* p1 = nullptr;
    int32_t p1Id = -1;
    int32_t moduleId = -1;
    int32_t raiderId = -1;
    float antimatterAtCompletion = -1.0f;
    int32_t completedTick = -1;
};

PlanetModuleOrbit& ModuleOf(GalaxyScenario& scenario, int32_t id)
{
    return *dynamic_cast<PlanetModuleOrbit*>(scenario.World().FindEntityByID(id));
}

ModuleWorld BuildModuleWorld(GalaxyScenario& scenario)
{
    scenario.PlaceTravellingPlayers(2);
    ModuleWorld w;
    Entity* star = scenario.PlaceStar(u"StarYellow", kModuleStarOrigin);
    w.p1 = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    w.p1Id = w.p1->id;
    w.p1->GetIPlayerOwned()->SetPlayerIndex(0, false);
    Entity* module = scenario.PlaceModule(u"PlanetModuleHangarDefense", *w.p1, {4000.0f, 0.0f, 0.0f}, 0);
    w.moduleId = module->id;
    scenario.Flush();
    scenario.World().Start();
    return w;
}

// The construction advances as the planet's module list advances it; the
// squads are asked for once it is finished, and the raider arrives later.
void RunModuleWorld(GalaxyScenario& scenario, ModuleWorld& w)
{
    scenario.actions = [&w](GalaxyScenario& s, int32_t tick) {
        PlanetModuleOrbit& module = ModuleOf(s, w.moduleId);
        if (!module.IsConstructionFinished()) {
            module.AddConstructionTime(0.01f);
            if (module.IsConstructionFinished()) {
                w.completedTick = tick;
                w.antimatterAtCompletion = module.GetAntiMatter();
                module.GetISquadOwner()->AddSquadRequest(0);
                module.GetISquadOwner()->AddSquadRequest(0);
            }
        }
        if (tick == kRaidTick) {
            Entity* raider =
                s.PlaceShip(u"FrigateLancer", *s.World().FindEntityByID(w.p1Id), {5500.0f, 0.0f, 1000.0f}, 1);
            s.ArmShip(*raider);
            w.raiderId = raider->id;
        }
    };
}

TEST(ModuleScenario, AModuleUnbuiltStaysIdleAndBuiltItWorks)
{
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    TestKit::RecordingGameEvents events;
    ModuleWorld w = BuildModuleWorld(scenario);
    PlanetModuleOrbit& module = ModuleOf(scenario, w.moduleId);
    ISquadOwner& hangar = *module.GetISquadOwner();
    const IWeaponOwner& weapons = *module.GetIWeaponOwner();
    RunModuleWorld(scenario, w);

    // Half built: half its hull, no armour or restoring, not working,
    // under construction for the abilities, and no squads.
    scenario.RunTicks(kHalfBuiltTick);
    EXPECT_EQ(module.GetIChild()->GetParent(), w.p1);
    EXPECT_EQ(module.GetModulePlanet(), w.p1);
    EXPECT_FALSE(module.IsOperational());
    EXPECT_EQ(module.GetOperationalStatus(), IBuildOverTime::kUnderConstruction);
    const float built = module.GetConstructionPerc();
    EXPECT_GT(built, 0.4f);
    EXPECT_LT(built, 0.6f);
    EXPECT_NEAR(module.GetHullPoints(), module.nextConstructionPerc * module.GetMaxHullPoints(), 0.5f);
    EXPECT_TRUE(GetBuffActions().IsUnderConstruction(module));
    EXPECT_EQ(GetBuffActions().GetPlanetModuleRole(module), PlanetModuleRoleType::HANGARDEFENSE);
    EXPECT_EQ(GetBuffActions().GetPlanetModuleRole(*w.p1), PlanetModuleRoleType::Invalid);
    EXPECT_EQ(module.GetArmorPoints(), 0.0f);
    EXPECT_EQ(module.GetIDamage()->GetHullRestoreRate(), 0.0f);
    EXPECT_EQ(module.GetScuttleDuration(), 0.0f);
    EXPECT_FALSE(hangar.AreSquadsActive());
    EXPECT_EQ(weapons.Weapons().Count(), 2);
    EXPECT_TRUE(weapons.IsSetup());

    // Built: whole, half its antimatter, the message for its local owner.
    scenario.RunTicks(kBuiltTick - kHalfBuiltTick);
    // A thousandth a step: the thousandth step leaves the float sum just
    // short of 1, so the step of tick 1000 finishes it.
    EXPECT_EQ(w.completedTick, 1000);
    EXPECT_TRUE(module.IsOperational());
    EXPECT_FALSE(GetBuffActions().IsUnderConstruction(module));
    EXPECT_GE(module.GetMaxHullPoints(), 3000.0f);
    // Whole but for what the sum of the steps lost in rounding.
    EXPECT_NEAR(module.GetHullPoints(), module.GetMaxHullPoints(), 0.5f);
    EXPECT_NEAR(module.GetIDamage()->shieldPoints, module.GetMaxShieldPoints(), 0.5f);
    EXPECT_EQ(w.antimatterAtCompletion, module.GetMaxAntiMatter() * 0.5f);
    EXPECT_EQ(module.GetArmorPoints(), 4.0f);
    EXPECT_EQ(hangar.GetMaxSquads(), 2);
    std::vector<const GameEvent*> completions;
    for (const GameEvent& event : events.events) {
        if (event.type == GameEventType::ModuleComplete)
            completions.push_back(&event);
    }
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0]->focusEntity, &module);

    scenario.RunTicks(kModuleTicks - kBuiltTick);
    // Two squads of three, their fighters paid from its antimatter.
    ASSERT_EQ(hangar.Squads().Count(), 2);
    for (Entity* squad : hangar.Squads()) {
        EXPECT_EQ(squad->GetISquad()->GetOwner(), &module);
        EXPECT_EQ(squad->GetISquad()->fighters.Count(), 3);
    }
    EXPECT_EQ(module.GetIStats()->Get(StatType::NumFightersBuilt), 6.0f);
    // The raider was taken on: its hull is lost or it is gone.
    Entity* raider = scenario.World().FindEntityByID(w.raiderId);
    EXPECT_TRUE(!raider || raider->GetIDamage()->IsDying() ||
                raider->GetIDamage()->GetHullPoints() < raider->GetIDamage()->GetMaxHullPoints());
    EXPECT_GT(module.GetIStats()->Get(StatType::HullDamageDone) + module.GetIStats()->Get(StatType::ShieldDamageDone),
              0.0f);

    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kModuleTrace);
}

TEST(ModuleScenario, SavedWhileBuildingOrFightingGoesOnTheSameWay)
{
    // One run, reloaded at each point in each encoding in turn, held to the
    // straight run's pin.
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    ModuleWorld w = BuildModuleWorld(scenario);
    RunModuleWorld(scenario, w);
    scenario.RunThroughSaves(kModuleTicks, TestKit::SavePointsAt({kHalfBuiltTick, 4500}));
    EXPECT_EQ(TestKit::FoldTrace(scenario.Trace()), kModuleTrace);
}

} // namespace
} // namespace Tarv
