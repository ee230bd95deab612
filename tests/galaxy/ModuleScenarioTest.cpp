// A hangar defence placed at planet P1 of player 0 (3000 hull, 800
// shields, 300 antimatter restoring 2 a second, two command points, one
// interceptor squad type at 60 antimatter) stands unbuilt until 3 s, when
// its construction completes: whole hull and shields, half its antimatter
// (150). Two squads are asked for; its antimatter pays for their fighters
// (20 each) and they launch from its hangar points. At 40 s a raider of
// player 1 arrives at P1; the module's weapons and its fighters take it on.
//
// The trace is pinned; a run saved after the raider's arrival and loaded
// into a fresh galaxy goes on exactly as the run that never stopped, in
// both encodings.
#include "entity/model/Entity.h"
#include "entity/types/modules/PlanetModuleOrbit.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/BuffActionCallback.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/movement/IChild.h"
#include "facets/planets/IPlanetModule.h"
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
using TestKit::TracePoint;

const GalaxyPosition kModuleStarOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
constexpr int32_t kCompleteTick = 300;
constexpr int32_t kRaidTick = 4000;
constexpr int32_t kModuleTicks = 9000;

struct ModuleWorld {
    Entity* p1 = nullptr;
    int32_t p1Id = -1;
    int32_t moduleId = -1;
    int32_t raiderId = -1;
    float antimatterAtCompletion = -1.0f;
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

// The construction ends as the planet's module list would end it; the
// raider arrives later.
void RunModuleWorld(GalaxyScenario& scenario, ModuleWorld& w)
{
    scenario.actions = [&w](GalaxyScenario& s, int32_t tick) {
        PlanetModuleOrbit& module = ModuleOf(s, w.moduleId);
        if (tick == kCompleteTick) {
            module.CompleteConstructionNow(s.World().GetPlayerEntity(0));
            w.antimatterAtCompletion = module.GetAntiMatter();
            module.GetISquadOwner()->AddSquadRequest(0);
            module.GetISquadOwner()->AddSquadRequest(0);
        }
        if (tick == kRaidTick) {
            Entity* raider =
                s.PlaceShip(u"FrigateLancer", *s.World().FindEntityByID(w.p1Id), {5500.0f, 0.0f, 1000.0f}, 1);
            s.ArmShip(*raider);
            w.raiderId = raider->id;
        }
    };
}

int32_t FoldModuleTrace(const std::vector<TracePoint>& trace)
{
    uint32_t fold = 0;
    for (const TracePoint& point : trace)
        fold = fold * 31u + static_cast<uint32_t>(point.checksum);
    return static_cast<int32_t>(fold);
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

    // Unbuilt: no hull, no armour or restoring, not working, under
    // construction for the abilities, and no squads however many are asked.
    scenario.RunTicks(kCompleteTick);
    EXPECT_EQ(module.GetIChild()->GetParent(), w.p1);
    EXPECT_EQ(module.GetModulePlanet(), w.p1);
    EXPECT_FALSE(module.IsOperational());
    EXPECT_EQ(module.GetOperationalStatus(), PlanetModuleOrbit::kUnfinished);
    EXPECT_TRUE(GetBuffActions().IsUnderConstruction(module));
    EXPECT_EQ(GetBuffActions().GetPlanetModuleRole(module), PlanetModuleRoleType::HANGARDEFENSE);
    EXPECT_EQ(GetBuffActions().GetPlanetModuleRole(*w.p1), PlanetModuleRoleType::Invalid);
    EXPECT_EQ(module.GetHullPoints(), 0.0f);
    EXPECT_EQ(module.GetArmorPoints(), 0.0f);
    EXPECT_EQ(module.GetScuttleDuration(), 0.0f);
    EXPECT_FALSE(hangar.AreSquadsActive());
    EXPECT_EQ(weapons.Weapons().Count(), 2);
    EXPECT_TRUE(weapons.IsSetup());

    // Built: whole, half its antimatter, the message for its local owner.
    scenario.RunTicks(1);
    EXPECT_TRUE(module.IsOperational());
    EXPECT_FALSE(GetBuffActions().IsUnderConstruction(module));
    EXPECT_GE(module.GetMaxHullPoints(), 3000.0f);
    EXPECT_EQ(module.GetHullPoints(), module.GetMaxHullPoints());
    EXPECT_EQ(module.GetIDamage()->shieldPoints, module.GetMaxShieldPoints());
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

    scenario.RunTicks(kModuleTicks - kCompleteTick - 1);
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

    EXPECT_EQ(FoldModuleTrace(scenario.Trace()), 1121000763);
}

std::vector<TracePoint> RunModuleWhole()
{
    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    ModuleWorld w = BuildModuleWorld(scenario);
    RunModuleWorld(scenario, w);
    scenario.RunTicks(kModuleTicks);
    return scenario.Trace();
}

TEST(ModuleScenario, SavedWhileBuildingOrFightingGoesOnTheSameWay)
{
    const std::vector<TracePoint> whole = RunModuleWhole();
    for (const int32_t saveTick : {150, 4500}) {
        for (const bool binary : {false, true}) {
            SCOPED_TRACE(std::to_string(saveTick) + (binary ? " binary" : " text"));
            TestKit::ScopedCombatConstants constants;
            GalaxyScenario scenario;
            ModuleWorld w = BuildModuleWorld(scenario);
            RunModuleWorld(scenario, w);
            scenario.RunTicks(saveTick);
            const std::string saved = scenario.Save(binary);
            ASSERT_TRUE(scenario.Load(saved));
            EXPECT_EQ(scenario.Save(binary), saved);
            scenario.RunTicks(kModuleTicks - saveTick);
            EXPECT_EQ(scenario.Trace(), whole);
        }
    }
}

} // namespace
} // namespace Tarv
