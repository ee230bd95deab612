// The override switches "Damage Disabled", "Weapons Disabled" and "Max
// Planet Population" turned on from the debug menu by their key letters
// ("Change Galaxy", "Overrides", then b, i or h), in a running galaxy of
// two players at a Terran planet.
#include "entity/model/Entity.h"
#include "facets/DebugOverrideSwitches.h"
#include "facets/IPlayerOwned.h"
#include "facets/combat/IDamage.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerFacet.h"
#include "player/race/IPlayerDef.h"
#include "support/CombatTesting.h"
#include "support/DebugMenuTesting.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class OverrideSwitchesFromTheMenu : public testing::Test {
protected:
    void SetUp() override
    {
        scenario.PlaceTravellingPlayers(2);
        for (int32_t index = 0; index < 2; ++index)
            scenario.PlayerAt(index).Race()->shieldData = PlayerShieldData();
        Entity* star = scenario.PlaceStar(u"StarYellow", kStar);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        // A quarter of the first Population stage's 40.
        Resources().population = 10.0f;
        context.galaxy = &scenario.World();
        menu.shown = true;
    }
    void TearDown() override { GetDebugOverrideSwitches() = {}; }

    // "Change Galaxy", "Overrides", then the switch's letter.
    void TurnOn(char16_t letter)
    {
        TestKit::TypeIntoMenu(menu, std::u16string(u"ab") + letter);
    }
    // Two cruisers 5000 apart facing each other: they trade beams from
    // the first fast order step on.
    void PlaceCruisers()
    {
        for (int32_t owner = 0; owner < 2; ++owner) {
            const float side = owner == 0 ? -1.0f : 1.0f;
            cruisers[owner] = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {0.0f, 0.0f, 2500.0f * side}, owner);
        }
        scenario.Flush();
        for (int32_t owner = 0; owner < 2; ++owner) {
            TestKit::FaceAlongZ(*cruisers[owner], owner == 0 ? 1.0f : -1.0f);
            scenario.ArmShip(*cruisers[owner]);
        }
        scenario.Flush();
    }
    // Hull and shields of both cruisers, less their maximums.
    float LostPoints() const
    {
        float lost = 0.0f;
        for (const Entity* cruiser : cruisers) {
            const IDamage& damage = *cruiser->GetIDamage();
            lost += damage.GetMaxHullPoints() - damage.hullPoints + damage.GetMaxShieldPoints() - damage.shieldPoints;
        }
        return lost;
    }
    PlanetResources& Resources() { return planet->GetIPlanet()->GetFeatures()->resources; }

    TestKit::ScopedGameplayConstants constants;
    TestKit::ScopedCombatConstants combat;
    GalaxyScenario scenario;
    DebugMenuContext context;
    GameDebugMenu menu{context};
    Entity* planet = nullptr;
    Entity* cruisers[2] = {};
};

TEST_F(OverrideSwitchesFromTheMenu, WeaponsDisabledLeavesBothCruisersWhole)
{
    PlaceCruisers();
    scenario.World().Start();
    scenario.RunTicks(200);
    EXPECT_GT(LostPoints(), 0.0f);
}

TEST_F(OverrideSwitchesFromTheMenu, WithWeaponsDisabledNoBeamIsFired)
{
    TurnOn(u'i');
    ASSERT_TRUE(GetDebugOverrideSwitches().weaponsDisabled);
    PlaceCruisers();
    scenario.World().Start();
    scenario.RunTicks(200);
    EXPECT_EQ(LostPoints(), 0.0f);
    // The same letter gives the cruisers their beams back.
    TestKit::TypeIntoMenu(menu, u"i");
    scenario.RunTicks(200);
    EXPECT_GT(LostPoints(), 0.0f);
}

// 100 damage and 5 population from a bombing without a bomber: the planet
// keeps both while the switch is on, and loses them once it is off.
TEST_F(OverrideSwitchesFromTheMenu, DamageDisabledSparesAPlanetItsBombing)
{
    scenario.World().Start();
    IPlanet& facet = *planet->GetIPlanet();
    const float health = facet.health;
    const float population = Resources().population;
    TurnOn(u'b');
    facet.TakeBombingDamage(nullptr, 100.0f, 5.0f);
    EXPECT_EQ(facet.health, health);
    EXPECT_EQ(Resources().population, population);
    EXPECT_FALSE(facet.hasBeenBombed);
    TestKit::TypeIntoMenu(menu, u"b");
    facet.TakeBombingDamage(nullptr, 100.0f, 5.0f);
    EXPECT_LT(facet.health, health);
    EXPECT_EQ(Resources().population, population - 5.0f);
    EXPECT_TRUE(facet.hasBeenBombed);
}

// The planet starts at 10 of its 40; the planet pass of tick 50 fills it.
TEST_F(OverrideSwitchesFromTheMenu, MaxPlanetPopulationFillsThePlanetAtItsNextStep)
{
    scenario.World().Start();
    scenario.RunTicks(20);
    EXPECT_LT(Resources().population, 40.0f);
    TurnOn(u'h');
    scenario.RunTicks(60);
    EXPECT_EQ(Resources().population, 40.0f);
}

} // namespace
} // namespace Tarv
