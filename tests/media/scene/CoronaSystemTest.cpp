/*
 * Checks how coronas and the colonize marker are loaded, sized, coloured and placed, by reading
 * back the quads they draw. The fixture writes a small corona data file and puts a planet on the
 * renderer's draw lists by hand, so no list building is involved. A test calls Load first, sets
 * the state of the planet or the game, empties the record of draws, draws, and takes the record
 * again.
 */
#include "media/scene/CoronaSystem.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/FileTexture.h"
#include "media/render/TextureSystem.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneTesting.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

class CoronaSystemTest : public testing::Test {
protected:
    // The initialisers lean on the order of the fields: the renderer takes its camera from scene
    // and planet is a reference into scene, so scene must be declared before both.
    CoronaSystemTest() : renderer(scene.game.camera, 0), planet(scene.Make())
    {
        TestKit::AddSceneMesh(bench.root, "Wedge"); // bounding radius 2.5
        for (const char* name : {"StarGlow", "PlanetGlow", "Marker"})
            bench.root.AddFile(std::string("Textures/") + name + ".dds", "image");
        bench.root.AddFile("GameInfo/Corona.coronadata",
                           TestKit::SceneTextFile({"starInfo", "\ttextureName \"StarGlow\"",
                                                   "\tradiusMultiplier 2.000000", "planetInfo",
                                                   "\ttextureName \"PlanetGlow\"", "\tradiusMultiplier 1.500000",
                                                   "colonizePlanetInfo", "\tsolidDuration 2.000000",
                                                   "\tfadeInDuration 1.000000", "\tfadeOutDuration 1.000000",
                                                   "\tsize 40.000000", "\tdistanceOffset 5.000000"}));
        planet.mesh = GetMeshSystem().GetMesh(MeshLoadOptions{}, u"Wedge");
        planet.isPlanet = true;
        planet.owner = 1;
        planet.basis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 100.0f});
        // The marker pass finds the planet through this list. The planet corona pass reads
        // kPlanetList, which the corona test fills itself.
        renderer.List(EntityMeshRenderer::kAllPlanetsList).PushBack(&planet);
        marker = GetTextureSystem().AcquireTexture(true, u"Marker", -1);
        scene.game.themeTexture = marker;
    }
    ~CoronaSystemTest() override
    {
        // The lists hold plain pointers to the scene's things, so they are emptied while those
        // things still exist.
        renderer.ClearDrawLists();
        GetTextureSystem().ReleaseFileTexture(marker);
        GetMeshSystem().Purge();
    }

    // The markers drawn, as the centres of their quads.
    std::vector<Vector3> MarkerCentres()
    {
        // Throws away what was recorded earlier, so the second TakeDraws holds just the markers of
        // this call.
        bench.TakeDraws();
        coronas.DrawColonizeMarkers(renderer);
        std::vector<Vector3> centres;
        for (const Platform::DrawRecord& draw : bench.TakeDraws()) {
            const std::vector<Platform::WorldVertex>& v = draw.worldVertices;
            // Corners 0 and 2 lie opposite each other, so their midpoint is the centre of the
            // quad.
            centres.push_back(Vector3{(v[0].x + v[2].x) / 2, (v[0].y + v[2].y) / 2, (v[0].z + v[2].z) / 2});
        }
        return centres;
    }

    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    EntityMeshRenderer renderer;
    TestKit::SceneThing& planet;
    CoronaSystem coronas;
    FileTexture* marker = nullptr;
};

TEST_F(CoronaSystemTest, TheMarkerFadesInStaysAndFadesOut)
{
    ASSERT_TRUE(coronas.Load());
    const CoronaSystem::ColonizePlanetInfo& info = coronas.colonizePlanetInfo;
    // The file gives 1 second of fade in, 2 solid and 1 of fade out, so the marker lasts 4
    // seconds. At 3.5 half of the fade out is left, hence 0.5.
    for (const auto& [t, alpha] : {std::pair{0.5f, 0.5f}, std::pair{1.0f, 1.0f}, std::pair{3.0f, 1.0f},
                                   std::pair{3.5f, 0.5f}, std::pair{4.0f, 0.0f}})
        EXPECT_EQ(info.Alpha(t), alpha) << t;

    planet.planet.colonizationSeconds = 3.5f;
    bench.TakeDraws();
    coronas.DrawColonizeMarkers(renderer);
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].effect, u"Particle_NotAdditive.fx");
    EXPECT_EQ(draws[0].textures.at(4), u"Marker.dds");
    // The top byte is alpha: half of 255 rounds up to 0x80.
    EXPECT_EQ(draws[0].worldVertices[0].colour, 0x80ff0000u);
    EXPECT_EQ(scene.game.themeKinds, std::vector<int32_t>{2});

    // At 0 seconds and from 4 seconds on there is no quad at all, rather than one with zero alpha.
    for (const float gone : {0.0f, 4.0f, 9.0f}) {
        planet.planet.colonizationSeconds = gone;
        EXPECT_TRUE(MarkerCentres().empty()) << gone;
    }
}

TEST_F(CoronaSystemTest, OnlyOwnedPlanetsOfARunningGameShowTheMarker)
{
    ASSERT_TRUE(coronas.Load());
    // Two seconds falls in the solid stretch from 1 to 3. The marker is first shown to appear,
    // then one condition at a time is broken, so an empty result has a single cause.
    planet.planet.colonizationSeconds = 2.0f;
    EXPECT_EQ(MarkerCentres().size(), 1u);
    planet.owner = -1;
    EXPECT_TRUE(MarkerCentres().empty());
    planet.owner = 1;
    scene.game.running = false;
    EXPECT_TRUE(MarkerCentres().empty());
    scene.game.running = true;
    scene.game.hasThemeBrush = false;
    EXPECT_TRUE(MarkerCentres().empty());
}

TEST_F(CoronaSystemTest, TheMarkerIsPushedOutFromTheAttachPointOnly)
{
    ASSERT_TRUE(coronas.Load());
    planet.planet.colonizationSeconds = 2.0f;
    planet.hasAbove = true;
    planet.above = Vector3{0.0f, 10.0f, 0.0f};
    // Without attach points the marker sits at the centre.
    std::vector<Vector3> centres = MarkerCentres();
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_NEAR(centres[0].y, 0.0f, 0.0001f);
    EXPECT_NEAR(centres[0].z, 100.0f, 0.0001f);
    // The point above counts once there is an attach point: its y of 10 plus the distanceOffset of
    // 5 gives 15. Setting hasAbove alone left the marker at the centre.
    planet.buffs.attachPointCount = 1;
    centres = MarkerCentres();
    ASSERT_EQ(centres.size(), 1u);
    EXPECT_NEAR(centres[0].y, 15.0f, 0.0001f);
}

TEST_F(CoronaSystemTest, CoronasAreSizedFromTheMeshAndTinted)
{
    ASSERT_TRUE(coronas.Load());
    ASSERT_NE(coronas.starTexture, nullptr);
    TestKit::SceneThing& star = scene.Make();
    star.mesh = planet.mesh;
    renderer.List(EntityMeshRenderer::kStarList).PushBack(&star);
    renderer.List(EntityMeshRenderer::kPlanetList).PushBack(&planet);
    planet.planet.glowColor = Color{0.0f, 0.0f, 1.0f, 1.0f};
    bench.TakeDraws();
    coronas.DrawStarCoronas(renderer);
    coronas.DrawPlanetCoronas(renderer);
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    // Corners 0 and 1 share an edge. The length is taken in x and y, which is the true side while
    // the quad stands square to z.
    auto side = [](const Platform::DrawRecord& draw) {
        const Platform::WorldVertex& a = draw.worldVertices[0];
        const Platform::WorldVertex& b = draw.worldVertices[1];
        return Length2(b.x - a.x, b.y - a.y);
    };
    EXPECT_EQ(draws[0].effect, u"KX_StarCorona.fx");
    EXPECT_EQ(draws[0].textures.at(4), u"StarGlow.dds");
    // Half the side is the mesh's bounding radius times the multiplier from the file: 2.5 * 2 = 5,
    // so the side is 10. The planet's 1.5 gives 7.5 below.
    EXPECT_NEAR(side(draws[0]), 2 * 2.5f * 2.0f, 0.0001f);
    EXPECT_EQ(draws[0].worldVertices[0].colour, 0xffffffffu);
    EXPECT_EQ(draws[1].effect, u"KX_PlanetCorona.fx");
    EXPECT_NEAR(side(draws[1]), 2 * 2.5f * 1.5f, 0.0001f);
    // The colour packs as alpha, red, green, blue, so the opaque blue glowColor becomes
    // 0xff0000ff.
    EXPECT_EQ(draws[1].worldVertices[0].colour, 0xff0000ffu);
    renderer.ClearDrawLists();

    // Unloading gives the textures back; a missing file keeps the records.
    coronas.Unload();
    EXPECT_EQ(coronas.starTexture, nullptr);
    bench.root.RemoveFile("GameInfo/Corona.coronadata");
    EXPECT_FALSE(coronas.Load());
    EXPECT_EQ(coronas.planetInfo.textureName, u"PlanetGlow");
}

} // namespace

} // namespace Tarv
