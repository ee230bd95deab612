// Galaxy generation from the hand-made scenario "Crossroads" of
// tests/data/scenario: exactly its players, stars, planets, lanes, owners,
// start levels (normal and quick start), items and computer-only players,
// and the reports of what it names that is not there.
#include "entity/model/Entity.h"
#include "entity/model/EntityDef.h"
#include "facets/AllianceType.h"
#include "facets/OwnedByPlayer.h"
#include "facets/movement/IOrbitBody.h"
#include "facets/movement/IParent.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/IPlanetConnection.h"
#include "facets/planets/IStar.h"
#include "facets/planets/PlanetUpgrade.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/features/PlanetModules.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IName.h"
#include "facets/production/IBuildOverTime.h"
#include "galaxy/scenario/GalaxySetup.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::ScenarioPlayer;

const std::vector<ScenarioPlayer> kTwoSlots = {
    ScenarioPlayer(0, u"PlayerSurveyor", PlayerSlotStatus::Human),
    ScenarioPlayer(1, u"PlayerSurveyor", PlayerSlotStatus::AI),
};

class CrossroadsGeneration : public testing::Test {
protected:
    // In a fresh world each time.
    void Generate(bool quickStart)
    {
        kit.reset();
        kit = std::make_unique<TestKit::GalaxyScenario>(TestKit::GalaxyScenario::ScenarioDataFolders(), 7);
        kit->LoadGalaxyGeneration();
        kit->SetLobby(kTwoSlots);
        GalaxySetup setup = TestKit::GalaxyScenario::SetupOfFile(u"Crossroads");
        setup.gameOptions.useQuickStart = quickStart;
        kit->Generate(setup);
    }

    Entity* Planet(std::u16string_view designName)
    {
        for (Entity* planet : kit->World().EntitiesOfType(EntityType::Planet)) {
            if (planet->GetIPlanet()->scenarioDesignName == designName)
                return planet;
        }
        return nullptr;
    }
    int32_t Stage(std::u16string_view designName, PlanetUpgradePathType path)
    {
        return Planet(designName)->GetIPlanet()->GetPlanetUpgrade()->GetPath(path).currentStage;
    }
    int32_t OwnerOf(std::u16string_view designName) { return GetEntityPlayerIndex(Planet(designName)); }
    // The definitions of the modules and ships at the planet owned by the
    // player, sorted.
    std::vector<std::string> UnitsAt(std::u16string_view designName)
    {
        std::vector<std::string> units;
        EntityList below;
        Planet(designName)->GetIParent()->CollectDescendants(below, false);
        for (Entity* entity : below) {
            if (entity->GetIPlanetModule() || entity->GetIFrigate() || entity->GetICapitalShip())
                units.push_back(TestKit::Narrow(entity->definition->name.View()) + "@" +
                                std::to_string(GetEntityPlayerIndex(entity)));
        }
        std::sort(units.begin(), units.end());
        return units;
    }
    std::vector<std::string> BonusesOf(std::u16string_view designName)
    {
        std::vector<std::string> names;
        for (Entity* bonus : Planet(designName)->GetIPlanet()->GetFeatures()->bonuses.Bonuses())
            names.push_back(TestKit::Narrow(bonus->definition->name.View()));
        std::sort(names.begin(), names.end());
        return names;
    }

    std::unique_ptr<TestKit::GalaxyScenario> kit;
};

TEST_F(CrossroadsGeneration, ReportsWhatItNamesThatIsNotThere)
{
    ReportCapture capture;
    Generate(false);
    for (const char* report :
         {"Failed to create NPC player! RaceName not found.\n\nDesign Name: Drifters\nRace Name: \n",
          "GalaxyGenerator AddTemplate Error: No Template 'NoSuchTemplate'found.\n",
          "GalaxyGenerator-AddScenarioPlanetItem Error - Undefined entity type: Ghost\n",
          "GalaxyGenerator-AddScenarioPlanetItem Error: No EntityRef found for 'Phantom'.\n",
          "GalaxyGenerator-AddScenarioPlanetItem Error: Unsupported EntityRef found for 'Lane'.\n",
          "GalaxyGenerator AddTemplate Error: Template 'Loop' applies itself; it is not applied again.\n",
          "GalaxyGenerator: the lane between star 0 (planet -1) and star 5 (planet -1) names a body that is not "
          "there; it is not made.\n"})
        EXPECT_TRUE(capture.Contains(report)) << report << "\n" << capture.Text();
}

// Ten lobby players, then the insurgents of the file, the pirates every
// galaxy gets and two of its three militia; the record without a race is
// left out.
TEST_F(CrossroadsGeneration, MakesTheLobbyPlayersAndTheComputerOnlyOnes)
{
    ReportCapture capture;
    Generate(false);
    Galaxy& galaxy = kit->World();
    ASSERT_EQ(galaxy.GetPlayerCount(), 14);
    PlayerFacet& blue = kit->PlayerAt(0);
    PlayerFacet& red = kit->PlayerAt(1);
    EXPECT_EQ(blue.scenarioName.View(), u"Blue");
    EXPECT_EQ(blue.name.View(), u"Player0");
    EXPECT_EQ(red.scenarioName.View(), u"Red");
    EXPECT_EQ(blue.economy.GetResource(kResourceCredits, false), 1000.0f);
    EXPECT_EQ(blue.economy.GetResource(kResourceMetal, false), 200.0f);
    EXPECT_EQ(blue.economy.GetResource(kResourceCrystal, false), 100.0f);
    EXPECT_EQ(red.economy.GetResource(kResourceCredits, false), 500.0f);
    EXPECT_FALSE(blue.ai.isPlayerAIControlActive);
    EXPECT_TRUE(red.ai.isPlayerAIControlActive);
    EXPECT_TRUE(red.ai.isUnitAIControlActive);
    // The computer's name is one of its race's three.
    const std::vector<std::u16string> computerNames = {u"Admiral Vey", u"Commodore Ilse", u"Marshal Oddo"};
    EXPECT_NE(std::find(computerNames.begin(), computerNames.end(), red.name.View()), computerNames.end())
        << TestKit::Narrow(red.name.View());
    EXPECT_EQ(galaxy.Players().GetPlayerSetup().slots[1].name.View(), red.name.View());
    // A flagship comes with the first capital ship: Blue's cruiser is it.
    EXPECT_FALSE(kit->PlayerAt(2).economy.hasBuiltFirstCapitalShip);
    // Open slots have players that take no record.
    EXPECT_TRUE(kit->PlayerAt(2).scenarioName.IsEmpty());

    const std::vector<std::pair<int32_t, std::u16string_view>> npcs = {
        {10, u"Rebels"}, {11, u"Pirates"}};
    for (const auto& [index, designName] : npcs) {
        PlayerFacet& npc = kit->PlayerAt(index);
        EXPECT_EQ(npc.scenarioName.View(), designName);
        EXPECT_TRUE(npc.ai.isUnitAIControlActive);
        EXPECT_TRUE(npc.isThemeSelfColored);
    }
    EXPECT_EQ(kit->PlayerAt(10).name.View(), u"Free Colonies");
    EXPECT_TRUE(kit->PlayerAt(10).ai.isRebel);
    EXPECT_EQ(kit->PlayerAt(11).name.View(), u"Pirates of the Rim");
    EXPECT_TRUE(kit->PlayerAt(11).ai.isPirateRaider);
    EXPECT_EQ(kit->PlayerAt(11).themeRef.entryIndex, 2);
    for (const int32_t index : {12, 13})
        EXPECT_TRUE(kit->PlayerAt(index).scenarioName.View().starts_with(u"Militia-"));
    EXPECT_NE(kit->PlayerAt(12).scenarioName, kit->PlayerAt(13).scenarioName);
}

// Vega-Lost never spawns, and the lane to it is not made; the lane of
// spawn probability 0 is not made either.
TEST_F(CrossroadsGeneration, MakesExactlyItsStarsPlanetsAndLanes)
{
    ReportCapture capture;
    Generate(false);
    Galaxy& galaxy = kit->World();
    const EntityList& stars = galaxy.EntitiesOfType(EntityType::Star);
    ASSERT_EQ(stars.Count(), 2);
    EXPECT_EQ(stars.Front()->GetIName()->GetName(), u"Vega");
    EXPECT_FALSE((*stars.ConstIteratorAt(1))->GetIName()->GetName().empty());
    for (const char16_t* name : {u"Vega-Home", u"Vega-Dune", u"Vega-Gate", u"Rigel-Home", u"Rigel-Hold",
                                 u"Rigel-Camp", u"Rigel-Gate"})
        EXPECT_NE(Planet(name), nullptr) << TestKit::Narrow(name);
    EXPECT_EQ(Planet(u"Vega-Lost"), nullptr);
    EXPECT_EQ(galaxy.EntitiesOfType(EntityType::Planet).Count(), 7);
    // Three lanes at Vega, five at Rigel, one between the stars and the
    // wormhole.
    int32_t lanes = 0;
    int32_t wormholes = 0;
    for (Entity* connection : galaxy.EntitiesOfType(EntityType::PlanetConnection)) {
        const IPlanetConnection& link = *connection->GetIPlanetConnection();
        (link.type == PlanetConnectionType::Wormhole ? wormholes : lanes) += 1;
        if (link.type == PlanetConnectionType::Wormhole) {
            EXPECT_EQ(link.endPointA, Planet(u"Vega-Gate"));
            EXPECT_EQ(link.endPointB, Planet(u"Rigel-Gate"));
        }
    }
    EXPECT_EQ(lanes, 9);
    EXPECT_EQ(wormholes, 1);
    EXPECT_EQ(Planet(u"Vega-Home")->GetIOrbitBody()->PhaseLaneConnections().Count(), 2);
    EXPECT_EQ(Planet(u"Vega-Dune")->GetIOrbitBody()->AllConnections().Count(), 1);
    // The star system holds its planets: every planet lies within it.
    for (Entity* star : stars)
        EXPECT_GT(star->GetIStar()->planetExtentsRadius, 0.0f);
    EXPECT_GT(galaxy.SpatialRadius(), 0.0f);
}

TEST_F(CrossroadsGeneration, OwnersAndHomePlanets)
{
    ReportCapture capture;
    Generate(false);
    EXPECT_EQ(OwnerOf(u"Vega-Home"), 0);
    EXPECT_EQ(OwnerOf(u"Rigel-Home"), 1);
    EXPECT_EQ(OwnerOf(u"Rigel-Hold"), 10);
    EXPECT_EQ(OwnerOf(u"Vega-Dune"), -1);
    EXPECT_EQ(OwnerOf(u"Vega-Gate"), -1);
    EXPECT_GE(OwnerOf(u"Rigel-Camp"), 12);
    EXPECT_EQ(kit->PlayerAt(0).GetHomePlanet(), Planet(u"Vega-Home"));
    EXPECT_EQ(kit->PlayerAt(1).GetHomePlanet(), Planet(u"Rigel-Home"));
}

struct StartLevel {
    const char16_t* planet;
    PlanetUpgradePathType path;
    int32_t normalStart;
    int32_t quickStart;
};

// A home planet's levels are its own plus the scenario's home levels of
// the start mode (normal: Population 1, Home 1; quick: Population 2, Home
// 1, Infrastructure 1), held to the path's last stage (Population's is 2);
// other planets take their own (Rigel-Hold: normal 1, 0, 0, 0, 1; quick 2,
// 1, 0, 0, 1; Vega-Dune's Artifacts: normal 2, quick 1).
TEST_F(CrossroadsGeneration, StartLevelsOfEachStartMode)
{
    using enum PlanetUpgradePathType;
    const StartLevel levels[] = {
        {u"Vega-Home", Population, 1, 2},      {u"Vega-Home", Home, 1, 1},
        {u"Vega-Home", Infrastructure, 0, 1},  {u"Rigel-Hold", Population, 1, 2},
        {u"Rigel-Hold", CivilianModules, 0, 1}, {u"Rigel-Hold", Infrastructure, 1, 1},
        {u"Rigel-Hold", Home, 0, 0},           {u"Vega-Dune", ArtifactLevel, 2, 1},
    };
    for (const bool quickStart : {false, true}) {
        SCOPED_TRACE(quickStart ? "quick start" : "normal start");
        ReportCapture capture;
        Generate(quickStart);
        for (const StartLevel& level : levels)
            EXPECT_EQ(Stage(level.planet, level.path), quickStart ? level.quickStart : level.normalStart)
                << TestKit::Narrow(level.planet) << " " << TestKit::Narrow(EnumName(level.path));
    }
}

// Vega-Home: the scenario's own Garrison (a frigate yard) and the
// group's cruiser, for Blue; Rigel-Home: the definition's Outpost, whose
// Garrison is again the scenario's; Rigel-Camp: the militia that colonises
// it and its gun tower; Rigel-Gate: the market of the looping templates.
TEST_F(CrossroadsGeneration, PlacesItsItems)
{
    ReportCapture capture;
    Generate(false);
    const auto has = [](const std::vector<std::string>& units, const std::string& unit) {
        return std::find(units.begin(), units.end(), unit) != units.end();
    };
    const std::vector<std::string> vega = UnitsAt(u"Vega-Home");
    EXPECT_TRUE(has(vega, "ModuleFrigateYard@0")) << ::testing::PrintToString(vega);
    EXPECT_TRUE(has(vega, "CapitalShipCruiser@0")) << ::testing::PrintToString(vega);
    EXPECT_TRUE(kit->PlayerAt(0).economy.hasBuiltFirstCapitalShip);
    EXPECT_FALSE(has(vega, "PlanetModuleWeaponDefense@0")) << ::testing::PrintToString(vega);
    const std::vector<std::string> rigel = UnitsAt(u"Rigel-Home");
    EXPECT_TRUE(has(rigel, "ModuleFrigateYard@1")) << ::testing::PrintToString(rigel);
    const int32_t militia = OwnerOf(u"Rigel-Camp");
    EXPECT_TRUE(has(UnitsAt(u"Rigel-Camp"), "PlanetModuleWeaponDefense@" + std::to_string(militia)))
        << ::testing::PrintToString(UnitsAt(u"Rigel-Camp"));
    // The modules stand finished in the planet's ring.
    for (Entity* module : Planet(u"Vega-Home")->GetIPlanet()->GetModules()->AllModules())
        EXPECT_TRUE(module->GetIBuildOverTime() == nullptr || module->GetIBuildOverTime()->GetConstructionPerc() >= 1.0f);

    EXPECT_EQ(BonusesOf(u"Rigel-Gate"), std::vector<std::string>{"PlanetBonusMarket"});
    const std::vector<std::string> dune = BonusesOf(u"Vega-Dune");
    // The desert's required harbour, unless its one-in-250 draw made it a
    // space pony.
    EXPECT_TRUE(std::find(dune.begin(), dune.end(), "PlanetBonusHarbour") != dune.end() ||
                std::find(dune.begin(), dune.end(), "PlanetBonusSpacePony") != dune.end())
        << ::testing::PrintToString(dune);
    // Three candidates at densities 0.5: two artifacts among them beside
    // the dune's own relic, each at a level its planet reaches.
    int32_t withArtifacts = 0;
    for (const char16_t* name : {u"Vega-Dune", u"Rigel-Hold", u"Rigel-Camp"}) {
        const PlanetArtifacts& artifact = Planet(name)->GetIPlanet()->GetFeatures()->artifacts;
        if (!artifact.artifactDefName.IsSet())
            continue;
        ++withArtifacts;
        EXPECT_GE(artifact.artifactLevel, 1);
        EXPECT_LE(artifact.artifactLevel, 2);
    }
    EXPECT_GE(withArtifacts, 2);
}

// "Teams" names two teams of two, North and South, East and West; the
// lobby's two teams each take one of them, whichever a draw gives, so a
// team's slots hold partners of one scenario team and each their home.
TEST(TeamsGeneration, LobbyTeamsTakeScenarioTeams)
{
    for (const int32_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        ReportCapture capture;
        TestKit::GalaxyScenario world(TestKit::GalaxyScenario::ScenarioDataFolders(), seed);
        world.LoadGalaxyGeneration();
        world.SetLobby({ScenarioPlayer(0, u"PlayerSurveyor", PlayerSlotStatus::Human, 1, 3),
                        ScenarioPlayer(1, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, 3),
                        ScenarioPlayer(2, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, 8),
                        ScenarioPlayer(3, u"PlayerSurveyor", PlayerSlotStatus::AI, 1, 8)});
        world.Generate(TestKit::GalaxyScenario::SetupOfFile(u"Teams"));
        const auto team = [&world](int32_t slot) {
            const std::u16string_view name = world.PlayerAt(slot).scenarioName.View();
            return name == u"North" || name == u"South" ? 0 : name == u"East" || name == u"West" ? 1 : -1;
        };
        EXPECT_NE(team(0), -1);
        EXPECT_EQ(team(0), team(1));
        EXPECT_EQ(team(2), team(3));
        EXPECT_NE(team(0), team(2));
        EXPECT_NE(world.PlayerAt(0).scenarioName, world.PlayerAt(1).scenarioName);
        for (int32_t slot = 0; slot < 4; ++slot) {
            Entity* home = world.PlayerAt(slot).GetHomePlanet();
            ASSERT_NE(home, nullptr);
            EXPECT_EQ(home->GetIPlanet()->scenarioDesignName.View().substr(5),
                      world.PlayerAt(slot).scenarioName.View());
        }
        EXPECT_TRUE(world.PlayerAt(0).alliance.HasMutualAlliance(1, AllianceType::PeaceTreaty, false));
    }
}

} // namespace
} // namespace Tarv
