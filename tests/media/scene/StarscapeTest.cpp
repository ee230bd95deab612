/*
 * Tests a field of fifty star quads that blink. Loading places the stars with draws from the
 * caller's random stream, updating starts new blinks and advances those under way, and drawing
 * shares the stars out among the textures. Loading and updating use the same stream, so which
 * stars blink depends on the seed and on how many draws came before. The fixture seeds it with 7.
 */
#include "media/render/TextureSystem.h"
#include "media/scene/SceneTesting.h"
#include "media/scene/Starscape.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

// Ten texture lines are written whatever the count, and those from textureCount on have an empty
// name. A file made with 3 loads as three textures.
std::string StarscapeFile(int32_t textureCount, const std::string& blinksPerSecond = "4.000000",
                          const std::string& fade = "2.000000")
{
    std::vector<std::string> lines = {"starWidth 8.000000",
                                      "starHeight 6.000000",
                                      "starDistance 1000.000000",
                                      "starBlinksPerSecond " + blinksPerSecond,
                                      "starFadeDuration " + fade};
    for (int32_t i = 0; i < 10; ++i) {
        const std::string name = i < textureCount ? "\"Star" + std::to_string(i) + "\"" : "\"\"";
        lines.push_back("starTextureName:" + std::to_string(i) + " " + name);
    }
    return TestKit::SceneTextFile(lines);
}

class StarscapeTest : public testing::Test {
protected:
    StarscapeTest()
    {
        for (int32_t i = 0; i < 10; ++i)
            bench.root.AddFile("Textures/Star" + std::to_string(i) + ".dds", "image");
    }

    void Load(const std::string& file)
    {
        // The file has to be in place before Load reads it. Load takes its draws from the
        // fixture's stream, so a later Update carries on from where it stopped.
        bench.root.AddFile("GameInfo/Starscape.starscapedata", file);
        ASSERT_TRUE(starscape.Load(random));
    }

    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    RandomStream random{7};
    Starscape starscape;
};

TEST_F(StarscapeTest, StarsArePlacedFromTheStreamAtTheFilesDistance)
{
    Load(StarscapeFile(3));
    // Seed 7: each star takes three draws as z, y, x of a direction,
    // normalised and scaled by 1000 (worked out from the stream's rule).
    EXPECT_EQ(starscape.stars[0].position, (Vector3{350.68881f, -174.49763f, -920.09119f}));
    EXPECT_EQ(starscape.stars[1].position, (Vector3{-919.12665f, 388.36975f, -66.144623f}));
    EXPECT_EQ(starscape.stars[2].position, (Vector3{361.32578f, 362.51437f, 859.08496f}));
    // The last of the fifty stars is checked to show that the size from the file reaches the end
    // of the array.
    EXPECT_EQ(starscape.stars[49].width, 8.0f);
    EXPECT_EQ(starscape.stars[49].height, 6.0f);
    EXPECT_EQ(starscape.textures.Count(), 3);
}

TEST_F(StarscapeTest, BlinksStartWhileTheAccumulatorExceedsTheInterval)
{
    Load(StarscapeFile(3));
    // 4 blinks a second, a step of one second: 1.0, 0.75 and 0.5 exceed
    // 0.25, 0.25 itself does not; the draws after loading pick 9, 44, 18.
    starscape.Update(random, 1.0f);
    EXPECT_EQ(starscape.blinkAccumulator, 0.25f);
    std::vector<int32_t> blinking;
    for (int32_t i = 0; i < Starscape::kStarCount; ++i) {
        if (starscape.stars[i].blinking)
            blinking.push_back(i);
    }
    // Collected by index, so the draws 9, 44, 18 appear here in rising order.
    EXPECT_EQ(blinking, (std::vector<int32_t>{9, 18, 44}));
    // A second into a fade of two: half gone.
    EXPECT_EQ(starscape.stars[9].blinkAmount, 0.5f);

    // The next step reaches the interval exactly: no blink starts.
    const RandomStream before = random;
    starscape.Update(random, 0.0f);
    EXPECT_EQ(random, before);
}

TEST_F(StarscapeTest, ABlinkFadesOutAndBackIn)
{
    // A rate of 0 starts no blinks, so star 3, set by hand below, is the only one that changes.
    Load(StarscapeFile(3, "0.000000", "2.000000"));
    Starscape::Star& star = starscape.stars[3];
    star.blinking = true;
    // With a fade of two seconds, 0.5 s gives 0.5 / 2 = 0.25 and 2.0 s gives the full 1.0. At 3.0
    // s the star is halfway back at 0.5, and at 4.0 s the blink is over.
    const std::vector<std::pair<float, float>> steps = {{0.5f, 0.25f}, {1.5f, 1.0f}, {1.0f, 0.5f}};
    for (const auto& [seconds, amount] : steps) {
        starscape.Update(random, seconds);
        EXPECT_EQ(star.blinkAmount, amount) << seconds;
        EXPECT_TRUE(star.blinking);
    }
    starscape.Update(random, 1.0f);
    EXPECT_FALSE(star.blinking);
}

TEST_F(StarscapeTest, RatesThatGiveNoIntervalStartNoBlinks)
{
    // 0 gives an infinite interval; a negative rate would loop for ever; a
    // rate whose interval vanishes beside the sum would never end either.
    for (const std::string rate : {"0.000000", "-2.000000", "100000000000000000000.000000"}) {
        // A new object for each rate, hiding the fixture's, so no accumulator or blink carries
        // over from the rate before.
        Starscape starscape;
        bench.root.AddFile("GameInfo/Starscape.starscapedata", StarscapeFile(1, rate, "0.000000"));
        ASSERT_TRUE(starscape.Load(random));
        // For the last rate the interval is 1e-20. As a float, 1.0 minus that is still 1.0, so
        // repeated subtraction would make no progress.
        starscape.Update(random, 1.0f);
        int32_t blinking = 0;
        for (const Starscape::Star& star : starscape.stars)
            blinking += star.blinking ? 1 : 0;
        EXPECT_EQ(blinking, 0) << rate;
    }
}

TEST_F(StarscapeTest, AFadeOfZeroEndsABlinkAtItsNextAdvance)
{
    Load(StarscapeFile(3, "100.000000", "0.000000"));
    // At 100 blinks a second the interval is 0.01, so this step starts several blinks. They are
    // advanced in the same update, and so end in it too.
    starscape.Update(random, 0.05f);
    for (const Starscape::Star& star : starscape.stars) {
        EXPECT_FALSE(star.blinking);
        EXPECT_EQ(star.blinkAmount, 0.0f);
    }
}

TEST_F(StarscapeTest, EachTextureDrawsAnEqualShareAndTheRestIsNotDrawn)
{
    for (const int32_t textures : {3, 10}) {
        Starscape starscape;
        bench.root.AddFile("GameInfo/Starscape.starscapedata", StarscapeFile(textures));
        ASSERT_TRUE(starscape.Load(random));
        // Throws away earlier draws, so the next call returns only those of this Draw.
        bench.TakeDraws();
        starscape.Draw(scene.game.camera);
        const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
        const size_t perTexture = 50 / textures; // 16 for three: stars 48 and 49 are left out
        ASSERT_EQ(draws.size(), static_cast<size_t>(textures));
        for (int32_t t = 0; t < textures; ++t) {
            EXPECT_EQ(draws[t].effect, u"Particle_Additive.fx");
            EXPECT_EQ(draws[t].buffers.batchState, 2);
            // Four vertices to a star: 64 for each of three textures, 20 for each of ten.
            EXPECT_EQ(draws[t].worldVertices.size(), 4 * perTexture);
            EXPECT_EQ(draws[t].textures.at(4), TestKit::Wide("Star" + std::to_string(t) + ".dds")) << t;
        }
        // The first quad is centred on the first star.
        const std::vector<Platform::WorldVertex>& v = draws[0].worldVertices;
        // Vertices 0 and 2 are opposite corners, so their midpoint is the centre of the quad.
        EXPECT_NEAR((v[0].x + v[2].x) / 2, starscape.stars[0].position.x, 0.001f);
        EXPECT_NEAR((v[0].z + v[2].z) / 2, starscape.stars[0].position.z, 0.001f);
    }
}

TEST_F(StarscapeTest, AMissingFileKeepsTheValuesAndStillPlacesTheStars)
{
    // The fixture adds only the textures, so there is no data file to find here.
    EXPECT_FALSE(starscape.Load(random));
    EXPECT_EQ(starscape.starBlinksPerSecond, 1.0f);
    EXPECT_EQ(starscape.stars[0].position, Vector3{});
    EXPECT_EQ(starscape.textures.Count(), 0);
    // The stream has moved on from its seed, which shows that the placing ran although the
    // positions came out at the origin.
    EXPECT_FALSE(random == RandomStream(7));
    starscape.Draw(scene.game.camera);
    EXPECT_TRUE(bench.TakeDraws().empty());
}

} // namespace

} // namespace Tarv
