// The order commands in a real galaxy: two cruisers of player 0 and a
// lancer of player 1 at a planet. Each command runs as a tick runs it,
// with the sender the server stamped.
#include "entity/model/Entity.h"
#include "facets/combat/IAttacker.h"
#include "facets/movement/OrderKind.h"
#include "facets/orders/IOrder.h"
#include "game/commands/UnitOrderCommands.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/CombatTesting.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kPlanetOffset{30000.0f, 0.0f, 0.0f};

CommandIdList IdsOf(std::initializer_list<const Entity*> entities)
{
    CommandIdList ids;
    for (const Entity* entity : entities)
        ids.PushBack(entity->id);
    return ids;
}

class UnitOrderCommands : public testing::Test {
protected:
    UnitOrderCommands()
    {
        scenario.PlaceTravellingPlayers(2);
        for (int32_t index = 0; index < 2; ++index)
            scenario.PlayerAt(index).Race()->shieldData = PlayerShieldData();
        Entity* star = scenario.PlaceStar(u"StarYellow", kStarPlace);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, kPlanetOffset);
        cruiser = Ship(u"CapitalShipCruiser", {0.0f, 0.0f, -8000.0f}, 0);
        escort = Ship(u"CapitalShipCruiser", {0.0f, 2000.0f, -8000.0f}, 0);
        lancer = Ship(u"FrigateLancer", {0.0f, 0.0f, 8000.0f}, 1);
        scenario.World().Start();
        // The players' sensors find each other's ships first.
        scenario.RunTicks(50);
    }

    Entity* Ship(std::u16string_view definition, const Vector3& offset, int32_t owner)
    {
        Entity* ship = scenario.PlaceShip(definition, *planet, offset, owner);
        scenario.Flush();
        scenario.ArmShip(*ship);
        ship->GetIAttacker()->autoAttackEnabled = false;
        scenario.Flush();
        return ship;
    }

    // The command executes at the start of the next tick, from the sender.
    void RunFrom(Command& command, int32_t sender)
    {
        command.senderPlayerIndex = sender;
        scenario.actions = [&command](GalaxyScenario& s, int32_t) { command.Execute(&s.World()); };
        scenario.RunTicks(1);
        scenario.actions = nullptr;
    }

    static int32_t OrderOf(Entity* ship) { return ship->GetIOrder()->GetCurrentOrderKind(); }

    TestKit::ScopedCombatConstants constants;
    GalaxyScenario scenario;
    Entity* planet = nullptr;
    Entity* cruiser = nullptr;
    Entity* escort = nullptr;
    Entity* lancer = nullptr;
};

TEST_F(UnitOrderCommands, AttackOrdersTheSendersShipsOnly)
{
    const struct {
        int32_t sender;
        int32_t cruiserOrder;
    } cases[] = {{1, OrderKind::kNone}, {0, OrderKind::kAttack}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sender);
        SetCapitalShipsAttackTargetCommand attack(IdsOf({cruiser}), IdsOf({lancer}), true);
        RunFrom(attack, c.sender);
        EXPECT_EQ(OrderOf(cruiser), c.cruiserOrder);
    }
    EXPECT_EQ(cruiser->GetIAttacker()->userTarget, lancer);
}

// The lancer named among the attackers is player 1's: player 0 cannot
// order it, and it attacks nothing.
TEST_F(UnitOrderCommands, AttackPassesOverAnotherPlayersShip)
{
    SetCapitalShipsAttackTargetCommand attack(IdsOf({lancer, cruiser}), IdsOf({lancer}), true);
    RunFrom(attack, 0);
    EXPECT_EQ(OrderOf(cruiser), OrderKind::kAttack);
    EXPECT_EQ(OrderOf(lancer), OrderKind::kNone);
}

TEST_F(UnitOrderCommands, MoveOrdersTheSendersShipsToTheTarget)
{
    for (const int32_t sender : {1, 0}) {
        SetCapitalShipsMoveToTargetCommand move(IdsOf({cruiser, escort}), planet->id, true);
        RunFrom(move, sender);
    }
    EXPECT_EQ(OrderOf(cruiser), OrderKind::kMoveTolerance);
    EXPECT_EQ(OrderOf(escort), OrderKind::kMoveTolerance);
}

TEST_F(UnitOrderCommands, MoveFromAnotherPlayerGivesNoOrder)
{
    SetCapitalShipsMoveToTargetCommand move(IdsOf({cruiser, escort}), planet->id, true);
    RunFrom(move, 1);
    EXPECT_EQ(OrderOf(cruiser), OrderKind::kNone);
    EXPECT_EQ(OrderOf(escort), OrderKind::kNone);
}

// A target among the movers stays where it is; the others go to it.
TEST_F(UnitOrderCommands, MoveLeavesATargetAmongTheMoversWhereItIs)
{
    SetCapitalShipsMoveToTargetCommand move(IdsOf({cruiser, escort}), escort->id, true);
    RunFrom(move, 0);
    EXPECT_EQ(OrderOf(cruiser), OrderKind::kMoveTolerance);
    EXPECT_EQ(OrderOf(escort), OrderKind::kNone);
}

TEST_F(UnitOrderCommands, AMoveToATargetThatIsGoneDoesNothing)
{
    SetCapitalShipsMoveToTargetCommand move(IdsOf({cruiser}), 99999, true);
    RunFrom(move, 0);
    EXPECT_EQ(OrderOf(cruiser), OrderKind::kNone);
}

} // namespace
} // namespace Tarv
