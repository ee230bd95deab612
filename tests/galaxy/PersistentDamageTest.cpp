// The lasting marks of hull damage on a cruiser: how many its hull's loss
// calls for, one more at each critical hit while fewer show, and the
// oldest trimmed, one per fast update, as the hull is repaired; and the
// shield meshes ships hold.
#include "entity/model/Entity.h"
#include "entity/model/EntityDefName.h"
#include "entitytypes/definitions/PlanetDef.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IShield.h"
#include "facets/combat/IShieldDefinition.h"
#include "facets/combat/PersistentDamageEffects.h"
#include "facets/constants/GameplayConstants.h"
#include "particles/effects/EffectSystem.h"
#include "support/CombatTesting.h"
#include "support/EffectTesting.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

// Builds one effect definition that differs between cases only in its threshold and its cap. The
// effect name is the same throughout, so counts depend on the two arguments alone.
PersistentDamageEffectDefinition Fires(float percentage, int32_t count)
{
    PersistentDamageEffectDefinition definition;
    definition.effectName = ParticleSimulationDefinitionRef(u"Fire");
    definition.minHullDamagePercentage = percentage;
    definition.maxNumEffects = count;
    return definition;
}

// The expected counts fit (percentage - hullFraction) / percentage x maxNumEffects. At 0.25 that
// is 0.25 / 0.5 x 4 = 2. At 0.3 it is 1.6 and 2 is wanted, so the fraction is not cut off. Above
// the threshold the result would be negative, and 0 is wanted. A hull fraction of -0.5 gives 8, so
// maxNumEffects scales the count without capping it. A percentage of 0 must give 0 instead of
// dividing by zero.
TEST(PersistentDamage, TheHullsLossCallsForItsShareOfTheEffects)
{
    struct Case {
        float percentage;
        float hullFraction;
        int32_t wanted;
    };
    // minHullDamagePercentage 0.5 and maxNumEffects 4.
    const Case cases[] = {{0.5f, 0.25f, 2}, {0.5f, 0.5f, 0}, {0.5f, 0.6f, 0}, {0.5f, 0.0f, 4},
                          {0.5f, 0.3f, 2}, {0.0f, 0.0f, 0}, {0.5f, -0.5f, 8}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hullFraction);
        EXPECT_EQ(PersistentDamageEffects::GetWantedCount(Fires(c.percentage, 4), c.hullFraction), c.wanted);
    }
}

TEST(PersistentDamage, CriticalHitsAddMarksAndRepairsTrimThem)
{
    // Restores the damage constants, these definitions among them.
    TestKit::ScopedCombatConstants constants;
    // A reference into the global constants, so the edits below change what the ship's damage
    // facet reads; the scoped object above must outlive them.
    auto& definitions = GetGameplayConstants().damage.persistentHullDamageEffects;
    definitions.Clear();
    // The only entry in the list, hence the index 0 passed to Count throughout this test.
    definitions.PushBack(Fires(0.5f, 4));

    TestKit::GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(1);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    Entity* ship = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    scenario.ArmShip(*ship);
    TestKit::EffectBench bench;
    GetEffectSystem().visibilityFilter = false;

    IDamage& damage = *ship->GetIDamage();
    damage.hullPoints = damage.GetMaxHullPoints() * 0.25f;
    // At a quarter of the hull two marks are wanted, so the first two hits each add one and the
    // third adds none.
    for (int32_t hit = 0; hit < 3; ++hit)
        damage.SpawnPersistentDamageEffect(0.0f, nullptr, {100.0f, 0.0f, 0.0f});
    EXPECT_EQ(damage.GetPersistentDamageEffects().Count(0), 2) << "a quarter of the hull wants two";
    // The effect system's own tally must agree with the facet's: each mark counted is a live
    // effect.
    EXPECT_EQ(GetEffectSystem().attachedPersistentDamage.LiveCount(), 2);

    // 0.6 lies above the 0.5 threshold, so no mark is wanted any more, yet the two showing must go
    // one by one: 2, 1, 0 over the two updates.
    damage.hullPoints = damage.GetMaxHullPoints() * 0.6f;
    damage.FastUpdate();
    EXPECT_EQ(damage.GetPersistentDamageEffects().Count(0), 1);
    damage.FastUpdate();
    EXPECT_EQ(damage.GetPersistentDamageEffects().Count(0), 0);

    // An effect that ends under the facet is forgotten.
    damage.hullPoints = 0.0f;
    // With no hull left four marks are wanted, but one hit still adds just one.
    damage.SpawnPersistentDamageEffect(0.0f, nullptr, {});
    // Asserted first, because the final count of 0 would prove nothing had no mark been spawned.
    ASSERT_EQ(damage.GetPersistentDamageEffects().Count(0), 1);
    // Ends the effect from the effect system's side. No FastUpdate follows, so the facet's count
    // must drop without its trimming step.
    GetEffectSystem().DestroyAll();
    EXPECT_EQ(damage.GetPersistentDamageEffects().Count(0), 0);
}

// Ships hold the shield mesh their definitions name while they live.
TEST(Shields, ShipsHoldTheirShieldMeshes)
{
    TestKit::GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(1);
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    Entity* lancer = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
    Entity* cruiser = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {-3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    ASSERT_NE(lancer->GetIShield(), nullptr);
    EXPECT_EQ(lancer->GetIShield()->GetShieldDefinition().shieldMeshName.View(), u"Shield_FrigateLancer");
    EXPECT_NE(lancer->GetIShield()->GetShieldMesh(), nullptr);
    ASSERT_NE(cruiser->GetIShield(), nullptr);
    EXPECT_NE(cruiser->GetIShield()->GetShieldMesh(), nullptr);
    // Two ship types must not end up sharing one mesh.
    EXPECT_NE(cruiser->GetIShield()->GetShieldMesh(), lancer->GetIShield()->GetShieldMesh());
}

// A planet holds the shield mesh its definition names, and shows its shield
// as its definition says; the test planet names none.
TEST(Shields, PlanetsHoldTheirShieldMeshes)
{
    TestKit::GalaxyScenario scenario;
    Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
    Entity* bare = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
    EntityDefName name(u"PlanetTerran");
    // A mutable reference to the one definition both planets share, as the address check below
    // confirms. The cast is unchecked and relies on this name belonging to a planet definition.
    IShieldDefinition& definition =
        static_cast<PlanetDef&>(*scenario.Definitions().FindDefinition(name)).shieldDefinition;
    // Set after the first planet is placed and before the second, so only the second is placed
    // under this name.
    definition.shieldMeshName = u"Shield_CapitalShipPioneer";
    Entity* shielded = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
    // Changed again before Flush, so the second planet can hold its mesh only if the name was read
    // during placement. Moving this line above that placement would break the last check.
    definition.shieldMeshName = u"";
    scenario.Flush();
    for (Entity* planet : {bare, shielded}) {
        ASSERT_NE(planet->GetIShield(), nullptr);
        EXPECT_EQ(&planet->GetIShield()->GetShieldDefinition(), &definition);
        EXPECT_TRUE(planet->GetIShield()->GetShieldDefinition().renderShield);
    }
    // Both planets point at the same definition, so the differing meshes come from the name it
    // held when each was placed.
    EXPECT_EQ(bare->GetIShield()->GetShieldMesh(), nullptr);
    EXPECT_NE(shielded->GetIShield()->GetShieldMesh(), nullptr);
}

} // namespace
} // namespace Tarv
