// A galaxy drawn through one player's view: what the scene is told of each
// entity, the buildings on the planets it draws (a building lost while the
// planet is watched explodes, one lost unwatched goes quietly), and the
// skybox screenshot series it runs for the display.
#include "entity/model/Entity.h"
#include "facets/IPlayerOwned.h"
#include "facets/movement/IHyperspace.h"
#include "facets/movement/ISpatial.h"
#include "facets/planets/features/PlanetFeatures.h"
#include "facets/planets/state/IPlanet.h"
#include "facets/presentation/IMesh.h"
#include "files/Settings.h"
#include "galaxy/view/GalaxyView.h"
#include "media/scene/SkyboxRenderer.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSystem.h"
#include "particles/simulation/ParticleEmitter.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "player/race/IPlayerDef.h"
#include "player/PlayerFacet.h"
#include "support/GalaxyScenario.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::GalaxyScenario;

const GalaxyPosition kViewStar(0, 0, 0, {50000.0f, 50000.0f, 50000.0f});
const Vector3 kViewPlanet{30000.0f, 0.0f, 0.0f};

std::string ViewTextFile(const std::vector<std::string>& lines)
{
    std::string text = "\xEF\xBB\xBFTXT\r\n";
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

// Player 0's planet by a star, its race's buildings all of one mesh, and
// the elevator data without cars; the view looks at the planet from
// 20000 units off.
class GalaxyViewTest : public testing::Test {
protected:
    GalaxyViewTest()
    {
        render.root.AddFile("GameInfo/PlanetElevators.data",
                            ViewTextFile({"carWidth 4.000000", "carHeight 2.000000", "numCars 0",
                                          "carPathMinTDelta 0.250000", "carPathOffsetDist 1.500000",
                                          "carPathMaxTravelTimeOffset 2.000000", "explosionEffectName \"ModuleBoom\"",
                                          "maxTravelTime 1.000000"}));
        elevators.Load();
        // A building's explosion lasts a second.
        ParticleSimulationDefinition explosion;
        explosion.TotalLifeTime = 1.0f;
        explosion.CreateEmitter(kParticleEmitterPoint);
        TestKit::AddParticleFile(render.root, "ModuleBoom", explosion);
        TestKit::SoundDataFiles sounds;
        for (const std::u16string_view name : {u"EXPLOSION_PLANETMODULEDEATH", u"HYPERSPACE_EXIT"}) {
            SoundDataPool::EffectData record = TestKit::EffectRecord(name);
            record.threshold = 100000.0f;
            sounds.effects.push_back(record);
        }
        TestKit::WriteSoundDataFiles(render.root, sounds);
        GetSoundSystem().ReloadSoundData();

        scenario.PlaceTravellingPlayers(2);
        for (PlayerPlanetElevatorData* data :
             {&scenario.PlayerAt(0).Race()->planetElevatorData, &scenario.PlayerAt(1).Race()->planetElevatorData}) {
            for (int32_t kind = 0; kind < kElevatorKindCount; ++kind)
                data->meshNames[kind] = u"Asteroid_MetalA";
        }
        star = scenario.PlaceStar(u"StarYellow", kViewStar);
        planet = scenario.PlacePlanet(u"PlanetTerran", *star, kViewPlanet);
        scenario.Flush();
        planet->GetIPlayerOwned()->SetPlayerIndex(0, false);
        scenario.World().Start();
        scenario.RunTicks(1);
        // Beyond what the planet's growth allows: the tests draw before a
        // tick caps it.
        SetPopulation(350.0f);
        const GalaxyPosition at = kViewStar.Offset(kViewPlanet);
        view.LookAt(at.Offset({0.0f, 0.0f, -20000.0f}), at);
    }
    ~GalaxyViewTest() override { GetSoundSystem().StopAll(); }

    void SetPopulation(float population) { planet->GetIPlanet()->GetFeatures()->resources.population = population; }
    const ElevatorVisuals& Buildings() const
    {
        const ElevatorVisuals* visuals = view.Elevators().Find(planet->id);
        if (!visuals)
            throw std::runtime_error("the planet has no buildings");
        return *visuals;
    }
    std::vector<int32_t> Counts() const
    {
        const ElevatorVisuals& buildings = Buildings();
        return {std::begin(buildings.counts), std::end(buildings.counts)};
    }
    int32_t VoicesOf(std::string_view file)
    {
        int32_t voices = 0;
        for (const std::string& call : sound.device.calls)
            voices += call.starts_with("AcquireVoice " + std::string(file)) ? 1 : 0;
        return voices;
    }

    // Before the scenario, whose clock then stands over the bench's.
    TestKit::SoundBench sound;
    GalaxyScenario scenario;
    // After the scenario, so that their data roots join the scenario's.
    TestKit::RenderBench render;
    TestKit::ParticleBench particles;
    TestKit::ScopedSetting showElevators{kSettingShowElevators, true};
    PlanetElevators elevators;
    Entity* star = nullptr;
    Entity* planet = nullptr;
    GalaxyView view{scenario.World(), &elevators};
};

TEST_F(GalaxyViewTest, TheSceneIsToldOfEachEntityFromItsFacets)
{
    Entity* ship = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 1);
    Entity* fleet = scenario.Create(u"Fleet");
    scenario.Flush();
    const SceneEntityCallback& scene = GetSceneEntities();
    struct Case {
        const Entity* entity;
        int32_t kind;
        int32_t owner;
        bool hasMesh;
        const Entity* star;
    };
    const Case cases[] = {
        {star, kRenderKindStar, -1, true, star},
        {planet, kRenderKindPlanet, 0, true, star},
        {ship, kRenderKindShip, 1, true, star},
        {fleet, kRenderKindNone, -1, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entity->id);
        EXPECT_EQ(scene.GetRenderKind(*c.entity), c.kind);
        EXPECT_EQ(scene.GetOwnerIndex(*c.entity), c.owner);
        EXPECT_EQ(scene.GetMesh(*c.entity) != nullptr, c.hasMesh);
        EXPECT_EQ(scene.GetStarOf(*c.entity), c.star);
        EXPECT_TRUE(scene.IsInGalaxy(*c.entity));
    }
    EXPECT_TRUE(scene.HasFacet(*planet, SceneFacet::Planet));
    EXPECT_TRUE(scene.HasFacet(*ship, SceneFacet::Frigate));
    EXPECT_FALSE(scene.HasFacet(*ship, SceneFacet::CapitalShip));
    EXPECT_NE(scene.GetShieldMesh(*ship), nullptr);

    // Once drawn, the view's records say how far each entity stands.
    view.DrawFrame();
    RenderVisibility seen;
    ASSERT_TRUE(GetEffectScene().GetRenderVisibility(*planet, 0, seen));
    EXPECT_EQ(seen.potentialStamp, GetEffectScene().GetViewFrameStamp(0));
    EXPECT_NEAR(scene.GetCameraDistance(*planet), 20000.0f, 1.0f);
    // The planet's render facet keeps the same record for the facets that
    // ask it.
    EXPECT_NEAR(GetViewCameraDistance(planet->GetIRender(), 0), 20000.0f, 1.0f);

    // An entry vehicle launched from the ship's centre knows how far its
    // planet's surface is and how deep its atmosphere goes: three quarters
    // of the way from the planet's bounds (1.5 mesh radii) to its mesh.
    Entity* pod = scenario.LaunchEntryVehicle(u"EntryVehiclePod", *ship, *planet);
    scenario.Flush();
    float distance = 0.0f;
    float depth = 0.0f;
    ASSERT_TRUE(GetEffectScene().GetEntryTarget(*pod, distance, depth));
    const float meshRadius = planet->GetIPlanet()->GetMeshRadius();
    EXPECT_FLOAT_EQ(depth, 0.375f * meshRadius);
    EXPECT_NEAR(distance, 3000.0f - 1.5f * meshRadius - pod->GetISpatial()->GetRadius(), 1.0f);
    EXPECT_FALSE(GetEffectScene().GetEntryTarget(*ship, distance, depth));

    scenario.World().QueueEntityRemoval(ship);
    EXPECT_FALSE(scene.IsInGalaxy(*ship));
    scenario.Flush();
}

TEST_F(GalaxyViewTest, APlanetDrawnShowsItsTrafficAndABuildingLostInViewExplodes)
{
    view.DrawFrame();
    // A population of 350 makes 20 buildings, dealt over the seven kinds.
    EXPECT_EQ(Counts(), (std::vector<int32_t>{3, 3, 3, 3, 3, 3, 2}));
    EXPECT_EQ(Buildings().buildings.Count(), 20);
    // After the star and the planet, each building's mesh (two subsets)
    // is drawn with the ship effect.
    EXPECT_EQ(TestKit::SummarizeDraws(render.TakeDraws()), "KX_Star.fx RenderWithPixelShader pass 0 mesh [-] x2\n"
                                                           "KX_Planet.fx RenderWithPixelShader pass 0 mesh [-] x2\n"
                                                           "KX_Ship.fx RenderWithPixelShader pass 0 mesh [-] x40\n");

    // Half the population goes while the planet is watched (the next frame
    // within a second of game time): ten buildings go, each with its
    // explosion and sound.
    SetPopulation(175.0f);
    view.DrawFrame();
    EXPECT_EQ(Counts(), (std::vector<int32_t>{2, 2, 2, 1, 1, 1, 1}));
    EXPECT_EQ(GetEffectSystem().attachedWeaponsHit.LiveCount(), 10);
    EXPECT_EQ(VoicesOf("EXPLOSION_PLANETMODULEDEATH.wav"), 10);
}

TEST_F(GalaxyViewTest, ABuildingLostUnwatchedGoesQuietly)
{
    view.DrawFrame();
    // Two seconds without a frame: the planet is no longer being watched.
    scenario.RunTicks(200);
    SetPopulation(0.0f);
    view.DrawFrame();
    EXPECT_EQ(Counts(), (std::vector<int32_t>(kElevatorKindCount, 0)));
    EXPECT_EQ(GetEffectSystem().attachedWeaponsHit.LiveCount(), 0);
    EXPECT_EQ(VoicesOf("EXPLOSION_PLANETMODULEDEATH.wav"), 0);
}

TEST_F(GalaxyViewTest, ANewOwnerBuildsAnew)
{
    view.DrawFrame();
    const int32_t firstId = Buildings().records[0].id;
    planet->GetIPlayerOwned()->SetPlayerIndex(1, false);
    SetPopulation(350.0f);
    view.DrawFrame();
    EXPECT_EQ(Buildings().buildings.Count(), 20);
    EXPECT_GT(Buildings().records[0].id, firstId);
    // Nothing stands on an unowned planet, and nothing explodes.
    planet->GetIPlayerOwned()->SetPlayerIndex(-1, false);
    view.DrawFrame();
    EXPECT_EQ(GetEffectSystem().attachedWeaponsHit.LiveCount(), 0);
}

TEST_F(GalaxyViewTest, AShipLeavingHyperspaceShowsItsRacesExitFlash)
{
    PlayerHyperspaceData& race = scenario.PlayerAt(0).Race()->hyperspaceData;
    race.exitEffectName.name = u"ModuleBoom";
    race.exitEffectSoundID.name = u"HYPERSPACE_EXIT";
    Entity* ship = scenario.PlaceShip(u"FrigateLancer", *planet, {3000.0f, 0.0f, 0.0f}, 0);
    scenario.Flush();
    view.DrawFrame();
    IHyperspace& hyperspace = *ship->GetIHyperspace();
    hyperspace.state = IHyperspace::kHyperspace;
    hyperspace.FinishTravel(planet);
    EXPECT_EQ(GetEffectSystem().attachedBuff.LiveCount(), 1);
    // It starts, and sounds, with the next frame.
    view.DrawFrame();
    EXPECT_EQ(VoicesOf("HYPERSPACE_EXIT.wav"), 1);
}

TEST_F(GalaxyViewTest, TheScreenshotSeriesGoesThroughTheSkyboxes)
{
    SkyboxRenderer& skybox = GetSkyboxRenderer();
    skybox.properties.Clear();
    for (int32_t record = 0; record < 3; ++record)
        skybox.properties.PushBack();
    view.skyboxScreenshotSeries = true;
    const DisplayManager::ScreenshotSeriesCallback& series = view;
    EXPECT_TRUE(series.IsSeriesOn());
    EXPECT_EQ(series.SkyboxCount(), 3);
    view.SetBackdropHidden(true);
    EXPECT_TRUE(GetSceneGame().IsDebugSwitchOn(SceneDebugSwitch::HideSkyboxBackdrop));
    view.SetBackdropHidden(false);
    EXPECT_FALSE(GetSceneGame().IsDebugSwitchOn(SceneDebugSwitch::HideSkyboxBackdrop));
    skybox.properties.Clear();
}

} // namespace
} // namespace Tarv
