// Antimatter pools gain from the culture of their orbit body: a cruiser of
// player 0 at planet A, whose one phase lane leads to B. The lane's end at
// A is led by player 0 with 50 of 100 points, so A's average lane culture
// toward player 0 is 0.5; toward player 1 it is -0.5.
#include "entity/model/Entity.h"
#include "facets/ResearchEnums.h"
#include "facets/buffs/IAntiMatterPool.h"
#include "facets/planets/IPlanetConnection.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kCultureOrigin(0, 0, 0, {60000.0f, 60000.0f, 60000.0f});

class CultureAntimatter : public ::testing::Test {
protected:
    void SetUp() override
    {
        scenario.PlaceTravellingPlayers(2);
        Entity* star = scenario.PlaceStar(u"StarYellow", kCultureOrigin);
        Entity* a = scenario.PlacePlanet(u"PlanetTerran", *star, {150000.0f, 0.0f, 0.0f});
        Entity* b = scenario.PlacePlanet(u"PlanetTerran", *star, {-150000.0f, 0.0f, 0.0f});
        Entity* lane = scenario.Connect(*a, *b);
        ours = scenario.PlaceShip(u"CapitalShipCruiser", *a, {4000.0f, 0.0f, 0.0f}, 0);
        theirs = scenario.PlaceShip(u"CapitalShipCruiser", *a, {-4000.0f, 0.0f, 0.0f}, 1);
        scenario.Flush();
        scenario.World().Start();
        PlayerCultureInfoWithLeader& end = lane->GetIPlanetConnection()->playerCultureInfoFromA;
        end.leaderIndex = 0;
        end.records[0].playerIndex = 0;
        end.records[0].culturePoints = 50.0f;
    }

    // What one half-second restore adds to an empty pool.
    float Restored(Entity& ship)
    {
        IAntiMatterPool& pool = *ship.GetIAntiMatterPool();
        pool.SetAntiMatter(0.0f);
        pool.Update(0.5f);
        return pool.GetAntiMatter();
    }
    void SetCultureResearch(int32_t player, float amount)
    {
        scenario.PlayerAt(player).research.SetCurrentTotal(ResearchFloatModifier::CultureAntimatterRegenAmount, amount);
    }

    GalaxyScenario scenario;
    Entity* ours = nullptr;
    Entity* theirs = nullptr;
};

TEST_F(CultureAntimatter, FriendlyLaneCultureAddsOncePerUpdate)
{
    const float plain = Restored(*ours);
    EXPECT_GT(plain, 0.0f);
    EXPECT_FLOAT_EQ(ours->GetIAntiMatterPool()->GetCultureRestoreAmount(), 0.0f) << "no research";
    SetCultureResearch(0, 4.0f);
    // 0.5 culture x 4.
    EXPECT_FLOAT_EQ(ours->GetIAntiMatterPool()->GetCultureRestoreAmount(), 2.0f);
    EXPECT_FLOAT_EQ(Restored(*ours), plain + 2.0f);
    // Whatever the update's length.
    IAntiMatterPool& pool = *ours->GetIAntiMatterPool();
    pool.SetAntiMatter(0.0f);
    pool.Update(0.0f);
    EXPECT_FLOAT_EQ(pool.GetAntiMatter(), 2.0f);
}

TEST_F(CultureAntimatter, HostileCultureAddsNothing)
{
    const float plain = Restored(*theirs);
    SetCultureResearch(1, 4.0f);
    EXPECT_FLOAT_EQ(theirs->GetIAntiMatterPool()->GetCultureRestoreAmount(), 0.0f);
    EXPECT_FLOAT_EQ(Restored(*theirs), plain);
}

} // namespace
} // namespace Tarv
