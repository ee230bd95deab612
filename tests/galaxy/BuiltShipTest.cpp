// A frigate as a builder hands it over: its weapon level chooses its
// weapons and every per-level value, and it starts full.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IWeaponDefinition.h"
#include "facets/combat/IWeaponOwner.h"
#include "facets/combat/IWeaponOwnerDefinition.h"
#include "facets/units/IFrigate.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

TEST(BuiltFrigate, ItsLevelChoosesItsWeaponsAndValues)
{
    GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(2);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
    // The lancer's tables: hull 700, 800, 900; its front bank's 40 damage
    // scaled by 1, 1.25 and 1.5.
    const float hulls[] = {700.0f, 800.0f, 900.0f};
    const float fronts[] = {40.0f, 50.0f, 60.0f};
    // A level past the three takes the highest.
    for (const int32_t level : {0, 1, 2, 7}) {
        SCOPED_TRACE(level);
        Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2500.0f});
        scenario.Flush();
        lancer->GetIFrigate()->InitializeAtLevel(1, level);
        scenario.Flush();
        const int32_t expected = level > 2 ? 2 : level;
        const IDamage& damage = *lancer->GetIDamage();
        EXPECT_EQ(lancer->GetIPlayerOwned()->GetPlayerIndex(), 1);
        EXPECT_EQ(damage.GetBaseMaxHullPoints(), hulls[expected]);
        EXPECT_EQ(damage.hullPoints, damage.GetMaxHullPoints());
        EXPECT_EQ(damage.shieldPoints, damage.GetMaxShieldPoints());
        const IWeaponOwner& weapons = *lancer->GetIWeaponOwner();
        EXPECT_EQ(weapons.GetWeaponOwnerDefinition().weapons[0].GetDamagePerBank(WeaponBank::FRONT),
                  fronts[expected]);
        EXPECT_GT(GetWeaponCount(*lancer), 0);
        // It moves, so it may chase its targets.
        EXPECT_TRUE(lancer->GetIAttacker()->canMoveToAttack);
    }
}

TEST(BuiltFrigate, ItsWeaponsLeaveWithIt)
{
    GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(1);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2500.0f}, 0);
    scenario.Flush();
    scenario.ArmShip(*lancer);
    scenario.Flush();
    ASSERT_GT(scenario.World().EntitiesOfType(EntityType::Weapon).Count(), 0);
    // Taken from the galaxy without dying.
    scenario.World().QueueEntityRemoval(lancer);
    scenario.Flush();
    EXPECT_EQ(scenario.World().EntitiesOfType(EntityType::Weapon).Count(), 0);
}

} // namespace
} // namespace Tarv
