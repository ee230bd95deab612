/*
 * Checks the traffic between buildings on a planet: PlanetElevators loads the shared settings and
 * random car paths, and ElevatorVisuals places, links, removes and draws one planet's buildings
 * with them. Settings have to be loaded before cars are positioned or buildings placed. Car
 * positions depend on the simulation tick, while the explosions of removed buildings depend on the
 * game clock, so the tests set the two separately. Random results come from a stream with a fixed
 * seed.
 */
#include "media/scene/EntityMeshRenderer.h"
#include "media/scene/PlanetElevators.h"
#include "media/scene/SceneTesting.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

namespace Tarv {

namespace {

// The travel time is in seconds, and a second is 100 ticks: "1.000000" gives a period of 100
// ticks, "0.005000" half a tick.
std::string ElevatorFile(const std::string& maxTravelTime, int32_t numCars = 3)
{
    return TestKit::SceneTextFile({"carWidth 4.000000", "carHeight 2.000000", "numCars " + std::to_string(numCars),
                                   "carPathMinTDelta 0.250000", "carPathOffsetDist 1.500000",
                                   "carPathMaxTravelTimeOffset 2.000000", "explosionEffectName \"ModuleBoom\"",
                                   "maxTravelTime " + maxTravelTime});
}

// Four frames of 8 x 8 in a single row, which is where the frame count of 4 in the loading test
// comes from.
std::string CarAnimationFile()
{
    return TestKit::SceneTextFile({"textureFileName \"Cars.dds\"", "numFrames 4", "numFramesPerRow 4",
                                   "startTopLeft [ 0 , 0 ]", "frameSize [ 8 , 8 ]", "frameStride [ 8 , 8 ]"});
}

class PlanetElevatorsTest : public testing::Test {
protected:
    // The mesh radius of 100 sets the scale for placement: buildings end up 103 from the planet's
    // centre.
    PlanetElevatorsTest() : planet(scene.Make()), visuals(elevators, planet)
    {
        bench.root.AddFile("GameInfo/PlanetElevators.data", ElevatorFile("1.000000"));
        bench.root.AddFile("TextureAnimations/planetcars.texanim", CarAnimationFile());
        bench.root.AddFile("Textures/Cars.dds", "image");
        planet.meshRadius = 100.0f;
    }

    // Every path covers 0.2 to 0.6 of its link, in the given direction.
    void UniformPaths(bool forward)
    {
        // Replaces the random paths that Load drew, so call it after Load. With a time offset of 0
        // the phase follows from the tick alone.
        elevators.carPaths.Clear();
        for (int32_t i = 0; i < PlanetElevators::kCarPathCount; ++i)
            elevators.carPaths.PushBack(ElevatorCarPath{0.2f, 0.6f, forward, 0.0f});
    }

    TestKit::RenderBench bench;
    // Declaration order matters from here on: planet refers to an entity made by scene, and
    // visuals is built from elevators and planet, so each must come after what it uses.
    TestKit::SceneBench scene;
    TestKit::SceneThing& planet;
    PlanetElevators elevators;
    ElevatorVisuals visuals;
    RandomStream random{9};
};

TEST_F(PlanetElevatorsTest, LoadingDrawsOneHundredCarPaths)
{
    ASSERT_TRUE(elevators.Load(random));
    EXPECT_EQ(elevators.numCars, 3);
    EXPECT_EQ(elevators.explosionEffectName.name, u"ModuleBoom");
    EXPECT_EQ(elevators.cars.frames.Count(), 4);
    ASSERT_EQ(elevators.carPaths.Count(), 100);
    // Seed 9, four draws a path: t0, t1, time offset, direction (worked
    // out from the rules).
    EXPECT_EQ(elevators.carPaths[0].t0, 0.144665599f);
    // The two ends keep at least carPathMinTDelta (0.25) between them: 0.6533 - 0.1447 = 0.5086
    // here, and 0.9668 - 0.6895 = 0.2773 for path 2.
    EXPECT_EQ(elevators.carPaths[0].t1, 0.653252721f);
    // Stays below carPathMaxTravelTimeOffset, which the file sets to 2.
    EXPECT_EQ(elevators.carPaths[0].timeOffset, 1.65536809f);
    EXPECT_FALSE(elevators.carPaths[0].forward);
    EXPECT_EQ(elevators.carPaths[2].t0, 0.689502358f);
    EXPECT_EQ(elevators.carPaths[2].t1, 0.966818154f);
    EXPECT_TRUE(elevators.carPaths[2].forward);
    // The value that follows 100 x 4 = 400 draws. It fails if loading draws one number more or
    // fewer, even when the paths checked above are right.
    EXPECT_EQ(random.NextFloat(), 0.362549573f);

    // A reload starts the paths and the animation over.
    elevators.Reload(random);
    EXPECT_EQ(elevators.carPaths.Count(), 100);
    EXPECT_EQ(elevators.cars.frames.Count(), 4);
}

// Every frame draws the cars of every link: the file's count is held to
// what one batch draws.
TEST_F(PlanetElevatorsTest, TheCarCountIsHeldToOneBatch)
{
    bench.root.AddFile("GameInfo/PlanetElevators.data", ElevatorFile("1.000000", 2147483647));
    // Must exist before Load, which is what writes the report.
    TestKit::ReportCapture reports;
    // Too large a count is lowered and reported, but the load still succeeds.
    ASSERT_TRUE(elevators.Load(random));
    EXPECT_EQ(elevators.numCars, PlanetElevators::kMaxCars);
    EXPECT_EQ(reports.Text(), "numCars exceeds the maximum allowed. 2147483647 requested but only 1000 allowed.\n");
}

TEST_F(PlanetElevatorsTest, ACarIsOnItsPathStrictlyInsideItsWindow)
{
    ASSERT_TRUE(elevators.Load(random));
    UniformPaths(true);
    const Vector3 a{10.0f, 0.0f, 0.0f};
    const Vector3 b{0.0f, 10.0f, 0.0f};
    Vector3 travel;
    // A period of 100 ticks: the phase is tick / 100.
    for (const auto& [tick, onPath] : {std::pair{20, false}, std::pair{21, true}, std::pair{40, true},
                                       std::pair{59, true}, std::pair{60, false}, std::pair{140, true}}) {
        // The ends do not count: tick 20 is phase 0.20 and tick 60 is 0.60, both outside. Tick 140
        // wraps round to 0.40 and is inside again.
        EXPECT_EQ(elevators.CarPosition(0, 0, 0, a, b, tick, travel).has_value(), onPath) << tick;
    }
    // Halfway, on the sphere through a.
    const std::optional<Vector3> middle = elevators.CarPosition(0, 0, 0, a, b, 40, travel);
    ASSERT_TRUE(middle);
    // Phase 0.4 is halfway from 0.2 to 0.6, so the car is at the middle of the chord, (5, 5, 0).
    // That lies 7.07 from the centre and is pushed out to the radius of 10, giving 7.071 in x and
    // y.
    EXPECT_NEAR(middle->x, 7.0710678f, 0.0001f);
    EXPECT_NEAR(middle->y, 7.0710678f, 0.0001f);
    EXPECT_EQ(middle->z, 0.0f);
    // The unit direction from a to b: (-10, 10, 0) divided by its length of 14.142.
    EXPECT_NEAR(travel.x, -0.70710678f, 0.0001f);

    UniformPaths(false);
    // A backward path acts as if the phase were mirrored: tick 30 becomes 0.7, outside the window,
    // and tick 70 becomes 0.3, inside it.
    EXPECT_FALSE(elevators.CarPosition(0, 0, 0, a, b, 30, travel).has_value());
    EXPECT_TRUE(elevators.CarPosition(0, 0, 0, a, b, 70, travel).has_value());
    // The travel direction turns round as well, so x changes sign.
    EXPECT_NEAR(travel.x, 0.70710678f, 0.0001f);
}

TEST_F(PlanetElevatorsTest, CarsDriveInLanesBesideTheCentre)
{
    ASSERT_TRUE(elevators.Load(random));
    UniformPaths(true);
    const Vector3 a{10.0f, 0.0f, 0.0f};
    const Vector3 b{0.0f, 10.0f, 0.0f};
    Vector3 travel;
    // side = dir x up = (0, 0, -0.7071); lanes of 1.5: cars 0 and 1 in the
    // centre, 2 at -1, 3 at +1, 4 at -2.
    for (const auto& [car, lanes] : {std::pair{0, 0.0f}, std::pair{1, 0.0f}, std::pair{2, -1.0f},
                                     std::pair{3, 1.0f}, std::pair{4, -2.0f}}) {
        // The side vector is shorter than one, so lanes lie 0.7071 x 1.5 = 1.0607 apart on the
        // chord. Car 3, for example, starts from (5, 5, -1.0607), and scaling that to length 10
        // moves z to about -1.483.
        const Vector3 beside{5.0f, 5.0f, -0.70710678f * 1.5f * lanes};
        const Vector3 expected = NormalizedVector3(beside) * 10.0f;
        const std::optional<Vector3> position = elevators.CarPosition(0, 0, car, a, b, 40, travel);
        ASSERT_TRUE(position) << car;
        EXPECT_NEAR(position->z, expected.z, 0.0001f) << car;
    }
}

TEST_F(PlanetElevatorsTest, ATravelTimeUnderOneTickGivesNoCars)
{
    // Half a tick leaves no whole period to take a phase of, so CarPosition returns nothing
    // whatever path was drawn.
    bench.root.AddFile("GameInfo/PlanetElevators.data", ElevatorFile("0.005000"));
    ASSERT_TRUE(elevators.Load(random));
    Vector3 travel;
    for (int32_t tick = 0; tick < 5; ++tick)
        EXPECT_FALSE(elevators.CarPosition(0, 0, 0, Vector3{1, 0, 0}, Vector3{0, 1, 0}, tick, travel));
}

TEST_F(PlanetElevatorsTest, BuildingsArePlacedApartAndLinkedToAtMostFive)
{
    ASSERT_TRUE(elevators.Load(random));
    TestKit::ReportCapture reports;
    // Seven buildings of kind 0. Each has six others in reach, one more than it can link to.
    visuals.SetCounts({7, 0, 0, 0, 0, 0, 0}, random);
    ASSERT_EQ(visuals.records.Count(), 7);
    EXPECT_EQ(visuals.counts[0], 7);
    for (int32_t i = 0; i < 7; ++i) {
        const ElevatorVisuals::ModuleVisual& building = visuals.records[i];
        EXPECT_EQ(visuals.buildings[i], i);
        EXPECT_EQ(building.id, i);
        // The length comes from the mesh radius of 100 set in the fixture.
        EXPECT_NEAR(Vector3Length(building.position), 103.0f, 0.001f);
        // Every other building is within reach: the first five are linked.
        EXPECT_EQ(building.linkCount, 5);
        EXPECT_NE(building.links[0], i);
        // Starting at i + 1 compares each pair once. The smallest distance allowed is 0.3 x 103 =
        // 30.9.
        for (int32_t j = i + 1; j < 7; ++j)
            EXPECT_GE(Vector3Length(visuals.records[j].position - building.position), 0.3f * 103.0f);
    }
    // One message, although all seven buildings have a neighbour too many.
    EXPECT_EQ(reports.Text(), "Planet elevator buildings have more neighbours than the 5 links allowed; the rest are "
                              "not linked.\n");
}

TEST_F(PlanetElevatorsTest, BuildingsRemovedWhileWatchedExplode)
{
    ASSERT_TRUE(elevators.Load(random));
    // The time of one update decides how the next treats removals: 10.0 to 10.5 is under a second,
    // so the planet counts as watched.
    scene.clock.time = 10.0;
    // Records 0 and 1 are of kind 0, records 2 to 4 of kind 1, with ids equal to their index so
    // far.
    visuals.SetCounts({2, 3, 0, 0, 0, 0, 0}, random);
    ASSERT_EQ(visuals.records.Count(), 5);
    // Copied now, because the removal below moves another building into this record.
    const Vector3 kindOne = visuals.records[2].position;
    scene.clock.time = 10.5;
    visuals.SetCounts({2, 1, 0, 0, 0, 0, 0}, random);
    ASSERT_EQ(scene.game.deaths.size(), 2u);
    EXPECT_EQ(scene.game.deaths[0].particle, u"ModuleBoom");
    EXPECT_EQ(scene.game.deaths[0].sound, u"EXPLOSION_PLANETMODULEDEATH");
    EXPECT_EQ(scene.game.deaths[0].offset, kindOne);
    EXPECT_EQ(scene.game.deaths[0].planet, &planet);
    // The first two kind-one buildings went; the lists moved down.
    ASSERT_EQ(visuals.records.Count(), 3);
    EXPECT_EQ(visuals.records[2].kind, 1);
    // Ids 2 and 3 were removed, so the survivor with id 4 moved from record 4 to record 2. An id
    // stays with its building; an index does not.
    EXPECT_EQ(visuals.records[2].id, 4);
    // The list of indices has to move with the records, or it would point past the end at 4.
    EXPECT_EQ(visuals.buildings[2], 2);

    // After a second or more unseen, removals are quiet.
    scene.clock.time = 12.0;
    // 12.0 - 10.5 is 1.5 seconds, so the two buildings of kind 0 go without adding a death effect.
    visuals.SetCounts({0, 1, 0, 0, 0, 0, 0}, random);
    EXPECT_EQ(scene.game.deaths.size(), 2u);
    EXPECT_EQ(visuals.records.Count(), 1);
    // Ids are never reused.
    visuals.SetCounts({1, 1, 0, 0, 0, 0, 0}, random);
    // Ids 0 to 4 have been given out, so the new building gets 5. It is added after the survivor
    // although its kind is lower.
    EXPECT_EQ(visuals.records[1].id, 5);
}

TEST_F(PlanetElevatorsTest, AFullListIsReportedAndTheCountKeptAsWanted)
{
    ASSERT_TRUE(elevators.Load(random));
    // The distance buildings must keep scales with the radius, so at 0 placement cannot fail for
    // lack of room and the limit of 50 is what stops it.
    planet.meshRadius = 0.0f; // every spot is free
    TestKit::ReportCapture reports;
    visuals.SetCounts({60, 0, 0, 0, 0, 0, 0}, random);
    EXPECT_EQ(visuals.records.Count(), 50);
    // counts holds what was asked for, not what was placed.
    EXPECT_EQ(visuals.counts[0], 60);
    EXPECT_TRUE(reports.Contains("Planet elevator buildings exceed the maximum allowed; only 50 are placed.\n"));
}

TEST_F(PlanetElevatorsTest, CarsAndLinksAreDrawnAsSpritesAndLines)
{
    ASSERT_TRUE(elevators.Load(random));
    UniformPaths(true);
    visuals.SetCounts({2, 0, 0, 0, 0, 0, 0}, random);
    EntityMeshRenderer renderer(scene.game.camera, 0);
    // Phase 0.4 of the 100-tick period, inside the 0.2 to 0.6 window of the uniform paths, so no
    // car is left out.
    scene.game.tick = 40;
    // Empties the record of earlier draws, so the next call returns those of Draw alone.
    bench.TakeDraws();
    visuals.Draw(renderer);
    std::vector<Platform::DrawRecord> draws = bench.TakeDraws();
    // Two links of three cars, all halfway: six car sprites.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].effect, u"Particle_NotAdditive.fx");
    EXPECT_EQ(draws[0].textures.at(4), u"Cars.dds");
    // The two buildings link to each other, which makes two links: 2 x 3 cars x 4 corners = 24, in
    // one batch.
    EXPECT_EQ(draws[0].worldVertices.size(), 24u);

    scene.game.switches.insert(SceneDebugSwitch::ShowElevatorConnections);
    visuals.Draw(renderer);
    draws = bench.TakeDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[1].effect, u"Prim3D_Primative.fx");
    EXPECT_EQ(draws[1].buffers.batchState, 1);
    // Two lines of two ends each. The car sprites are still drawn first, as draws[0].
    EXPECT_EQ(draws[1].worldVertices.size(), 4u);
}

} // namespace

} // namespace Tarv
