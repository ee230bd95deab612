#include "media/scene/LensFlare.h"
#include "media/render/Prim2D.h"
#include "media/scene/SceneTesting.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

class LensFlareTest : public testing::Test {
protected:
    LensFlareTest() : star(scene.Make()), ship(scene.Make())
    {
        bench.device.images[u"Halo.dds"] = Platform::TextureDescription{64, 32, 1, 2};
        bench.root.AddFile("Textures/Halo.dds", "image");
        bench.root.AddFile("GameInfo/LensFlare.lensflaredata",
                           TestKit::SceneTextFile({"planetModuleSizeScale 0.500000", "capitalShipSizeScale 1.000000",
                                                   "frigateSizeScale 0.250000", "planetSizeScale 0.750000",
                                                   "fighterSizeScale 0.100000", "numHalos 2", "halo",
                                                   "\ttextureName \"Halo\"", "\tlengthScale 0.000000",
                                                   "\timageScale 0.500000", "\timageColor 80ffffff", "halo",
                                                   "\ttextureName \"Halo\"", "\tlengthScale -1.000000",
                                                   "\timageScale 1.000000", "\timageColor ffffffff"}));
        for (TestKit::SceneThing* thing : {&star, &ship}) {
            thing->record.cameraIndex = 0;
            thing->record.frameStamp = 0;
            thing->record.visible = true;
            scene.game.visibility.meshes.PushBack(thing);
        }
        star.isStar = true;
        scene.game.stars.PushBack(&star);
        // The screen is 640 x 480: the centre (320, 240), half-diagonal 400.
        AtScreen(star, 320, 240);
        ship.record.screenRect = IntRect{0, 0, 10, 10};
    }

    static void AtScreen(TestKit::SceneThing& thing, int32_t x, int32_t y)
    {
        thing.record.screenPoint = Point{x, y};
        thing.record.screenRect = IntRect{x - 10, y - 10, x + 10, y + 10};
    }

    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    TestKit::SceneThing& star;
    TestKit::SceneThing& ship;
    LensFlare flare;
};

TEST_F(LensFlareTest, TheTargetFallsOffAwayFromTheScreenCentre)
{
    ASSERT_TRUE(flare.Load());
    // At the centre, 0.8 of the half-diagonal and beyond 1.1 of it.
    for (const auto& [x, target] : {std::pair{320, 1.0f}, std::pair{640, 0.5f}, std::pair{0, 0.5f}}) {
        AtScreen(star, x, 240);
        EXPECT_NEAR(flare.TargetIntensity(star), target, 0.0001f) << x;
    }
    AtScreen(star, 320 + 445, 240);
    EXPECT_EQ(flare.TargetIntensity(star), 0.0f);
    // Nothing with a visible mesh, nothing to flare.
    AtScreen(star, 320, 240);
    scene.game.visibility.meshes.Clear();
    EXPECT_EQ(flare.TargetIntensity(star), 0.0f);
    scene.game.flareOverride = 0.25f;
    EXPECT_EQ(flare.TargetIntensity(star), 0.25f);
}

TEST_F(LensFlareTest, WhatCoversTheStarDimsItByItsWeight)
{
    ASSERT_TRUE(flare.Load());
    ship.record.screenRect = IntRect{300, 220, 340, 260};
    EXPECT_EQ(flare.TargetIntensity(star), 0.0f);
    // Half of the star's width and all of its height, as a frigate.
    ship.record.screenRect = IntRect{320, 200, 400, 300};
    ship.facets = {SceneFacet::Frigate};
    EXPECT_NEAR(flare.TargetIntensity(star), 1.0f - 0.5f * 0.25f, 0.0001f);
    // The first facet in order decides the weight.
    ship.facets = {SceneFacet::Frigate, SceneFacet::PlanetModule};
    EXPECT_NEAR(flare.TargetIntensity(star), 1.0f - 0.5f * 0.5f, 0.0001f);
    // Not seen this frame: it covers nothing.
    ship.record.frameStamp = 9;
    EXPECT_EQ(flare.TargetIntensity(star), 1.0f);
}

TEST_F(LensFlareTest, TheIntensityEasesThreePerSecond)
{
    flare.Ease(1.0f, 0.1f);
    EXPECT_NEAR(flare.intensity, 0.3f, 0.00001f);
    flare.Ease(0.4f, 0.1f);
    EXPECT_EQ(flare.intensity, 0.4f);
    flare.Ease(0.0f, 0.1f);
    EXPECT_NEAR(flare.intensity, 0.1f, 0.00001f);
}

TEST_F(LensFlareTest, HalosLieOnTheLineThroughTheCentre)
{
    ASSERT_TRUE(flare.Load());
    ASSERT_EQ(flare.halos.Count(), 2);
    flare.intensity = 0.5f;
    GetPrim2D();
    bench.TakeDraws();
    flare.Draw(420, 140);
    const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].effect, u"Particle_Additive.fx");
    const std::vector<Platform::ScreenSpaceVertex>& v = draws[0].screenVertices;
    ASSERT_EQ(v.size(), 8u);
    // lengthScale 0: a 32 x 16 halo centred on the screen; its alpha is
    // 0.5 x 0.5 x the intensity.
    EXPECT_EQ(v[0].x, 304.0f - 0.5f);
    EXPECT_EQ(v[0].y, 232.0f - 0.5f);
    EXPECT_EQ(v[0].colour >> 24, 32u);
    // lengthScale -1: a 64 x 32 halo as far from the centre as the star,
    // on the other side (+1 would put it on the star at 420, 140).
    EXPECT_EQ(v[4].x, 188.0f - 0.5f);
    EXPECT_EQ(v[4].y, 324.0f - 0.5f);
}

TEST_F(LensFlareTest, NothingHappensForAStarOutOfViewOrInFocus)
{
    ASSERT_TRUE(flare.Load());
    bench.TakeDraws();
    scene.game.camera.focus = &star;
    flare.UpdateAndDraw();
    scene.game.camera.focus = nullptr;
    star.record.visible = false;
    flare.UpdateAndDraw();
    EXPECT_TRUE(bench.TakeDraws().empty());
    EXPECT_EQ(flare.intensity, 0.0f);
    star.record.visible = true;
    flare.UpdateAndDraw();
    EXPECT_EQ(bench.TakeDraws().size(), 1u);
}

} // namespace

} // namespace Tarv
