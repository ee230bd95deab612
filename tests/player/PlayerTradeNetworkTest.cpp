// The trade network: the longest route between two of the player's trade-
// port bodies, through trade-port bodies only, and what its jumps and the
// trade partners' jumps add to trade income. Bodies: A - B - D on lanes,
// C alone; player 0 has explored them all.
#include "entity/model/Entity.h"
#include "entity/model/EntityLists.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class TradeNetwork : public testing::Test {
protected:
    TradeNetwork()
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {50000.0f, 50000.0f, 50000.0f}));
        a = scenario.PlacePlanet(u"PlanetTerran", *star, {100000.0f, 0.0f, 0.0f});
        b = scenario.PlacePlanet(u"PlanetTerran", *star, {250000.0f, 0.0f, 0.0f});
        d = scenario.PlacePlanet(u"PlanetTerran", *star, {400000.0f, 0.0f, 0.0f});
        c = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 300000.0f});
        scenario.Connect(*a, *b);
        scenario.Connect(*b, *d);
        scenario.Flush();
        for (Entity* body : {a, b, c, d}) {
            for (int32_t player : {0, 1})
                body->GetIOrbitBody()->Knowledge().GetPlayerInfo(player)->isExplored = true;
        }
        Research(ResearchFloatModifier::CargoShipCapacityAdjustment) = 0.0f;
        Research(ResearchFloatModifier::TradeGoodsValueAdjustment) = 0.0f;
    }

    PlayerFacet& Player(int32_t index) { return scenario.PlayerAt(index); }
    // The player's trade ports stand at these bodies, in this order.
    PlayerTradeNetwork& PortsAt(int32_t player, std::initializer_list<Entity*> bodies)
    {
        EntityList& list = Player(player).entities.ownedTradePortOrbitBodies;
        list.Clear();
        for (Entity* body : bodies)
            list.PushBack(body);
        Player(player).tradeNetwork.Rebuild();
        return Player(player).tradeNetwork;
    }
    static std::vector<Entity*> Path(const PlayerTradeNetwork& network)
    {
        return {network.longestPath.begin(), network.longestPath.end()};
    }
    // Player 0's research total, without the race's starting research.
    PlayerResearch::FloatTotalHandle Research(ResearchFloatModifier modifier)
    {
        return Player(0).research.WritableTotal(modifier);
    }
    static void SetBonus(float bonus)
    {
        GetGameplayConstants().playerTradeNetworkDef.incomeRateBonusPerLongestNodeDistanceNode = bonus;
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* a = nullptr;
    Entity* b = nullptr;
    Entity* c = nullptr;
    Entity* d = nullptr;
};

TEST_F(TradeNetwork, OneBodyGivesAnEmptyPathAndNoJumps)
{
    const PlayerTradeNetwork& network = PortsAt(0, {a});
    EXPECT_TRUE(network.longestPath.IsEmpty());
    EXPECT_EQ(network.GetJumpCount(), 0);
}

TEST_F(TradeNetwork, TwoBodiesOnOneLaneGiveTwoBodiesAndOneJump)
{
    const PlayerTradeNetwork& network = PortsAt(0, {a, b});
    EXPECT_EQ(Path(network), (std::vector<Entity*>{a, b}));
    EXPECT_EQ(network.GetJumpCount(), 1);
}

// The longest route wins, and of equal ones the first found: A first.
// An unjoined body adds nothing; a route through a body without a port
// is no route.
TEST_F(TradeNetwork, TheLongestRouteThroughPortBodiesWins)
{
    EXPECT_EQ(Path(PortsAt(0, {a, b, d})), (std::vector<Entity*>{a, b, d}));
    EXPECT_EQ(Path(PortsAt(0, {d, c, b, a})), (std::vector<Entity*>{d, b, a}));
    EXPECT_TRUE(PortsAt(0, {a, d}).longestPath.IsEmpty());
    EXPECT_TRUE(PortsAt(0, {a, c}).longestPath.IsEmpty());
}

// m = jumps x bonus + the partners' jumps x bonus + the cargo capacity and
// trade goods research; the multiplier is 1 + m, or 1 / (1 - m) below 0.
TEST_F(TradeNetwork, JumpsOfThePlayerAndItsPartnersRaiseTheIncome)
{
    SetBonus(0.25f);
    PortsAt(0, {a, b});
    PortsAt(1, {a, b, d});
    EXPECT_FLOAT_EQ(Player(0).tradeNetwork.GetIncomeModifier(), 0.25f);
    Player(0).alliance.tradePartnerPlayers.PushBack(&Player(1).Self());
    EXPECT_FLOAT_EQ(Player(0).tradeNetwork.GetIncomeModifier(), 0.75f);
    EXPECT_FLOAT_EQ(Player(0).tradeNetwork.GetIncomeMultiplier(), 1.75f);
    Research(ResearchFloatModifier::CargoShipCapacityAdjustment) = 0.125f;
    Research(ResearchFloatModifier::TradeGoodsValueAdjustment) = 0.0625f;
    EXPECT_FLOAT_EQ(Player(0).tradeNetwork.GetIncomeModifier(), 0.9375f);
    Research(ResearchFloatModifier::CargoShipCapacityAdjustment) = 0.0f;
    Research(ResearchFloatModifier::TradeGoodsValueAdjustment) = 0.0f;
    SetBonus(-0.5f);
    Player(0).alliance.tradePartnerPlayers.Clear();
    EXPECT_FLOAT_EQ(Player(0).tradeNetwork.GetIncomeMultiplier(), 1.0f / 1.5f);
}

// Saved as a list of references; the loaded path is the saved one, even
// where the ports have gone since (only a rebuild changes it).
TEST_F(TradeNetwork, ThePathSurvivesASaveInBothEncodings)
{
    PortsAt(0, {a, b, d});
    // The research totals as a load derives them again.
    Player(0).research.RecomputeModifiers(false);
    const std::vector<int32_t> ids = {a->id, b->id, d->id};
    for (const bool binary : {false, true}) {
        ASSERT_TRUE(scenario.Reload(binary));
        std::vector<int32_t> loaded;
        for (Entity* body : Player(0).tradeNetwork.longestPath)
            loaded.push_back(body->id);
        EXPECT_EQ(loaded, ids) << (binary ? "binary" : "text");
    }
}

} // namespace
} // namespace Tarv
