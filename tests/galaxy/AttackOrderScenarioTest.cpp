// Orders that fight: a cruiser of player 0 and a lancer of player 1 at a
// planet, with the damage tables of support/CombatTesting.h. The cruiser's
// range is 5500 (its first weapon's); the lancer's is 6000.
#include "entity/model/Entity.h"
#include "facets/combat/IAttacker.h"
#include "facets/combat/IDamage.h"
#include "facets/combat/IStats.h"
#include "facets/movement/IChild.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IShipPhysics.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/MovementMath.h"
#include "facets/movement/OrderKind.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/orders/IOrder.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kAttackStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kAttackPlanetOffset{30000.0f, 0.0f, 0.0f};
constexpr float kAttackCruiserRange = 5500.0f;
// Enough for a fight to be over.
constexpr int32_t kAttackFightTicks = 12000;

class AttackOrders : public testing::Test {
protected:
    AttackOrders()
    {
        scenario.PlaceTravellingPlayers(2);
        for (int32_t index = 0; index < 2; ++index)
            scenario.PlayerAt(index).Race()->shieldData = PlayerShieldData();
        Entity* star = scenario.PlaceStar(u"StarYellow", kAttackStarPlace);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, kAttackPlanetOffset);
    }

    Entity* Ship(std::u16string_view definition, const Vector3& offset, int32_t owner, bool autoAttack)
    {
        Entity* ship = scenario.PlaceShip(definition, *planet, offset, owner);
        scenario.Flush();
        scenario.ArmShip(*ship);
        ship->GetIAttacker()->autoAttackEnabled = autoAttack;
        scenario.Flush();
        return ship;
    }

    bool Alive(int32_t id) { return scenario.World().FindEntityByID(id) != nullptr; }

    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    Entity* planet = nullptr;
};

// Neither ship attacks on its own: the order alone brings the cruiser from
// 12000 into its range, it fires, and the order is over once the lancer is
// gone.
TEST_F(AttackOrders, AnAttackOrderClosesInFiresAndEndsWithTheTarget)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", {0.0f, 0.0f, -6000.0f}, 0, false);
    Entity* lancer = Ship(u"FrigateLancer", {0.0f, 0.0f, 6000.0f}, 1, false);
    const int32_t lancerId = lancer->id;
    scenario.World().Start();
    // The players' sensors find each other's ships first.
    scenario.RunTicks(50);
    ASSERT_GT(GetEntityDistance(*cruiser, *lancer, true), kAttackCruiserRange);
    IOrder& order = *cruiser->GetIOrder();
    order.IssueAttackOrder(lancer, IOrder::kReplaceAndLeaveFormation);
    ASSERT_EQ(order.GetCurrentOrderKind(), OrderKind::kAttack);
    EXPECT_EQ(cruiser->GetIAttacker()->userTarget, lancer);

    float closest = GetEntityDistance(*cruiser, *lancer, true);
    int32_t deathTick = -1;
    int32_t orderEndTick = -1;
    scenario.actions = [&](GalaxyScenario&, int32_t tick) {
        if (deathTick < 0 && Alive(lancerId))
            closest = std::min(closest, GetEntityDistance(*cruiser, *lancer, true));
        else if (deathTick < 0)
            deathTick = tick;
        if (orderEndTick < 0 && order.GetCurrentOrderKind() == OrderKind::kNone)
            orderEndTick = tick;
    };
    scenario.RunTicks(kAttackFightTicks);

    EXPECT_LE(closest, kAttackCruiserRange);
    EXPECT_GT(cruiser->GetIStats()->Get(StatType::HullDamageDone), 0.0f);
    ASSERT_GE(deathTick, 0);
    // The order ended once its target was gone, not before: at the
    // routine's next update, within a fast order period (50 ticks).
    EXPECT_GE(orderEndTick, deathTick);
    EXPECT_LE(orderEndTick, deathTick + 50);
    EXPECT_EQ(cruiser->GetIAttacker()->userTarget, nullptr);
}

// The attack routine's approach does not ask the move check again at its
// start where the attack test has just passed for a ship that can move:
// for that ship, whatever target passes the test must pass the start's own
// check (CheckCanMoveTo for any route, not told the target is seen). Targets
// at the planet, beyond it, of its own player and the planet.
TEST_F(AttackOrders, WhereTheAttackTestPassesTheApproachMayMove)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", {0.0f, 0.0f, -6000.0f}, 0, false);
    Entity* lancer = Ship(u"FrigateLancer", {0.0f, 0.0f, 6000.0f}, 1, false);
    Entity* friendly = Ship(u"FrigateLancer", {0.0f, 0.0f, 8000.0f}, 0, false);
    Entity* other = scenario.PlacePlanet(u"PlanetTerran", *planet->GetIChild()->GetParent(), {-30000.0f, 0.0f, 0.0f});
    Entity* afar = scenario.PlaceShip(u"FrigateLancer", *other, {5000.0f, 0.0f, 0.0f}, 1);
    scenario.Flush();
    scenario.World().Start();
    scenario.RunTicks(50);
    ASSERT_TRUE(CanEntityMove(*cruiser));
    int32_t passed = 0;
    for (Entity* target : {lancer, friendly, afar, planet, other}) {
        SCOPED_TRACE(target->id);
        if (IAttacker::GetCanAttackStatus(*cruiser, target) != CanAttackStatus::CanAttack)
            continue;
        ++passed;
        EXPECT_EQ(cruiser->GetIMove()->CheckCanMoveTo(target, false, true), IMove::kCanMove);
    }
    EXPECT_GE(passed, 1);
}

// An order on a ship of the same player is refused at its start, and its
// routine ends it at its first update.
TEST_F(AttackOrders, AnOrderItCannotCarryOutEndsAtOnce)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", {0.0f, 0.0f, -8000.0f}, 0, false);
    Entity* friendly = Ship(u"FrigateLancer", {0.0f, 0.0f, 8000.0f}, 0, false);
    scenario.World().Start();
    scenario.RunTicks(50);
    IOrder& order = *cruiser->GetIOrder();
    order.IssueAttackOrder(friendly, IOrder::kReplaceAndLeaveFormation);
    EXPECT_EQ(cruiser->GetIAttacker()->userTarget, nullptr);
    // Its routine's first update comes within a fast order period.
    scenario.RunTicks(100);
    EXPECT_EQ(order.GetCurrentOrderKind(), OrderKind::kNone);
    EXPECT_EQ(cruiser->GetIStats()->Get(StatType::HullDamageDone), 0.0f);
}

// An idle cruiser with auto-attack, stopped where it stands (which it
// remembers), sees an enemy lancer appear 9000 away: it takes it up as an
// automatic attack, closes in (staying within its leash, its range of
// 5500, of where it was), kills it and flies back.
TEST_F(AttackOrders, AnIdleShipEngagesAnArrivalAndReturns)
{
    Entity* guard = Ship(u"CapitalShipCruiser", {8000.0f, 0.0f, -4500.0f}, 0, true);
    scenario.World().Start();
    guard->GetIOrder()->StopAndLeaveFormation();
    const GalaxyPosition home = guard->GetIOrder()->GetPreAutoActionPosition();
    scenario.RunTicks(50);

    Entity* arrival = Ship(u"FrigateLancer", {8000.0f, 0.0f, 4500.0f}, 1, false);
    const int32_t arrivalId = arrival->id;
    bool attackedOnItsOwn = false;
    float farthest = 0.0f;
    int32_t deathTick = -1;
    scenario.actions = [&](GalaxyScenario&, int32_t tick) {
        attackedOnItsOwn =
            attackedOnItsOwn || guard->GetIOrder()->GetCurrentOrderKind() == OrderKind::kAttackAuto;
        farthest = std::max(farthest, Vector3Length(home.GetOffsetTo(EntityPosition(*guard))));
        if (deathTick < 0 && !Alive(arrivalId))
            deathTick = tick;
    };
    scenario.RunTicks(kAttackFightTicks);

    EXPECT_TRUE(attackedOnItsOwn);
    ASSERT_GE(deathTick, 0);
    EXPECT_GT(guard->GetIStats()->Get(StatType::HullDamageDone), 0.0f);
    // It went toward the enemy, within its leash.
    EXPECT_GT(farthest, 1000.0f);
    EXPECT_LE(farthest, kAttackCruiserRange);
    // Back where it was, idle: within four of its radii, as an idle ship
    // keeps its place.
    EXPECT_EQ(guard->GetIOrder()->GetCurrentOrderKind(), OrderKind::kNone);
    EXPECT_LE(Vector3Length(home.GetOffsetTo(EntityPosition(*guard))), 4.0f * EntityRadius(*guard));
}

} // namespace
} // namespace Tarv
