// Between two players of a real galaxy, each holding 1000 of every
// resource: a player gives, pays bounty and offers alliances only for
// itself.
#include "facets/AllianceType.h"
#include "game/commands/DiplomacyCommands.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"

#include "game/commands/CommandTesting.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

// Runs trade, bounty and alliance commands between two rival players and checks the balances and
// offers they leave. The permission tests execute one command object twice, first from the wrong
// sender and then from the right one, so only the sender differs. The later tests follow a local
// reservation: applying it adds entries to pending lists, undoing it takes entries off, and
// executing changes the stored values. Undo comes before execute, because a reservation still
// listed would count on top of the executed change.
class DiplomacyCommands : public testing::Test {
protected:
    DiplomacyCommands()
    {
        // The players are placed before the world starts. GoogleTest builds a new fixture for each
        // test, so one test's spending never reaches the next.
        scenario.PlaceRivals(Price(1000.0f, 1000.0f, 1000.0f));
        scenario.World().Start();
    }

    // Stamps the sender just before executing. The player named in the command's own fields is
    // left alone, so a test can make the two disagree.
    void RunFrom(Command& command, int32_t sender)
    {
        command.senderPlayerIndex = sender;
        command.Execute(&scenario.World());
    }
    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }

    GalaxyScenario scenario;
};

TEST_F(DiplomacyCommands, OnlyTheTraderGivesItsResources)
{
    TradeResourceCommand trade;
    trade.traderPlayerIndex = 0;
    trade.tradeePlayerIndex = 1;
    // Index 1 selects metal, as the balances checked below show; the gift test further down uses 0
    // for credits.
    trade.resource = 1;
    trade.delta = 300.0f;
    RunFrom(trade, 1);
    EXPECT_EQ(Player(0).economy.metal.value, 1000.0f);
    RunFrom(trade, 0);
    EXPECT_EQ(Player(0).economy.metal.value, 700.0f);
    EXPECT_GT(Player(1).economy.metal.value, 1000.0f);
}

TEST_F(DiplomacyCommands, OnlyThePlayerItselfPaysABounty)
{
    ChangePlayerBountyCommand bounty;
    bounty.playerChangingBounty = 0;
    bounty.bountyPlayerIndex = 1;
    bounty.delta = 200.0f;
    RunFrom(bounty, 1);
    EXPECT_EQ(Player(0).economy.credits.value, 1000.0f);
    RunFrom(bounty, 0);
    EXPECT_EQ(Player(0).economy.credits.value, 800.0f);
}

TEST_F(DiplomacyCommands, OnlyThePlayerItselfChangesItsOffers)
{
    RequestAllianceChangeCommand offer;
    offer.action = 0;
    offer.requesterPlayerIndex = 0;
    offer.requesteePlayerIndex = 1;
    offer.allianceType = static_cast<int32_t>(AllianceType::Trade);
    RunFrom(offer, 1);
    EXPECT_FALSE(Player(0).alliance.IsOffering(1, AllianceType::Trade, false));
    RunFrom(offer, 0);
    EXPECT_TRUE(Player(0).alliance.IsOffering(1, AllianceType::Trade, false));
}

} // namespace
} // namespace Tarv

namespace Tarv {
namespace {

using TestKit::Entries;

// The Part's cases: player 0, the local player, gives 500 credits holding
// 200: it reserves -200 and the execution gives those 200.
TEST_F(DiplomacyCommands, AGiftReservesWhatIsHeldAndGivesIt)
{
    Player(0).economy.credits.value = 200.0f;
    TradeResourceCommand trade;
    trade.traderPlayerIndex = 0;
    trade.tradeePlayerIndex = 1;
    trade.resource = 0;
    trade.delta = 500.0f;
    trade.senderPlayerIndex = 0;
    trade.ApplyLocalReservation(&scenario.World());
    EXPECT_EQ(Entries(Player(0).economy.credits.changes), std::vector<float>{-200.0f});
    EXPECT_EQ(Player(0).economy.GetResource(0, true), 0.0f);
    trade.UndoLocalReservation(&scenario.World());
    trade.Execute(&scenario.World());
    EXPECT_EQ(Player(0).economy.credits.value, 0.0f);
    EXPECT_EQ(Player(0).economy.GetResource(0, true), 0.0f);
}

// 1000 of bounty from 300 credits with 100 already held back by another
// command pays 200; with no research the bounty bought is the 200 itself.
TEST_F(DiplomacyCommands, ABountyReservesTheCreditsLeftAfterThoseHeldBack)
{
    PlayerEconomy& economy = Player(0).economy;
    economy.credits.value = 300.0f;
    // An entry already in the list plays the other command's reservation: 300 - 100 leaves 200, so
    // the requested 1000 is cut to 200.
    economy.credits.changes.PushBack(-100.0f);
    ChangePlayerBountyCommand bounty;
    bounty.playerChangingBounty = 0;
    bounty.bountyPlayerIndex = 1;
    bounty.delta = 1000.0f;
    bounty.senderPlayerIndex = 0;
    bounty.ApplyLocalReservation(&scenario.World());
    EXPECT_EQ(Entries(economy.credits.changes), (std::vector<float>{-100.0f, -200.0f}));
    // The pending bounty sits in the payer's economy, in the list indexed by the player it is
    // placed on.
    EXPECT_EQ(Entries(economy.bounty.pendingChanges[1]), std::vector<float>{200.0f});
    bounty.UndoLocalReservation(&scenario.World());
    // The undo removes the oldest entry, not the one this command added: -100 goes and -200 stays.
    // That matches commands executing in the order they were reserved.
    EXPECT_EQ(Entries(economy.credits.changes), std::vector<float>{-200.0f});
    EXPECT_TRUE(economy.bounty.pendingChanges[1].IsEmpty());
}

// Two quick presses of the trade offer reserve on, then off; executed in
// turn, the offer ends off and nothing is left pending.
TEST_F(DiplomacyCommands, TwoPressesOfAnOfferReserveOnThenOff)
{
    RequestAllianceChangeCommand first;
    RequestAllianceChangeCommand second;
    // Both presses reserve before either executes, so the second one starts from the pending "on"
    // and reserves "off".
    for (RequestAllianceChangeCommand* press : {&first, &second}) {
        press->action = 0;
        press->requesterPlayerIndex = 0;
        press->requesteePlayerIndex = 1;
        press->allianceType = static_cast<int32_t>(AllianceType::Trade);
        press->senderPlayerIndex = 0;
        press->ApplyLocalReservation(&scenario.World());
    }
    const auto& offer = Player(0).alliance.PerPlayer()[1].statuses[static_cast<int32_t>(AllianceType::Trade)];
    EXPECT_EQ(Entries(offer.pendingChanges), (std::vector<bool>{true, false}));
    // The first undo drops the "on" entry and its execution makes the offer; the second drops
    // "off" and withdraws it.
    for (RequestAllianceChangeCommand* press : {&first, &second}) {
        press->UndoLocalReservation(&scenario.World());
        press->Execute(&scenario.World());
    }
    EXPECT_FALSE(Player(0).alliance.IsOffering(1, AllianceType::Trade, false));
    EXPECT_TRUE(offer.pendingChanges.IsEmpty());
}

} // namespace
} // namespace Tarv
