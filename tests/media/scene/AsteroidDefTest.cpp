/*
 * Builds asteroid rings from a definition file written by the tests and checks placement, limits,
 * spin and drawing. Load reads mesh groups and templates, and a build then takes asteroids from a
 * pool and places them with numbers from a seeded random stream. The order and number of draws are
 * part of the expected behaviour, so several tests compare the stream itself or reseed it with 3.
 * The pool must be set up before a build, and lists are cleared before their pool is set up again.
 */
#include "files/OpenedFile.h"
#include "media/mesh/Mesh.h"
#include "media/mesh/MeshSystem.h"
#include "media/scene/AsteroidDef.h"
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/SceneTesting.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

// Gives the lines of one cluster block, with fixed distances and speeds and the rest chosen by the
// caller. Angles are in degrees.
std::vector<std::string> AsteroidCluster(const std::string& group, int32_t count, const std::string& maxZOffset,
                                         const std::string& minAngle, const std::string& maxAngle)
{
    return {"\tcluster",
            "\t\tmeshGroupName \"" + group + "\"",
            "\t\tasteroidCount " + std::to_string(count),
            "\t\tminDistance 2.000000",
            "\t\tmaxDistance 3.000000",
            "\t\tmaxZOffset " + maxZOffset,
            "\t\tminAngle " + minAngle,
            "\t\tmaxAngle " + maxAngle,
            "\t\tminAngularSpeed 0.100000",
            "\t\tmaxAngularSpeed 0.200000"};
}

// Puts together two mesh groups and five templates. The counts are written ahead of the blocks
// they describe, so another group or template here needs its count raised too.
std::string AsteroidFile()
{
    std::vector<std::string> lines = {"meshGroupCount 2",       "meshGroup",          "\tname \"Rocks\"",
                                      "\tmeshNameCount 2",      "\tmeshName \"RockA\"", "\tmeshName \"RockB\"",
                                      "meshGroup",              "\tname \"Bare\"",      "\tmeshNameCount 0",
                                      "templateCount 5"};
    auto add = [&lines](const std::string& name, const std::vector<std::vector<std::string>>& clusters) {
        lines.push_back("template");
        lines.push_back("\tname \"" + name + "\"");
        lines.push_back("\tclusterCount " + std::to_string(clusters.size()));
        for (const std::vector<std::string>& cluster : clusters)
            lines.insert(lines.end(), cluster.begin(), cluster.end());
    };
    const std::vector<std::string> ring = AsteroidCluster("Rocks", 3, "0.500000", "0.000000", "90.000000");
    add("Ring", {ring});
    add("AfterMissing", {AsteroidCluster("Nowhere", 4, "0.500000", "0.000000", "90.000000"), ring});
    add("Crowded", {AsteroidCluster("Bare", 600, "0.500000", "0.000000", "360.000000")});
    add("Flat", {AsteroidCluster("Bare", 5, "0.000000", "45.000000", "45.000000")});
    // The largest 32-bit signed count, to show that the work is bounded by the limit and not by
    // the file.
    add("Countless", {AsteroidCluster("Bare", 2147483647, "0.500000", "0.000000", "360.000000")});
    return TestKit::SceneTextFile(lines);
}

class AsteroidDefTest : public testing::Test {
protected:
    // The planet is a reference to something the scene makes, so the scene has to be declared
    // before it.
    AsteroidDefTest() : planet(scene.Make())
    {
        bench.root.AddFile("GameInfo/AsteroidDef.asteroidDef", AsteroidFile());
        TestKit::AddSceneMesh(bench.root, "RockA");
        TestKit::AddSceneMesh(bench.root, "RockB");
        planet.radius = 100.0f;
        planet.orbit.distanceScale = 50.0f;
        // The pool is larger than the 500 a planet may hold, so in the tests of that limit the
        // pool is not what runs out.
        asteroids.InitPool(1000);
    }
    ~AsteroidDefTest() override
    {
        // The asteroids are given back first, so that they no longer use their meshes when the
        // mesh system is purged.
        asteroids.ClearAsteroidList(list);
        GetMeshSystem().Purge();
    }

    // Each build replaces the list's contents but carries on from where the random stream stands.
    // A test that compares two builds must reseed between them.
    void Build(std::u16string_view name) { asteroids.BuildAsteroidsFromTemplate(name, list, random, planet); }

    TestKit::RenderBench bench;
    TestKit::SceneBench scene;
    TestKit::SceneThing& planet;
    AsteroidDef asteroids;
    AsteroidList list;
    RandomStream random{3};
};

std::u16string MeshFileOf(const Asteroid* asteroid)
{
    // Gives an empty string for an asteroid without a mesh.
    return asteroid->mesh ? std::u16string(FileNameOf(asteroid->mesh->data.fileName.View()).View()) : u"";
}

TEST_F(AsteroidDefTest, ClustersArePlacedFromTheStreamInItsOrder)
{
    ASSERT_TRUE(asteroids.Load());
    ASSERT_EQ(asteroids.templates.Count(), 5);
    Build(u"Ring");
    ASSERT_EQ(list.asteroids.Count(), 3);
    // Seed 3, radius 100, distance scale 50: distances 200 to 250, a
    // quarter arc, heights within 50 of the plane (worked out from the
    // rules).
    EXPECT_EQ(list.asteroids[0]->offset, (Vector3{156.62082f, 26.692993f, -188.2654f}));
    EXPECT_EQ(list.asteroids[0]->angularSpeed, 0.121805765f);
    // The distance is measured in the plane: 40.96 and 245.85 make about 249.2, inside the 250
    // limit. The height of 44.77 is added on top and would take it past 253.
    EXPECT_EQ(list.asteroids[1]->offset, (Vector3{40.958153f, 44.765083f, -245.84666f}));
    EXPECT_EQ(list.asteroids[2]->offset, (Vector3{198.39436f, 19.296883f, -30.151119f}));
    EXPECT_EQ(list.asteroids[2]->angularSpeed, 0.128659412f);
    EXPECT_EQ(MeshFileOf(list.asteroids[0]), u"RockA.mesh");
    EXPECT_EQ(MeshFileOf(list.asteroids[1]), u"RockB.mesh");
    EXPECT_EQ(MeshFileOf(list.asteroids[2]), u"RockB.mesh");
    // The spin axis and angle make the orientation: its up row is turned
    // off the vertical.
    EXPECT_TRUE(IsUnitLength(list.asteroids[0]->orientation.Row(1)));
    // The next number pins how many draws the whole build took. One draw more or fewer would
    // change it, even if the offsets still matched.
    EXPECT_EQ(random.NextFloat(), 0.72762430f);
}

TEST_F(AsteroidDefTest, AMissingGroupIsReportedAndTakesNoDraws)
{
    ASSERT_TRUE(asteroids.Load());
    Build(u"Ring");
    const std::vector<Vector3> ring = {list.asteroids[0]->offset, list.asteroids[1]->offset,
                                       list.asteroids[2]->offset};
    // Back to the first build's seed. If the cluster with no group took any draws, the good
    // cluster after it would land elsewhere.
    random = RandomStream(3);
    TestKit::ReportCapture reports;
    Build(u"AfterMissing");
    EXPECT_EQ(reports.Text(), "Asteroid MeshGroup not found: Nowhere\n");
    ASSERT_EQ(list.asteroids.Count(), 3);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(list.asteroids[i]->offset, ring[i]) << i;

    reports.Clear();
    // Template names are matched by case, and a name that is not found leaves the list empty
    // instead of keeping the earlier ring.
    Build(u"ring");
    EXPECT_EQ(reports.Text(), "Asteroid Template not found: ring\n");
    EXPECT_EQ(list.asteroids.Count(), 0);
}

// The file's count, however large, does not run on once the list is full.
TEST_F(AsteroidDefTest, APlanetHoldsAtMost500AndTheRestTakeNoDraws)
{
    ASSERT_TRUE(asteroids.Load());
    for (const auto& [name, requested] : {std::pair{u"Crowded", 600}, std::pair{u"Countless", 2147483647}}) {
        SCOPED_TRACE(requested);
        // The list is emptied before the next case, so both start from nothing with the same seed.
        asteroids.ClearAsteroidList(list);
        random = RandomStream(3);
        TestKit::ReportCapture reports;
        Build(name);
        EXPECT_EQ(list.asteroids.Count(), 500);
        EXPECT_EQ(reports.Text(), "Asteroids of a planet exceed the maximum allowed. " + std::to_string(requested) +
                                      " requested but only 500 allowed.\n");
        // Without meshes each asteroid takes eight draws.
        RandomStream expected(3);
        // 500 asteroids at eight draws each make 4000. Equal streams afterwards show that those
        // beyond the limit drew nothing.
        for (int32_t i = 0; i < 500 * 8; ++i)
            expected.NextFloat();
        EXPECT_EQ(random, expected);
    }
}

TEST_F(AsteroidDefTest, AnEmptyPoolOrAFullOneMakesNoMore)
{
    ASSERT_TRUE(asteroids.Load());
    // With two asteroids in the pool and three asked for, the build stops at two without failing.
    asteroids.InitPool(2);
    Build(u"Ring");
    EXPECT_EQ(list.asteroids.Count(), 2);
    // The list still holds asteroids from the pool, so they go back before the pool is set up
    // again.
    asteroids.ClearAsteroidList(list);
    asteroids.InitPool(0);
    const RandomStream before = random;
    Build(u"Ring");
    EXPECT_EQ(list.asteroids.Count(), 0);
    // An empty pool is noticed before any number is drawn.
    EXPECT_EQ(random, before);
}

TEST_F(AsteroidDefTest, WithoutHeightOrArcAsteroidsShareThePlaneAndBearing)
{
    ASSERT_TRUE(asteroids.Load());
    Build(u"Flat");
    ASSERT_EQ(list.asteroids.Count(), 5);
    for (const Asteroid* asteroid : list.asteroids) {
        EXPECT_EQ(asteroid->offset.y, 0.0f);
        // Both ends of the arc are 45 degrees, where sine and cosine are equal, so x and z have
        // the same size and opposite signs at whatever distance was drawn.
        EXPECT_NEAR(asteroid->offset.x, -asteroid->offset.z, 0.001f);
        // The group lists no mesh names. Asteroids are still made from it, just without a mesh.
        EXPECT_EQ(asteroid->mesh, nullptr);
    }
}

TEST_F(AsteroidDefTest, SpinningTurnsAboutTheLocalUpAgainstTheSpeed)
{
    ASSERT_TRUE(asteroids.Load());
    Build(u"Ring");
    Asteroid& asteroid = *list.asteroids[0];
    const Matrix3 before = asteroid.orientation;
    scene.clock.time = 2.0;
    AsteroidDef::SpinAsteroids(list);
    EXPECT_EQ(list.lastSpinTime, 2.0);
    // -2 seconds at 0.1218 radians a second.
    const float angle = -2.0f * asteroid.angularSpeed;
    // The up rows must still agree, because up is the axis of the turn.
    EXPECT_NEAR(Dot(before.Row(1), asteroid.orientation.Row(1)), 1.0f, 0.0001f);
    EXPECT_NEAR(Dot(before.Row(0), asteroid.orientation.Row(0)), Cos(angle), 0.0001f);
    // The cosine above is the same for a turn either way. The cross product measured along up
    // gives the sign, and so shows that the turn runs against the speed.
    EXPECT_NEAR(Dot(Cross(before.Row(0), asteroid.orientation.Row(0)), before.Row(1)), Sin(angle), 0.0001f);
    // A second spin at the same time turns nothing.
    const Matrix3 turned = asteroid.orientation;
    // The clock has not moved, so the time since the last spin is zero and so is the angle.
    AsteroidDef::SpinAsteroids(list);
    EXPECT_NEAR(Dot(turned.Row(0), asteroid.orientation.Row(0)), 1.0f, 0.0001f);
}

TEST_F(AsteroidDefTest, AsteroidsWithAMeshAreDrawnLitAsThePlanet)
{
    ASSERT_TRUE(asteroids.Load());
    Build(u"Ring");
    EntityMeshRenderer renderer(scene.game.camera, 0);
    // Drops the calls recorded while loading and building, so the counts below cover the drawing
    // alone.
    bench.device.calls.clear();
    AsteroidDef::DrawAsteroids(renderer, planet, list);
    EXPECT_EQ(bench.Calls("BeginEffect").size(), 1u);
    // The three asteroids share one begin and end of the effect, with one pass for each of them.
    EXPECT_EQ(bench.Calls("BeginPass KX_Asteroid.fx").size(), 3u);
    EXPECT_EQ(bench.Calls("EndEffect KX_Asteroid.fx").size(), 1u);
    // Lit first, then drawn.
    const std::vector<std::string> floats = bench.Calls("SetFloats KX_Asteroid.fx");
    ASSERT_FALSE(floats.empty());
    EXPECT_EQ(floats.front(), "SetFloats KX_Asteroid.fx 41");
}

} // namespace

} // namespace Tarv
