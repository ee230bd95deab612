// Whether the damage on its way will finish a cruiser: its effective points
// against three quarters of the damage pending. Nothing pending dooms a
// ship only when its effective points are already negative: a hull run
// below zero, whatever the shields' mitigation. Shields that mitigate all
// or more give the largest points.
#include "entity/model/Entity.h"
#include "facets/combat/IDamage.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <limits>

namespace Tarv {
namespace {

TEST(DoomedByPendingDamage, EffectivePointsAgainstThreeQuartersOfThePending)
{
    TestKit::ScopedCombatConstants constants;
    TestKit::GalaxyScenario scenario;
    scenario.PlaceTravellingPlayers(1);
    Entity* planet =
        scenario.PlaceTerranWorld(GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}), {150000.0f, 0.0f, 0.0f});
    Entity* ship = scenario.PlaceShip(u"CapitalShipCruiser", *planet, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    IDamage& damage = *ship->GetIDamage();

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        float pending;
        float hull;
        float shields;
        float shieldBonus;
        bool doomed;
    };
    // Mitigation 0.5 doubles the effective points: (100 + 100 / (1 - a)) x 2
    // is at least 400, so 600 pending (450 counted) does not doom, 1e6 does.
    // Mitigation 1 or more stops every hit: the largest float, never doomed.
    const Case cases[] = {
        {"nothing pending", 0.0f, 100.0f, 100.0f, 0.5f, false},
        {"less pending than the points", 600.0f, 100.0f, 100.0f, 0.5f, false},
        {"more pending than the points", 1e6f, 100.0f, 100.0f, 0.5f, true},
        {"pending spent below zero", -50.0f, 100.0f, 100.0f, 0.5f, false},
        {"pending not a number", nan, 100.0f, 100.0f, 0.5f, false},
        {"shields that let nothing through", 0.0f, 100.0f, 100.0f, 1.0f, false},
        {"shields past all, nothing pending", 0.0f, 100.0f, 100.0f, 1.5f, false},
        {"shields past all, much pending", 1e30f, 100.0f, 100.0f, 1.5f, false},
        {"hull below zero, nothing pending", 0.0f, -10.0f, 0.0f, 0.5f, true},
        {"no points at all, nothing pending", 0.0f, 0.0f, 0.0f, 0.5f, false},
        {"no points of either sign, nothing pending", -0.0f, -0.0f, -0.0f, 0.5f, false},
        {"mitigation not a number, nothing pending", 0.0f, 100.0f, 100.0f, nan, false},
        {"mitigation far below zero, nothing pending", 0.0f, 100.0f, 100.0f, -1e30f, false},
        {"mitigation minus infinity, nothing pending", 0.0f, 100.0f, 0.0f, -inf, false},
        {"hull below zero, shields past all", 0.0f, -10.0f, 0.0f, 1.5f, false},
        {"hull below zero, mitigation not a number", 0.0f, -10.0f, 0.0f, nan, false},
        {"hull below zero, mitigation far below zero", 0.0f, -10.0f, 0.0f, -1e30f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        damage.totalPendingDamage = c.pending;
        damage.hullPoints = c.hull;
        damage.shieldPoints = c.shields;
        damage.shieldBonus = c.shieldBonus;
        EXPECT_EQ(damage.IsDoomedByPendingDamage(), c.doomed);
    }
}

} // namespace
} // namespace Tarv
