// Between two players of a real galaxy, each holding 1000 of every
// resource: a player gives, pays bounty and offers alliances only for
// itself.
#include "facets/AllianceType.h"
#include "game/commands/DiplomacyCommands.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class DiplomacyCommands : public testing::Test {
protected:
    DiplomacyCommands()
    {
        scenario.PlaceRivals(Price(1000.0f, 1000.0f, 1000.0f));
        scenario.World().Start();
    }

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
