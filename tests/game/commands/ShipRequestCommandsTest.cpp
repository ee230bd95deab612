// Ordering ships by command at a planet where player 0 (the local player)
// holds a foundry star base, its frigate factory. The planet has no owner,
// so a lancer costs its definition's 450 / 120 / 30 and 8 supply; each
// player starts with 5000 / 2000 / 1000. The sender reserves the price
// and the supply at once; just before the command runs the reservation is
// taken back, and the command pays only when it still may order.
#include "entity/model/Entity.h"
#include "facets/production/IShipBuilder.h"
#include "galaxy/Galaxy.h"
#include "game/commands/CommandTesting.h"
#include "game/commands/ProductionCommands.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/PlayerTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kYardOrigin(0, 0, 0, {40000.0f, 40000.0f, 40000.0f});
constexpr float kStartCredits = 5000.0f;
constexpr float kLancerCredits = 450.0f;
constexpr float kLancerSupply = 8.0f;

class ShipRequestCommands : public testing::Test {
protected:
    ShipRequestCommands()
    {
        for (auto& record : constants->fleetSupply.records)
            record.fleetSupplyScalar = 1.0f;
        scenario.LoadStrings();
        scenario.PlaceRivals(Price(kStartCredits, 2000.0f, 1000.0f));
        Entity* star = scenario.PlaceStar(u"StarYellow", kYardOrigin);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        Entity* builder = scenario.PlaceShip(u"FrigateLancer", *planet, {2000.0f, 0.0f, 0.0f}, 0);
        scenario.Flush();
        foundry = scenario.BuildStarBase(u"StarBaseFoundry", *builder);
        scenario.Flush();
        for (int32_t player = 0; player < 2; ++player)
            scenario.PlayerAt(player).economy.UpdateShipSlots();
        scenario.World().Start();
    }

    std::unique_ptr<AddFrigateRequestCommand> Order(int32_t player, std::u16string_view type)
    {
        auto order = std::make_unique<AddFrigateRequestCommand>();
        order->shipBuilderID = planet->id;
        order->requestingPlayerIndex = player;
        order->shipType = EntityDefName(type);
        return order;
    }
    // As the sending peer does: reserved when sent, taken back and run on
    // the next tick from the sender the server stamped.
    void SendAndRun(Command& command, int32_t sender, const std::function<void()>& between = nullptr)
    {
        command.senderPlayerIndex = sender;
        const bool local = sender == scenario.World().Players().localPlayerIndex;
        if (local)
            command.ApplyLocalReservation(&scenario.World());
        if (between)
            between();
        scenario.actions = [&command, local](GalaxyScenario& s, int32_t) {
            if (local)
                command.UndoLocalReservation(&s.World());
            command.Execute(&s.World());
        };
        scenario.RunTicks(1);
        scenario.actions = nullptr;
    }
    float Credits(bool includePending) { return Economy().GetResource(0, includePending); }
    PlayerEconomy& Economy() { return scenario.PlayerAt(0).economy; }
    int32_t Lancers(int32_t player)
    {
        return planet->GetIShipBuilder()->CountRequestsOfType(EntityDefName(), EntityDefName(u"FrigateLancer"),
                                                              player, false);
    }

    TestKit::ScopedGameplayConstants constants;
    GalaxyScenario scenario;
    Entity* planet = nullptr;
    Entity* foundry = nullptr;
};

TEST_F(ShipRequestCommands, AnOrderHoldsItsPriceAtOnceAndPaysItOnItsTick)
{
    const auto order = Order(0, u"FrigateLancer");
    order->senderPlayerIndex = 0;
    order->ApplyLocalReservation(&scenario.World());
    // Shown at once: 5000 - 450, and the lancer's 8 supply held.
    EXPECT_EQ(Credits(true), kStartCredits - kLancerCredits);
    EXPECT_EQ(Credits(false), kStartCredits);
    EXPECT_EQ(TestKit::Entries(Economy().shipSlots.supplySlotsUsedByFrigates.changes),
              std::vector<float>{kLancerSupply});
    EXPECT_EQ(planet->GetIShipBuilder()->CountRequestsOfType(EntityDefName(), order->shipType, 0, true), 1);
    order->UndoLocalReservation(&scenario.World());

    SendAndRun(*order, 0);
    EXPECT_EQ(Lancers(0), 1);
    EXPECT_EQ(Credits(false), kStartCredits - kLancerCredits);
    EXPECT_EQ(Credits(true), Credits(false));
    EXPECT_TRUE(Economy().credits.changes.IsEmpty());
    EXPECT_TRUE(Economy().shipSlots.supplySlotsUsedByFrigates.changes.IsEmpty());
    EXPECT_TRUE(planet->GetIShipBuilder()->PendingRequests().IsEmpty());
}

// The foundry dies between the send and the tick: the planet has no
// frigate factory of player 0 any more, the order is refused and the
// credits held back show again.
TEST_F(ShipRequestCommands, TheHeldPriceComesBackWhenTheFactoryDiedInBetween)
{
    const auto order = Order(0, u"FrigateLancer");
    float shownBetween = 0.0f;
    SendAndRun(*order, 0, [&] {
        shownBetween = Credits(true);
        scenario.World().QueueEntityRemoval(foundry);
        scenario.Flush();
    });
    EXPECT_EQ(shownBetween, kStartCredits - kLancerCredits);
    EXPECT_EQ(Lancers(0), 0);
    EXPECT_EQ(Credits(false), kStartCredits);
    EXPECT_EQ(Credits(true), kStartCredits);
}

// What a peer names that is not its own, not there or not a frigate
// orders nothing and costs nothing.
TEST_F(ShipRequestCommands, AnOrderThePlayerMayNotGiveChangesNothing)
{
    const struct {
        const char* what;
        int32_t requester;
        int32_t sender;
        int32_t builder;
        std::u16string_view type;
    } cases[] = {
        {"for another player", 0, 1, 0, u"FrigateLancer"},
        {"by no player", 0, -1, 0, u"FrigateLancer"},
        {"at no builder", 0, 0, 99999, u"FrigateLancer"},
        {"at a dead id", 0, 0, -7, u"FrigateLancer"},
        {"of a planet", 0, 0, 0, u"PlanetTerran"},
        {"of a capital ship as a frigate", 0, 0, 0, u"CapitalShipCruiser"},
        {"of no definition", 0, 0, 0, u"NoSuchShip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto order = Order(c.requester, c.type);
        if (c.builder != 0)
            order->shipBuilderID = c.builder;
        const auto read = TestKit::ThroughBitStream(*order);
        ASSERT_NE(read, nullptr);
        SendAndRun(*read, c.sender);
        EXPECT_EQ(Lancers(0), 0);
        EXPECT_EQ(planet->GetIShipBuilder()->Requests().Count(), 0);
        EXPECT_EQ(Credits(false), kStartCredits);
        EXPECT_EQ(Credits(true), kStartCredits);
    }
}

// Two orders sent before either runs: the second's test counts the
// first's held supply and price; both run and every pending list empties.
TEST_F(ShipRequestCommands, TwoOrdersInFlightBothRunAndLeaveNothingPending)
{
    const auto first = Order(0, u"FrigateLancer");
    const auto second = Order(0, u"FrigateLancer");
    for (Command* command : {static_cast<Command*>(first.get()), static_cast<Command*>(second.get())}) {
        command->senderPlayerIndex = 0;
        command->ApplyLocalReservation(&scenario.World());
    }
    EXPECT_EQ(Credits(true), kStartCredits - 2 * kLancerCredits);
    scenario.actions = [&](GalaxyScenario& s, int32_t) {
        for (Command* command : {static_cast<Command*>(first.get()), static_cast<Command*>(second.get())}) {
            command->UndoLocalReservation(&s.World());
            command->Execute(&s.World());
        }
    };
    scenario.RunTicks(1);
    scenario.actions = nullptr;
    EXPECT_EQ(Lancers(0), 2);
    EXPECT_EQ(Credits(false), kStartCredits - 2 * kLancerCredits);
    EXPECT_TRUE(Economy().credits.changes.IsEmpty());
    EXPECT_TRUE(Economy().metal.changes.IsEmpty());
    EXPECT_TRUE(Economy().shipSlots.supplySlotsUsedByFrigates.changes.IsEmpty());
}

// A cancel gives the lancer back: nothing built yet, so the refund is what
// the economy returns of an unstarted price.
TEST_F(ShipRequestCommands, ACancelByCommandRemovesTheOrder)
{
    SendAndRun(*Order(0, u"FrigateLancer"), 0);
    ASSERT_EQ(Lancers(0), 1);
    RemoveFrigateRequestCommand cancel;
    cancel.shipBuilderID = planet->id;
    cancel.requestingPlayerIndex = 0;
    cancel.shipType = EntityDefName(u"FrigateLancer");
    SendAndRun(cancel, 1);
    EXPECT_EQ(Lancers(0), 1);
    SendAndRun(cancel, 0);
    EXPECT_EQ(Lancers(0), 0);
    EXPECT_GT(Credits(false), kStartCredits - kLancerCredits);
    EXPECT_EQ(Credits(true), Credits(false));
}

} // namespace
} // namespace Tarv
