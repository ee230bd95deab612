// Orbit bodies in a real galaxy: a star with a terran planet P (exit
// radius 18000) 30000 units out, ships of player 0 at it, and wormholes.
// Where a wormhole leads, the placement radius and clear positions, and
// the collision bubbles that moving ships open and others join.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/CollisionBubbles.h"
#include "facets/movement/IMove.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/OrbitBodyKnowledge.h"
#include "player/knowledge/PlanetPredicates.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerOrbitBodyInfo.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kBodyStarPlace(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});

class OrbitBodies : public testing::Test {
protected:
    OrbitBodies()
    {
        scenario.PlaceTravellingPlayers(2);
        star = scenario.PlaceStar(u"StarYellow", kBodyStarPlace);
        p = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
    }

    Entity* Ship(std::u16string_view name, float z)
    {
        Entity* ship = scenario.PlaceShip(name, *p, {8000.0f, 0.0f, z}, 0);
        scenario.Flush();
        return ship;
    }
    GalaxyPosition At(float z) { return p->GetISpatial()->GetBasis().position.Offset({8000.0f, 0.0f, z}); }
    // A far goal keeps the ship moving in the eyes of the bubbles.
    void Order(Entity& ship) { ship.GetIMove()->QueueGoToOffset({8000.0f, 0.0f, 20000.0f}, p); }
    const CollisionBubble* BubbleOf(const CollisionBubbleList& bubbles, const Entity& opener)
    {
        for (const CollisionBubble& bubble : bubbles) {
            if (bubble.entities.Front() == &opener)
                return &bubble;
        }
        return nullptr;
    }

    GalaxyScenario scenario;
    Entity* star = nullptr;
    Entity* p = nullptr;
};

// A wormhole's wormhole connection leads on; a planet with a wormhole
// connection, or a wormhole with only a lane, leads nowhere.
TEST_F(OrbitBodies, OnlyAWormholeWithAWormholeConnectionLeadsOn)
{
    Entity* w1 = scenario.PlacePlanet(u"PlanetWormhole", *star, {0.0f, 0.0f, 40000.0f});
    Entity* w2 = scenario.PlacePlanet(u"PlanetWormhole", *star, {0.0f, 0.0f, -40000.0f});
    Entity* w3 = scenario.PlacePlanet(u"PlanetWormhole", *star, {-40000.0f, 0.0f, 0.0f});
    Entity* q = scenario.PlacePlanet(u"PlanetTerran", *star, {-30000.0f, 0.0f, 30000.0f});
    scenario.Connect(*w1, *w2, PlanetConnectionType::Wormhole);
    scenario.Connect(*p, *q, PlanetConnectionType::Wormhole);
    scenario.Connect(*w3, *p);
    scenario.Flush();
    EXPECT_EQ(w1->GetIOrbitBody()->GetWormholeDestination(), w2);
    EXPECT_EQ(w2->GetIOrbitBody()->GetWormholeDestination(), w1);
    EXPECT_NE(p->GetIOrbitBody()->GetWormholeConnection(), nullptr);
    EXPECT_EQ(p->GetIOrbitBody()->GetWormholeDestination(), nullptr);
    EXPECT_EQ(w3->GetIOrbitBody()->GetWormholeDestination(), nullptr);
    EXPECT_EQ(star->GetIOrbitBody()->GetWormholeDestination(), nullptr);
}

// The larger of the exit radius less the outer margin and the radius plus
// the inner margin.
TEST_F(OrbitBodies, ThePlacementRadius)
{
    const float radius = p->GetISpatial()->GetRadius();
    ASSERT_LT(radius + 500.0f, 17000.0f);
    EXPECT_EQ(p->GetIOrbitBody()->GetPlacementRadius(500.0f, 1000.0f), 17000.0f);
    EXPECT_EQ(p->GetIOrbitBody()->GetPlacementRadius(200.0f, 17500.0f), radius + 200.0f);
}

// A frigate of radius 120: a point 1120 from its centre has a gap of 1000,
// clear for a clearance of 1000 and not for more; ships can be skipped.
TEST_F(OrbitBodies, AClearanceEqualToTheGapIsClear)
{
    Ship(u"FrigateLancer", 0.0f);
    IOrbitBody& body = *p->GetIOrbitBody();
    EXPECT_TRUE(body.IsPositionClear(At(1120.0f), 1000.0f, nullptr, false));
    EXPECT_FALSE(body.IsPositionClear(At(1120.0f), 1000.5f, nullptr, false));
    EXPECT_TRUE(body.IsPositionClear(At(1120.0f), 1000.5f, nullptr, true));
    // Between 1000 and 30000 of the planet's centre, 8000 out is valid.
    EXPECT_TRUE(body.IsPlacementValid(At(1120.0f), 1000.0f, 1000.0f, 30000.0f));
    EXPECT_FALSE(body.IsPlacementValid(At(1120.0f), 1000.0f, 9000.0f, 30000.0f));
}

// Ships at rest open no bubble: with nothing moving there are none. A
// moving frigate opens one; the cruiser at rest 300 away joins it, the
// planet 8000 away does not.
TEST_F(OrbitBodies, AShipAtRestOpensNoBubbleButJoinsThoseItOverlaps)
{
    Entity* cruiser = Ship(u"CapitalShipCruiser", 0.0f);
    Entity* frigate = Ship(u"FrigateLancer", 300.0f);
    CollisionBubbleList bubbles;
    BuildCollisionBubbles(bubbles, *p);
    EXPECT_TRUE(bubbles.IsEmpty());

    Order(*frigate);
    BuildCollisionBubbles(bubbles, *p);
    ASSERT_EQ(bubbles.Count(), 1);
    const CollisionBubble& bubble = bubbles.Front();
    EXPECT_EQ(TestKit::IdsOf(bubble.entities), (std::vector<int32_t>{frigate->id, cruiser->id}));
    // At rest its bubble is the lower bound, about the frigate.
    EXPECT_EQ(bubble.radius, 200.0f);
    EXPECT_EQ(bubble.centre, At(300.0f));
}

// A frigate whose first segment swerves round a ship: the bubble reaches at
// least as far as the obstacle, from 200 up to the upper bound of 2000.
TEST_F(OrbitBodies, ADetourSetsTheBubblesLowerBound)
{
    const auto radiusFor = [this](float obstacleDistance) {
        CollisionBubbleList bubbles;
        Entity* obstacle = Ship(u"FrigateLancer", 20000.0f + obstacleDistance);
        Entity* frigate = Ship(u"FrigateLancer", 20000.0f);
        frigate->GetIMove()->QueueAvoidCollision({8000.0f, 100.0f, 20000.0f}, p, obstacle);
        BuildCollisionBubbles(bubbles, *p);
        const CollisionBubble* bubble = BubbleOf(bubbles, *frigate);
        const float radius = bubble ? bubble->radius : -1.0f;
        // Out of the way of the next.
        frigate->GetIMove()->StopMoving();
        frigate->GetISpatialModification()->GetModifiableBasis().position = At(-20000.0f);
        obstacle->GetISpatialModification()->GetModifiableBasis().position = At(-25000.0f);
        return radius;
    };
    EXPECT_EQ(radiusFor(50.0f), 200.0f);
    EXPECT_EQ(radiusFor(800.0f), 800.0f);
    EXPECT_EQ(radiusFor(5000.0f), 2000.0f);
}

// A planet held by an owner index that names no player is attackable, and
// not a pirate's.
TEST_F(OrbitBodies, APlanetOfAnUnknownOwnerIsAttackable)
{
    p->GetIPlayerOwned()->SetPlayerIndex(5, false);
    p->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
    EXPECT_TRUE(IsPlanetAttackableExcludePirates(0).Test(*p));
    EXPECT_FALSE(IsPlanetAttackableOnlyPirates(0).Test(*p));
}

// With no connections the search ends at the start; with only the player's
// own planets around it does not search past them.
TEST_F(OrbitBodies, TheNearestAttackableSearchStopsAtLoneBodiesAndOwnPlanets)
{
    Entity& player = scenario.PlayerAt(0).Self();
    p->GetIOrbitBody()->Knowledge().GetPlayerInfo(0)->isExplored = true;
    EntityList found;
    EXPECT_FALSE(FindNearestAttackablePlanets(&player, *p, found));

    Entity* own = scenario.PlacePlanet(u"PlanetTerran", *star, {-30000.0f, 0.0f, 0.0f});
    Entity* enemy = scenario.PlacePlanet(u"PlanetTerran", *star, {0.0f, 0.0f, 40000.0f});
    scenario.Connect(*p, *own);
    scenario.Connect(*own, *enemy);
    scenario.Flush();
    own->GetIPlayerOwned()->SetPlayerIndex(0, false);
    enemy->GetIPlayerOwned()->SetPlayerIndex(1, false);
    for (Entity* body : {own, enemy}) {
        PlayerOrbitBodyInfo& record = *body->GetIOrbitBody()->Knowledge().GetPlayerInfo(0);
        record.isExplored = true;
        body->GetIOrbitBody()->Knowledge().RecordDetectionNow(0);
    }
    EXPECT_FALSE(FindNearestAttackablePlanets(&player, *p, found));
    EXPECT_TRUE(found.IsEmpty());
    // From the own planet the enemy is a neighbour.
    EXPECT_TRUE(FindNearestAttackablePlanets(&player, *own, found));
    EXPECT_EQ(TestKit::IdsOf(found), std::vector<int32_t>{enemy->id});
}

} // namespace
} // namespace Tarv
