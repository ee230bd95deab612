// The tree of things in space: a star holds a planet, the planet a ship.
#include "archive/CheckSumFields.h"
#include "entity/model/EntityLists.h"
#include "entity/model/EntityUIDMap.h"
#include "facets/movement/SpaceFakes.h"
#include "support/GalaxyScenario.h"
#include "support/RecordingArchive.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tarv {
namespace {

using TestKit::IdsOf;
using TestKit::PlanetBody;
using TestKit::ShipBody;
using TestKit::StarBody;

class SpaceTree : public testing::Test {
protected:
    void SetUp() override
    {
        star.IParent::AddChild(&planet);
        planet.IParent::AddChild(&ship);
        planet.IParent::AddChild(&moon);
    }

    StarBody star{1};
    PlanetBody planet{2};
    ShipBody ship{3};
    PlanetBody moon{4};
};

TEST_F(SpaceTree, AncestorsOfEachKind)
{
    EXPECT_EQ(ship.IChild::GetStar(), &star);
    EXPECT_EQ(ship.IChild::GetPlanet(), &planet);
    // A star and a planet are their own.
    EXPECT_EQ(star.IChild::GetStar(), &star);
    EXPECT_EQ(planet.IChild::GetPlanet(), &planet);
    EXPECT_EQ(ship.FindAncestor(IChild::Kind::Planet, false), &planet);
    EXPECT_EQ(planet.FindAncestor(IChild::Kind::Planet, false), nullptr);
    // No orbit body answers in this tree.
    EXPECT_EQ(ship.IChild::GetOrbitBody(), nullptr);
    EXPECT_EQ(GetEntityStar(nullptr), nullptr);
    EXPECT_EQ(GetEntityStar(&ship), &star);
}

TEST_F(SpaceTree, ChildrenAreFiledByKind)
{
    EXPECT_EQ(IdsOf(planet.Children()), (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(IdsOf(planet.List(IParent::kPlanets)), std::vector<int32_t>{4});
    EXPECT_EQ(IdsOf(planet.List(IParent::kCapitalShips)), std::vector<int32_t>{3});
    EXPECT_EQ(IdsOf(planet.List(IParent::kCapitalShipsFrigatesAndStarBases)), std::vector<int32_t>{3});
    EXPECT_EQ(IdsOf(planet.List(IParent::kSensorShips)), std::vector<int32_t>{3});
    EXPECT_TRUE(planet.List(IParent::kStarBases).IsEmpty());
    // Each id as often as the lists hold it: 3 four times, 4 twice.
    EXPECT_EQ(planet.IParent::ComputeCheckSum(), 4 * 3 + 2 * 4);
    EXPECT_EQ(ship.IChild::GetParent(), &planet);
}

TEST_F(SpaceTree, DescendantsDepthFirst)
{
    EntityList all;
    star.CollectDescendants(all, true);
    EXPECT_EQ(IdsOf(all), (std::vector<int32_t>{2, 3, 4}));
    EntityList nonOrbit;
    star.CollectNonOrbitBodyDescendants(nonOrbit, true);
    EXPECT_EQ(IdsOf(nonOrbit), (std::vector<int32_t>{2, 3, 4}));
}

// Removing takes a child out of every list; removing what is not held only
// clears the link; a parent that goes lets go of its children.
TEST_F(SpaceTree, RemovingAndLeaving)
{
    planet.RemoveChild(&ship);
    EXPECT_EQ(IdsOf(planet.Children()), std::vector<int32_t>{4});
    EXPECT_TRUE(planet.List(IParent::kSensorShips).IsEmpty());
    EXPECT_EQ(ship.IChild::GetParent(), nullptr);
    ship.IChild::OnRemovedFromGalaxy(IChild::Removal::Removed);

    // Not held by the star: only the link goes.
    star.RemoveChild(&moon);
    EXPECT_EQ(moon.IChild::GetParent(), nullptr);
    EXPECT_EQ(IdsOf(planet.Children()), std::vector<int32_t>{4});
    planet.RemoveChild(&moon);

    // Died: filed anew at the end, still linked.
    planet.IParent::AddChild(&moon);
    planet.IParent::AddChild(&ship);
    moon.IChild::OnRemovedFromGalaxy(IChild::Removal::Died);
    EXPECT_EQ(moon.IChild::GetParent(), &planet);
    EXPECT_EQ(IdsOf(planet.Children()), (std::vector<int32_t>{3, 4}));
    planet.RemoveChild(&ship);
    {
        PlanetBody passing{9};
        passing.IParent::AddChild(&ship);
        EXPECT_EQ(ship.IChild::GetParent(), &passing);
    }
    EXPECT_EQ(ship.IChild::GetParent(), nullptr);
}

// The lists as references, resolved within the read.
TEST_F(SpaceTree, StateRoundTrip)
{
    TestKit::RecordingArchive archive;
    planet.IParent::WriteState(archive);
    ship.IChild::WriteState(archive);
    PlanetBody copy{2};
    ShipBody shipCopy{3};
    EntityUIDMap& map = CreateEntityUIDMap();
    map.Register(&ship, 3);
    map.Register(&moon, 4);
    map.Register(&copy, 2);
    copy.IParent::ReadState(archive);
    shipCopy.IChild::ReadState(archive);
    map.ResolveFixups();
    DestroyEntityUIDMap();
    EXPECT_EQ(copy.IParent::ComputeCheckSum(), planet.IParent::ComputeCheckSum());
    EXPECT_EQ(IdsOf(copy.List(IParent::kCapitalShips)), std::vector<int32_t>{3});
    EXPECT_EQ(shipCopy.IChild::GetParent(), &copy);
    copy.DropUnlinkedEntries(); // the ship's link is the original planet's
    EXPECT_EQ(IdsOf(copy.Children()), std::vector<int32_t>{});
}

// Loaded links that make a cycle, or that one side does not share, are
// repaired so that every walk up the tree ends.
TEST(SpaceTreeRepair, CyclesAreBrokenAndBothSidesAgree)
{
    StarBody a{1};
    PlanetBody b{2};
    PlanetBody c{3};
    PlanetBody d{4};
    a.IParent::AddChild(&b);
    b.IParent::AddChild(&a); // a <-> b
    c.IParent::AddChild(&c); // c its own parent
    d.IParent::AddChild(&c);
    c.IParent::AddChild(&c); // held twice by itself, and by d
    EntityList all;
    for (Entity* entity : {static_cast<Entity*>(&a), static_cast<Entity*>(&b), static_cast<Entity*>(&c),
                           static_cast<Entity*>(&d)})
        all.PushBack(entity);
    RepairTreeLinks(all);
    // Walking up from a, b's link back to a closed the cycle: it went.
    EXPECT_EQ(b.IChild::GetParent(), nullptr);
    EXPECT_EQ(a.IChild::GetParent(), &b);
    EXPECT_TRUE(a.Children().IsEmpty());
    EXPECT_EQ(IdsOf(b.Children()), std::vector<int32_t>{1});
    // c ends linked to none, and no longer holds itself; d, which it was not
    // linked to, drops it.
    EXPECT_EQ(c.IChild::GetParent(), nullptr);
    EXPECT_TRUE(c.Children().IsEmpty());
    EXPECT_TRUE(d.Children().IsEmpty());
    EXPECT_EQ(b.IChild::GetPlanet(), &b);
    EXPECT_EQ(c.FindAncestor(IChild::Kind::Star, false), nullptr);
}

} // namespace
} // namespace Tarv
