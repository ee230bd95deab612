// "Change Asteroids" and "Change DustClouds" of the game debug menu over
// the scenery data in tests/data/ui/scenery: asteroid templates "Belt" (6
// asteroids) and "Scatter" (2), dust-cloud template "Puffs" (two clumps of
// 3 particles of one texture). "Change Galaxy" is the root's "a", "Change
// Entity" its "c", whose "j" and "k" are the two pages.
#include "entity/model/Entity.h"
#include "facets/planets/state/IPlanet.h"
#include "foundation/Core.h"
#include "input/Selection.h"
#include "media/scene/AsteroidDef.h"
#include "media/scene/DustCloudsDef.h"
#include "support/DebugMenuTesting.h"
#include "support/GalaxyScenario.h"
#include "support/SystemMessageCapture.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class PlanetSceneryPages : public testing::Test {
protected:
    PlanetSceneryPages()
    {
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {20000.0f, 5000.0f, 30000.0f}));
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.Flush();
        context.galaxy = &scenario.World();
        context.selection = &selection;
        menu.emplace(context);
        menu->shown = true;
    }
    // The program's definitions hold what the pages read: emptied again
    // for the tests after.
    ~PlanetSceneryPages() override
    {
        menu.reset();
        GetAsteroidDef().templates.Clear();
        GetDustCloudsDef().templates.Clear();
    }

    void Type(std::u16string_view keys) { TestKit::TypeIntoMenu(*menu, keys); }
    std::vector<std::string> Entries() const { return TestKit::PageEntries(*menu); }

    GalaxyScenario scenario{TestKit::DataFoldersBehind("ui/scenery"), GalaxyScenario::kDefaultSeed};
    Selection selection;
    DebugMenuContext context;
    std::optional<GameDebugMenu> menu;
    TestKit::SystemMessageCapture messages;
    Entity* planet = nullptr;
};

// A ship in orbit stands for its planet; each template rebuilds the list
// from nothing, from the presentation stream alone.
TEST_F(PlanetSceneryPages, AnAsteroidTemplateRebuildsTheSelectedShipsPlanet)
{
    Type(u"acj");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Belt", "Scatter"}));
    Type(u"a");
    EXPECT_EQ(messages.messages, std::vector<std::string>{"No planet selected."});
    selection.Add(scenario.PlaceShip(u"FrigateLancer", *planet, {0.0f, 0.0f, 2500.0f}));
    const RandomStream simulation = GetCore().SynchronisedRandom();
    Type(u"a");
    const AsteroidList& asteroids = planet->GetIPlanet()->asteroids;
    EXPECT_EQ(asteroids.asteroids.Count(), 6);
    Type(u"b");
    EXPECT_EQ(asteroids.asteroids.Count(), 2);
    EXPECT_EQ(GetCore().SynchronisedRandom().NextFloat(), RandomStream(simulation).NextFloat());
}

TEST_F(PlanetSceneryPages, ADustCloudTemplateRebuildsTheSelectedPlanet)
{
    selection.Add(planet);
    Type(u"ack");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Puffs"});
    Type(u"a");
    const DustCloudList& clouds = planet->GetIPlanet()->dustClouds;
    ASSERT_EQ(clouds.count, 1);
    EXPECT_EQ(clouds.clouds[0].particles.Count(), 6);
    // Again: the old clouds go first.
    Type(u"a");
    EXPECT_EQ(clouds.count, 1);
    EXPECT_EQ(clouds.clouds[0].particles.Count(), 6);
}

} // namespace
} // namespace Tarv
