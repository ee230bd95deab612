// Orders at a chosen target, as the main view's click gives them: the
// commands they send, and the target checks in test mode and for real.
#include "facets/events/GameEventType.h"
#include "foundation/math/Vector3.h"
#include "input/actions/ActionTesting.h"
#include "support/RecordedGameEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ActionWorld;

class Orders : public ActionWorld {
protected:
    UnitOrders& orders() { return dispatcher.Orders(); }
    std::vector<std::string> Sent() { return WithAll(commands.sent); }
    std::vector<std::string> WithAll(const std::vector<std::string>& lines) const
    {
        std::vector<std::string> out;
        for (const std::string& line : lines)
            out.push_back(WithIds(line));
        return out;
    }
};

TEST_F(Orders, AnAttackNoAttackerCanCarryOutPostsTheFirstAttackersReasonOnce)
{
    // The own colony frigate is no enemy of the cruiser or the lancer.
    Select({cruiser, lancer});
    TestKit::RecordedGameEvents events;
    bool valid = true;
    orders().OrderAttackTarget(&valid, colony);
    EXPECT_FALSE(valid);
    EXPECT_TRUE(events.events.empty());
    orders().OrderAttackTarget(nullptr, colony);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].type, GameEventType::AttackTargetInvalidAsNotEnemy);
    EXPECT_TRUE(commands.sent.empty());
}

TEST_F(Orders, AMoveToThePlanetIsLedByThePrimary)
{
    Select({cruiser, lancer});
    bool valid = false;
    orders().OrderMoveToTarget(&valid, planet);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(commands.sent.empty());
    orders().OrderMoveToTarget(nullptr, planet);
    EXPECT_EQ(Sent(), WithAll({"SETCAPITALSHIPSMOVETOTARGET: subSelectedID {cruiser}, MoverIDCount 2, MoverID {cruiser}, "
                               "MoverID {lancer}, TargetID {planet}, UseTargetOffset 0, TargetOffset 0 0 0, "
                               "stopAllOrders 1"}));
}

TEST_F(Orders, AMoveInSpaceCarriesTheOffsetAndQueuesWithTheModifier)
{
    Select({cruiser});
    SetModifierHeld(true);
    orders().OrderMoveToPosition(planet, Vector3{100.0f, 0.0f, -50.0f});
    EXPECT_EQ(Sent(), WithAll({"SETCAPITALSHIPSMOVETOTARGET: subSelectedID {cruiser}, MoverIDCount 1, MoverID {cruiser}, "
                               "TargetID {planet}, UseTargetOffset 1, TargetOffset 100 0 -50, stopAllOrders 0"}));
}

TEST_F(Orders, AConstructorFrigateTakesNoMoveOrder)
{
    // Movers are the movable units (kind 13), which a constructor frigate
    // is not: onto the unfinished gun tower only the cruiser moves.
    Select({constructor, cruiser});
    orders().OrderMoveToTarget(nullptr, gunTower);
    EXPECT_EQ(Sent(), WithAll({"SETCAPITALSHIPSMOVETOTARGET: subSelectedID {cruiser}, MoverIDCount 1, MoverID {cruiser}, "
                               "TargetID {gunTower}, UseTargetOffset 0, TargetOffset 0 0 0, stopAllOrders 1"}));
}

TEST_F(Orders, AnAllyAttackPingOnAFriendlyPlanetIsInvalid)
{
    // The planet is the local player's own.
    bool valid = true;
    orders().PingAlly(planet, &valid, 0);
    EXPECT_FALSE(valid);
    orders().PingAlly(planet, &valid, 1);
    EXPECT_TRUE(valid);
    orders().PingAlly(nullptr, &valid, 0);
    EXPECT_TRUE(valid);
    EXPECT_TRUE(commands.sent.empty());
}

TEST_F(Orders, APingNamesTheLocalPlayerAndTheTarget)
{
    orders().Ping(enemy);
    EXPECT_EQ(Sent(), WithAll({"Ping: playerID 0, entityID {enemy}"}));
}

} // namespace
} // namespace Tarv
