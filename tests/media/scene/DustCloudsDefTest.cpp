/*
 * Checks how dust clouds are built around a planet from named templates and then drawn. Helpers
 * write a definition file of texture groups and templates; Load reads it, and Build places
 * particles from a pool, with a seeded random stream deciding where they go. A cloud gathers the
 * particles of one texture and becomes one draw. The pool is set up before building, and the
 * clouds are cleared through the same definition object that filled them.
 */
#include "media/scene/DustCloudsDef.h"
#include "media/render/FileTexture.h"
#include "media/scene/SceneTesting.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

std::vector<std::string> DustGroup(const std::string& name, const std::vector<std::string>& textures)
{
    // The count line is taken from the vector, so it agrees with the number of textureName lines
    // after it.
    std::vector<std::string> lines = {"textureGroup", "\tname \"" + name + "\"",
                                      "\ttextureNameCount " + std::to_string(textures.size())};
    for (const std::string& texture : textures)
        lines.push_back("\ttextureName \"" + texture + "\"");
    return lines;
}

// Only the group and the counts vary between clumps; distances, radius and widths are the same
// throughout, so tests differ just in how many particles are asked for and which textures they
// use.
std::vector<std::string> DustClump(const std::string& group, int32_t instances, int32_t minParticles,
                                   int32_t maxParticles)
{
    return {"\tclump",
            "\t\tinstanceCount " + std::to_string(instances),
            "\t\ttextureGroupName \"" + group + "\"",
            "\t\tminDistance 1.000000",
            "\t\tmaxDistance 2.000000",
            "\t\tradius 30.000000",
            "\t\tminParticleWidth 5.000000",
            "\t\tmaxParticleWidth 9.000000",
            "\t\tminParticles " + std::to_string(minParticles),
            "\t\tmaxParticles " + std::to_string(maxParticles)};
}

std::string DustFile()
{
    // The two distances are multiples of the planet's distanceScale, added to its radius. The
    // number of groups here and of templates below is written by hand and must be changed along
    // with the entries.
    std::vector<std::string> lines = {"fullVisibilityDistance 2.000000", "fullAlphaDistance 4.000000",
                                      "textureGroupCount 4"};
    for (const auto& group : {DustGroup("Haze", {"DustA", "DustB"}), DustGroup("Shared", {"DustB"}),
                              DustGroup("Wide", {"DustC", "DustD", "DustE"}),
                              DustGroup("Repeats", {"DustA", "DustA", "DustA", "DustA", "DustA"})})
        lines.insert(lines.end(), group.begin(), group.end());
    lines.push_back("templateCount 7");
    auto add = [&lines](const std::string& name, const std::vector<std::vector<std::string>>& clumps) {
        lines.push_back("template");
        lines.push_back("\tname \"" + name + "\"");
        lines.push_back("\tclumpCount " + std::to_string(clumps.size()));
        for (const std::vector<std::string>& clump : clumps)
            lines.insert(lines.end(), clump.begin(), clump.end());
    };
    add("Puffs", {DustClump("Haze", 2, 3, 3)});
    add("Sharing", {DustClump("Haze", 1, 1, 1), DustClump("Shared", 1, 1, 1)});
    // The unknown group stands in the middle, so the test also shows that the clump after it is
    // still handled.
    add("TooMany", {DustClump("Haze", 1, 1, 1), DustClump("Missing", 1, 1, 1), DustClump("Wide", 1, 1, 1)});
    add("Repeating", {DustClump("Repeats", 1, 2, 2)});
    add("Lopsided", {DustClump("Haze", 4, 5, 3)});
    add("Countless", {DustClump("Haze", 2147483647, 2147483647, 2147483647)});
    // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int.
    // The span from lowest to highest is 4294967295, too wide for a signed 32-bit difference.
    add("Widest", {DustClump("Haze", 3, -2147483647 - 1, 2147483647)});
    return TestKit::SceneTextFile(lines);
}

class DustCloudsDefTest : public testing::Test {
protected:
    DustCloudsDefTest() : planet(scene.Make())
    {
        bench.root.AddFile("GameInfo/DustCloudsDef.renderingDef", DustFile());
        for (const char* name : {"DustA", "DustB", "DustC", "DustD", "DustE"})
            bench.root.AddFile(std::string("Textures/") + name + ".dds", "image");
        planet.radius = 100.0f;
        planet.orbit.distanceScale = 50.0f;
        dust.InitPool(100);
    }
    // The particles belong to the pool in dust, so they are given back while both dust and list
    // still exist.
    ~DustCloudsDefTest() override { dust.ClearDustClouds(list); }

    // Successive builds in a test go on from where the stream stopped, and each replaces what the
    // list held before.
    void Build(std::u16string_view name) { dust.BuildDustClouds(list, random, name, planet); }
    int32_t ParticleCount() const
    {
        int32_t count = 0;
        for (int32_t c = 0; c < list.count; ++c)
            count += list.clouds[c].particles.Count();
        return count;
    }

    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    TestKit::SceneThing& planet;
    DustCloudsDef dust;
    DustCloudList list;
    // The seed is fixed because the expected offsets, sizes and rotations below follow from it.
    RandomStream random{5};
};

TEST_F(DustCloudsDefTest, ClumpsArePlacedFromTheStreamInItsOrder)
{
    ASSERT_TRUE(dust.Load());
    EXPECT_EQ(dust.fullAlphaDistance, 4.0f);
    Build(u"Puffs");
    ASSERT_EQ(list.count, 2);
    EXPECT_EQ(list.clouds[0].textureName, u"DustA");
    EXPECT_EQ(list.clouds[1].textureName, u"DustB");
    // Seed 5: two clumps of exactly three particles; the slot draws send
    // particles 0, 3, 4, 5 to the first cloud and 1, 2 to the second
    // (worked out from the rules).
    ASSERT_EQ(list.clouds[0].particles.Count(), 4);
    ASSERT_EQ(list.clouds[1].particles.Count(), 2);
    const DustParticle& first = *list.clouds[0].particles[0];
    EXPECT_EQ(first.offset, (Vector3{120.483719f, 107.735611f, 32.0517654f}));
    EXPECT_EQ(first.size, 5.63269424f);
    EXPECT_EQ(first.rotation, 5.73498678f);
    EXPECT_EQ(list.clouds[1].particles[0]->offset, (Vector3{93.7051849f, 91.0806122f, 34.3076096f}));
}

TEST_F(DustCloudsDefTest, TexturesNamedAlikeShareOneCloud)
{
    ASSERT_TRUE(dust.Load());
    Build(u"Sharing");
    // Haze names DustA and DustB, and Shared names DustB again, so three names give two clouds.
    // The two clumps add one particle each.
    EXPECT_EQ(list.count, 2);
    EXPECT_EQ(ParticleCount(), 2);
}

TEST_F(DustCloudsDefTest, AtMostFourCloudsAndFourSlotsAClump)
{
    ASSERT_TRUE(dust.Load());
    TestKit::ReportCapture reports;
    Build(u"TooMany");
    // DustA, DustB, DustC, DustD; DustE gives no slot.
    ASSERT_EQ(list.count, 4);
    EXPECT_EQ(list.clouds[3].textureName, u"DustD");
    EXPECT_EQ(reports.Text(), "DustCloud TextureGroup not found: Missing\n");

    // Emptied before each build, so the expected text is that of one build alone.
    reports.Clear();
    Build(u"Repeating");
    // Five entries are cut to four slots, yet they name the same texture and so fill one cloud
    // with the clump's two particles.
    EXPECT_EQ(list.count, 1);
    EXPECT_EQ(ParticleCount(), 2);
    EXPECT_EQ(reports.Text(),
              "DustCloud TextureGroup Repeats exceeds the maximum allowed. 5 requested but only 4 allowed.\n");

    reports.Clear();
    Build(u"None");
    EXPECT_EQ(reports.Text(), "DustCloud Template not found: None\n");
    // An unknown template still empties the list, which held one cloud from the build before.
    EXPECT_EQ(list.count, 0);
}

TEST_F(DustCloudsDefTest, ACountOverTheMaximumIsLoweredToIt)
{
    ASSERT_TRUE(dust.Load());
    Build(u"Lopsided");
    // The minimum of 5 is lowered to the maximum of 3, so four instances give 12 particles.
    EXPECT_EQ(ParticleCount(), 4 * 3);
}

// The file's counts are held to what a planet's clouds hold, so the loops
// end; the widest range of counts is worked out without overflow.
TEST_F(DustCloudsDefTest, TheLargestCountsAreHeldToThePlanetsClouds)
{
    ASSERT_TRUE(dust.Load());
    Build(u"Countless");
    EXPECT_EQ(ParticleCount(), 100); // the pool's capacity
    // Gives the 100 particles back; otherwise the next build would find the pool used up.
    dust.ClearDustClouds(list);
    Build(u"Widest");
    // The count is drawn from the stream within the range, so only the upper bound is fixed.
    EXPECT_LE(ParticleCount(), 100);
}

TEST_F(DustCloudsDefTest, WithoutAPoolTheCloudsTakeTexturesButNoParticles)
{
    ASSERT_TRUE(dust.Load());
    // Replaces the pool of 100 made by the fixture with an empty one.
    dust.InitPool(0);
    Build(u"Puffs");
    EXPECT_EQ(list.count, 2);
    EXPECT_NE(list.clouds[0].texture, nullptr);
    EXPECT_EQ(ParticleCount(), 0);
    // The draws were taken all the same.
    RandomStream placed(5);
    DustCloudsDef withPool;
    // Ten are enough for the six particles of Puffs, so this build takes the path where particles
    // are placed.
    withPool.InitPool(10);
    ASSERT_TRUE(withPool.Load());
    DustCloudList other;
    withPool.BuildDustClouds(other, placed, u"Puffs", planet);
    // Equal streams mean that a lack of particles does not change how many numbers are drawn, so
    // whatever uses the stream next gets the same values either way.
    EXPECT_EQ(random, placed);
    withPool.ClearDustClouds(other);
}

TEST_F(DustCloudsDefTest, CloudsFadeOutBetweenTheTwoDistances)
{
    ASSERT_TRUE(dust.Load());
    Build(u"Puffs");
    // Fully visible within 2 x 50 + 100, gone beyond 4 x 50 + 100.
    for (const auto& [distance, colour] :
         {std::pair{200.0f, 0xffffffffu}, std::pair{250.0f, 0x80ffffffu}, std::pair{300.0f, 0x00ffffffu}}) {
        planet.basis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, distance});
        bench.TakeDraws();
        dust.DrawDustClouds(planet, list, scene.game.camera);
        const std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].textures.at(4), u"DustA.dds");
        // The first cloud holds four particles of four corners each.
        EXPECT_EQ(draws[0].worldVertices.size(), 16u);
        EXPECT_EQ(draws[0].worldVertices[0].colour, colour) << distance;
    }
}

} // namespace

} // namespace Tarv
