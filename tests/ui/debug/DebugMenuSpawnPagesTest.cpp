// The "Spawn Entity" pages of the game debug menu in a galaxy of the
// computer players' races (their data over the galaxy's): player 0 a
// Drifter at this machine (the local player), player 1 a Drifter computer
// player, a Terran planet at a yellow star. "Change Galaxy" is the root's
// "a", "Spawn Entity" its "f".
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "entitytypes/system/EntitySystem.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "galaxy/Galaxy.h"
#include "input/Selection.h"
#include "player/PlayerFacet.h"
#include "support/DebugMenuTesting.h"
#include "support/GalaxyScenario.h"
#include "support/SystemMessageCapture.h"
#include "ui/debug/DebugKeyLetters.h"
#include "ui/debug/GameDebugMenu.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

class SpawnPages : public testing::Test {
protected:
    SpawnPages()
    {
        Entity* star = scenario.PlaceStar(u"StarYellow", GalaxyPosition(0, 0, 0, {20000.0f, 5000.0f, 30000.0f}));
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, {30000.0f, 0.0f, 0.0f});
        scenario.PlacePlayers({{0, u"PlayerDrifter", PlayerSlotStatus::Human}, {1, u"PlayerDrifter", PlayerSlotStatus::AI}});
        scenario.Flush();
        scenario.World().Start();
        context.galaxy = &scenario.World();
        context.selection = &selection;
        menu.emplace(context);
        menu->shown = true;
    }

    void Type(std::u16string_view keys) { TestKit::TypeIntoMenu(*menu, keys); }
    std::vector<std::string> Entries() const { return TestKit::PageEntries(*menu); }
    std::string Title() const { return TestKit::Narrow(menu->currentPage->GetDisplayTitle().View()); }
    // The key letter of the race page of that definition on the current
    // page of race pages.
    std::u16string RaceLetter(std::u16string_view race) const
    {
        int32_t index = 0;
        for (const DebugMenuItem2* item : menu->currentPage->items) {
            if (static_cast<const SpawnShipSelectShipDefNamePage*>(item)->raceName.View() == race)
                return std::u16string(1, DebugKeyLetter(index));
            ++index;
        }
        ADD_FAILURE() << "no page of that race";
        return {};
    }

    GalaxyScenario scenario{TestKit::DataFoldersBehind("aigame"), GalaxyScenario::kDefaultSeed};
    Selection selection;
    DebugMenuContext context;
    std::optional<GameDebugMenu> menu;
    TestKit::SystemMessageCapture messages;
    Entity* planet = nullptr;
};

TEST_F(SpawnPages, TheRootListsTheActiveARandomAndEveryTakenPlayer)
{
    Type(u"af");
    const std::vector<std::string> expected = {"Active Player", "Random Player",
                                               TestKit::Narrow(scenario.PlayerAt(0).name.View()),
                                               TestKit::Narrow(scenario.PlayerAt(1).name.View())};
    EXPECT_EQ(Entries(), expected);
    // Opened again from its parent: one set of entries.
    Type(u"<f");
    EXPECT_EQ(Entries(), expected);
    Type(u"a");
    EXPECT_EQ(Title(), "Active Player - Select Entity Type");
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"CapitalShip", "Frigate", "Planet Bonus", "Cannon Shell", "Spawn All Debris"}));
}

// The Drifters' frigates: the two build pages in order, each ship spawned
// for the active player at the selected planet.
TEST_F(SpawnPages, AFrigateIsSpawnedAtTheSelectedOrbitBody)
{
    Type(u"afab");
    EXPECT_EQ(Title(), "Active Player:Frigate - Select Race");
    EXPECT_EQ(static_cast<int32_t>(menu->currentPage->items.Count()), GetEntitySystem()->playerDefNames.Count());
    Type(RaceLetter(u"PlayerDrifter"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"FrigatePicket", "FrigateSettler", "FrigateBattery",
                                                   "FrigateSiege", "FrigateBuilder", "FrigateMineLayer"}));
    // Nothing selected: no orbit body to build at.
    Type(u"a");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0], "Need orbit body selected to spawn Frigate.");
    const int32_t before = scenario.PlayerAt(0).entities.ownedFrigates.Count();
    selection.Add(planet);
    Type(u"a");
    scenario.Flush();
    EXPECT_EQ(scenario.PlayerAt(0).entities.ownedFrigates.Count(), before + 1);
    EXPECT_EQ(scenario.PlayerAt(1).entities.ownedFrigates.Count(), 0);
}

TEST_F(SpawnPages, APlanetBonusJoinsTheSelectedPlanetOnly)
{
    Type(u"afac");
    const std::vector<std::string> bonuses = Entries();
    ASSERT_FALSE(bonuses.empty());
    Type(u"a");
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Need planet selected to add planet bonus."});
    selection.Add(planet);
    PlanetBonuses& list = planet->GetIPlanet()->GetFeatures()->bonuses;
    const int32_t before = list.Bonuses().Count();
    Type(u"a");
    EXPECT_EQ(list.Bonuses().Count(), before + 1);
}

TEST_F(SpawnPages, ACannonShellNeedsTwoSelectedPlanets)
{
    selection.Add(planet);
    Type(u"afad");
    EXPECT_EQ(messages.messages, std::vector<std::string>{"Failed to spawn cannon shell."});
}

// Each of the four races names two large and one small random piece, and
// no ship of their lists names pieces of its own: twelve pieces at the
// selected planet; nothing with nothing selected.
TEST_F(SpawnPages, AllDebrisIsSpawnedAtTheSelectedPlanet)
{
    auto countDebris = [&] {
        scenario.Flush();
        return scenario.World().EntitiesOfType(EntityType::Debris).Count();
    };
    ASSERT_EQ(GetEntitySystem()->playerDefNames.Count(), 4);
    Type(u"afae");
    EXPECT_EQ(countDebris(), 0);
    selection.Add(planet);
    Type(u"e");
    EXPECT_EQ(countDebris(), 12);
}

TEST(DebugSpawnPlayerChoice, ARandomPlayerIsNeverAboveNine)
{
    const DebugMenuContext context;
    const DebugSpawnPlayerChoice random{DebugSpawnPlayerChoice::Kind::Random, -1};
    for (int32_t draw = 0; draw < 100; ++draw) {
        const int32_t index = random.Resolve(context);
        EXPECT_GE(index, 0);
        EXPECT_LE(index, 9);
    }
    EXPECT_EQ((DebugSpawnPlayerChoice{DebugSpawnPlayerChoice::Kind::Active, -1}.Resolve(context)), -1);
}

} // namespace
} // namespace Tarv
