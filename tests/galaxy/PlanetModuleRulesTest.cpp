// The rules planet modules keep in a galaxy: the hangar defence's squad
// limit and the two armed kinds' attack answers; what an unfinished module
// is worth and restores; the completion message of mines queued together;
// a module's planet that names no planet; the step of the module system for
// modules that are unbuilt or switched off by their buffs; a weapon defence
// that fires only while operational.
#include "entity/model/Entity.h"
#include "entitytypes/modules/PlanetModuleOrbit.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/movement/ISpatial.h"
#include "facets/orders/IOrder.h"
#include "facets/production/IBuildOverTime.h"
#include "facets/squads/ISquadOwner.h"
#include "galaxy/systems/PeriodicSystems.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kRulesStarOrigin(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class ModuleRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kRulesStarOrigin);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
    }

    PlanetModuleOrbit& Place(std::u16string_view name, float x, int32_t owner = 0)
    {
        Entity* module = scenario.PlaceModule(name, *planet, {x, 0.0f, 0.0f}, owner);
        return *dynamic_cast<PlanetModuleOrbit*>(module);
    }
    void Buff(PlanetModuleOrbit& module, std::u16string_view name)
    {
        EntityDefName definition(name);
        Entity* player = scenario.World().GetPlayerEntity(0);
        module.ApplyBuff(definition, player, player, player, nullptr, 0, 0.0f, 0.0f);
        scenario.Flush();
        // The buff pass sums the modifiers.
        scenario.RunTicks(PeriodicEntitySystem::kPeriod);
    }

    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* planet = nullptr;
};

TEST_F(ModuleRules, AHangarsSquadsFollowItsCommandPointsAndBuffsAndOnlyItAttacksOnItsOwn)
{
    PlanetModuleOrbit& hangar = Place(u"PlanetModuleHangarDefense", 4000.0f);
    PlanetModuleOrbit& guns = Place(u"PlanetModuleWeaponDefense", -4000.0f);
    scenario.Flush();
    scenario.World().Start();
    hangar.CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    ISquadOwner& squads = *hangar.GetISquadOwner();
    EXPECT_EQ(squads.GetMaxSquads(), 2);
    EXPECT_EQ(squads.GetBonusFightersPerSquad(), 0.0f);
    // "BonusMaxSquads" 1.9 floors to 1 beside the 2 command points; one
    // more fighter a squad.
    Buff(hangar, u"BuffHangarBonus");
    EXPECT_EQ(squads.GetMaxSquads(), 3);
    EXPECT_EQ(squads.GetBonusFightersPerSquad(), 1.0f);
    EXPECT_TRUE(squads.AreSquadsActive());
    Buff(hangar, u"BuffModuleShutdown");
    EXPECT_FALSE(squads.AreSquadsActive());
    EXPECT_EQ(hangar.GetOperationalStatus(), IBuildOverTime::kDisabledByBuffs);

    EXPECT_TRUE(hangar.GetIAttacker()->CanAttackNow());
    EXPECT_FALSE(guns.GetIAttacker()->CanAttackNow());
    // Neither leaves its place to attack, so neither looks beyond its guns.
    EXPECT_FALSE(hangar.GetIAttacker()->canMoveToAttack);
    EXPECT_EQ(guns.GetIAttacker()->autoAttackRange, AutoAttackRangeType::None);
    // A hangar is armed for target choice though its guns were silent.
    EXPECT_TRUE(IsArmedEntity(hangar));
}

// A raider of player 1 waits 2000 from a weapon defence. Unbuilt, the
// defence neither picks it nor fires; built, it fires; shut down by a buff
// (60 s) it holds its fire once its last beam has landed.
TEST_F(ModuleRules, AWeaponDefenceFiresOnlyWhileOperational)
{
    PlanetModuleOrbit& guns = Place(u"PlanetModuleWeaponDefense", 4000.0f);
    Entity* raider = scenario.PlaceShip(u"FrigateLancer", *planet, {4000.0f, 0.0f, 2000.0f}, 1);
    scenario.Flush();
    scenario.World().Start();
    scenario.ArmShip(*raider);
    const auto damageDone = [&guns] {
        return guns.GetIStats()->Get(StatType::HullDamageDone) + guns.GetIStats()->Get(StatType::ShieldDamageDone);
    };
    scenario.RunTicks(600);
    EXPECT_EQ(guns.GetReadiness(), IOrder::Readiness::NotReady);
    EXPECT_EQ(guns.GetIAttacker()->GetCurrentTarget(), nullptr);
    EXPECT_EQ(damageDone(), 0.0f);

    guns.CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    EXPECT_EQ(guns.GetReadiness(), IOrder::Readiness::Ready);
    scenario.RunTicks(600);
    EXPECT_EQ(guns.GetIAttacker()->GetCurrentTarget(), raider);
    EXPECT_GT(damageDone(), 0.0f);

    Buff(guns, u"BuffModuleShutdown");
    EXPECT_EQ(guns.GetReadiness(), IOrder::Readiness::DisabledByBuffs);
    scenario.RunTicks(300);
    const float landed = damageDone();
    scenario.RunTicks(1000);
    EXPECT_EQ(damageDone(), landed);
}

TEST_F(ModuleRules, AnUnfinishedModuleIsWorthItsShareAndRestoresNothing)
{
    PlanetModuleOrbit& module = Place(u"PlanetModuleWeaponDefense", 4000.0f);
    scenario.Flush();
    scenario.World().Start();
    // 45 s to build: a quarter after 11.25 s of steps.
    for (int32_t step = 0; step < 4; ++step) {
        module.AddConstructionTime(11.25f / 4.0f);
        scenario.RunTicks(1);
    }
    const float built = module.nextConstructionPerc;
    EXPECT_NEAR(built, 0.25f, 1e-5f);
    EXPECT_NEAR(module.GetHullPoints(), 0.25f * module.GetMaxHullPoints(), 0.01f);
    EXPECT_EQ(module.GetExperienceForDestroying(), 40.0f * module.GetConstructionPerc());
    EXPECT_EQ(module.GetHullRestoreRate(), 0.0f);
    EXPECT_EQ(module.GetShieldRestoreRate(), 0.0f);
    EXPECT_EQ(module.GetShieldMitigation(), 0.0f);
    EXPECT_FALSE(module.CanRegenerate());
    EXPECT_FALSE(module.CanRestore());
    EXPECT_EQ(module.GetScuttleDuration(), 0.0f);

    module.CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    EXPECT_EQ(module.GetExperienceForDestroying(), 40.0f);
    EXPECT_EQ(module.GetHullPoints(), module.GetMaxHullPoints());
    EXPECT_TRUE(module.CanRegenerate());
}

TEST_F(ModuleRules, MinesQueuedTogetherReportOnceAndAnotherPlayersModuleNever)
{
    std::vector<PlanetModuleOrbit*> mines;
    for (int32_t i = 0; i < 5; ++i)
        mines.push_back(&Place(u"PlanetModuleMineField", 3000.0f + 500.0f * static_cast<float>(i)));
    PlanetModuleOrbit& foreign = Place(u"PlanetModuleWeaponDefense", -4000.0f, 1);
    scenario.Flush();
    scenario.World().Start();
    TestKit::RecordingGameEvents events;
    const auto completions = [&events] {
        int32_t count = 0;
        for (const GameEvent& event : events.events)
            count += event.type == GameEventType::ModuleComplete ? 1 : 0;
        return count;
    };
    // Built in the order queued: the first four each find unfinished mines
    // at the planet.
    for (PlanetModuleOrbit* mine : mines) {
        mine->CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
        EXPECT_EQ(completions(), mine == mines.back() ? 1 : 0);
        // Each completion fills half the pool.
        EXPECT_EQ(mine->GetAntiMatter(), 0.5f * mine->GetMaxAntiMatter());
    }
    foreign.CompleteConstructionNow(scenario.World().GetPlayerEntity(1));
    EXPECT_EQ(completions(), 1);
    EXPECT_TRUE(foreign.IsOperational());
}

TEST_F(ModuleRules, AModuleKeepsOnlyAPlanetAsItsPlanet)
{
    PlanetModuleOrbit& module = Place(u"PlanetModuleMineField", 4000.0f);
    EXPECT_EQ(module.GetModulePlanet(), planet);
    // As a saved reference to something else would leave it.
    module.SetModulePlanet(star);
    EXPECT_EQ(module.GetModulePlanet(), nullptr);
    module.SetModuleResourceAsteroid(planet);
    EXPECT_EQ(module.GetModuleResourceAsteroid(), nullptr);
}

TEST_F(ModuleRules, OnlyWorkingModulesTurnButEveryBuiltOnePicksItsMesh)
{
    PlanetModuleOrbit& working = Place(u"PlanetModuleHangarDefense", 4000.0f);
    PlanetModuleOrbit& shut = Place(u"PlanetModuleHangarDefense", -4000.0f);
    PlanetModuleOrbit& unbuilt = Place(u"PlanetModuleHangarDefense", 0.0f);
    scenario.Flush();
    scenario.World().Start();
    working.CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    shut.CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    Buff(shut, u"BuffModuleShutdown");
    const Matrix3 before[] = {working.GetBasis().orientation, shut.GetBasis().orientation,
                              unbuilt.GetBasis().orientation};
    // Each turns away from the planet at 20 degrees a second once working.
    for (Entity* module : {static_cast<Entity*>(&working), static_cast<Entity*>(&shut),
                           static_cast<Entity*>(&unbuilt)})
        PlanetModuleSystem::StepModule(*module, 0.5f);
    EXPECT_FALSE(working.GetBasis().orientation == before[0]);
    EXPECT_TRUE(shut.GetBasis().orientation == before[1]);
    EXPECT_TRUE(unbuilt.GetBasis().orientation == before[2]);
    EXPECT_EQ(shut.CurrentMeshIndex(), 0);
}

// Its definition names no explosion, which would never finish playing: a
// module destroyed by damage leaves at once, its kill credited.
TEST_F(ModuleRules, AModuleDestroyedWithNoExplosionToPlayLeavesAtOnce)
{
    PlanetModuleOrbit& module = Place(u"PlanetModuleWeaponDefense", 4000.0f);
    Entity* raider = scenario.PlaceShip(u"FrigateLancer", *planet, {6000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    scenario.World().Start();
    module.CompleteConstructionNow(scenario.World().GetPlayerEntity(0));
    const int32_t id = module.id;
    module.DestroyBy(raider, true);
    EXPECT_TRUE(module.Explosion().active);
    EXPECT_EQ(raider->GetIStats()->Get(StatType::NumModulesKilled), 1.0f);
    scenario.RunTicks(2);
    EXPECT_EQ(scenario.World().FindEntityByID(id), nullptr);
}

} // namespace
} // namespace Tarv
