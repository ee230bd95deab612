/*
 * Runs particle simulations tied to an entity and checks where they sit, how strong and what
 * colour they are, when they end and what is saved of them. The fixture writes two particle files
 * into a scoped data root and sets up one ship with known numbers; the tests then read the
 * controller's answers or the live particles. Time comes from three sources that a test moves by
 * hand: particle steps, wall-clock ticks and game time. A simulation has to be started and stepped
 * before its particles are looked at.
 */
#include "particles/effects/EffectParticleSimulation.h"

#include "particles/effects/AtmosphereEntryEffect.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulation.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/EffectTesting.h"
#include "support/MathPrinters.h"
#include "support/ParticleTesting.h"
#include "support/RecordingArchive.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Tarv {
namespace {

// The rows are the turned axes, so an offset's x runs along the first one: with right = (0, 0,
// -1), an offset of 10 in x moves a point by (0, 0, -10).
Matrix3 Rows(const Vector3& right, const Vector3& up, const Vector3& forward)
{
    Matrix3 matrix;
    matrix.SetRow(0, right);
    matrix.SetRow(1, up);
    matrix.SetRow(2, forward);
    return matrix;
}

// A ship 100 units along z, turned a quarter about its up axis, and two
// particle files: "Flame" (a life of 0.25, never ending by itself; ten
// faint particles a second living three seconds) and "Long"
// (the same with a life of 3).
class EffectParticleSimulationTest : public ::testing::Test {
protected:
    EffectParticleSimulationTest()
    {
        for (const auto& [name, life] : {std::pair{"Flame", 0.25f}, std::pair{"Long", 3.0f}}) {
            ParticleSimulationDefinition definition;
            definition.HasInfiniteLifeTime = true;
            definition.TotalLifeTime = life;
            auto& emitter = static_cast<ParticleEmitter_Point&>(*definition.CreateEmitter(kParticleEmitterPoint));
            emitter.EmitRate = 10.0f;
            emitter.ParticleLifeTime = 3.0f;
            // The alpha of 0.2 differs from the 0.3 in the override colours, so a test can tell
            // which of the two a particle ended with.
            emitter.ParticleStartColor = Color{1.0f, 1.0f, 1.0f, 0.2f};
            TestKit::AddParticleFile(root, name, definition);
        }
        ship.renderBasis.position = GalaxyPosition(0, 0, 0, Vector3{0.0f, 0.0f, 100.0f});
        ship.renderBasis.orientation = Rows({0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f});
        simulation.entity = &ship;
    }

    // Reads the first emitter's particles through the controller's simulation without a null
    // check, so call it only while the simulation runs.
    std::vector<Color> Colours() const
    {
        std::vector<Color> colours;
        for (const Particle* particle : simulation.controller.simulation->emitterRecords[0].particles)
            colours.push_back(particle->colour);
        return colours;
    }

    // Members are destroyed from last to first, so the simulation goes while the ship and the
    // particle bench it uses still exist. Keep it at the end.
    TestKit::ScopedDataRoot root;
    TestKit::ParticleBench particles;
    TestKit::EffectBench effects;
    TestKit::FakeTicks ticks;
    TestKit::FakeGameTime gameTime;
    TestKit::EffectThing& ship = effects.Make();
    ParticleSimulationDefinitionRef flame{u"Flame"};
    ParticleSimulationDefinitionRef longer{u"Long"};
    EffectParticleSimulation simulation;
};

TEST_F(EffectParticleSimulationTest, ItStartsFollowingItsEntityAtItsOffsetAndTurn)
{
    EXPECT_EQ(simulation.entityOffset.space, GalaxyPositionOffset::kLocalSpace);
    EXPECT_EQ(simulation.orientation.space, GalaxyOrientation::kAbsoluteSpace);
    EXPECT_EQ(simulation.orientation.orientation, IdentityMatrix3());

    GalaxyBasis frame;
    EXPECT_FALSE(simulation.controller.GetTransform(frame)) << "nothing runs";
    simulation.Start(flame);
    ASSERT_TRUE(simulation.IsRunning());

    // The first row of the ship's basis is (0, 0, -1), so the offset becomes (0, 0, -10) and z is
    // 100 - 10 = 90.
    simulation.entityOffset.offset = Vector3{10.0f, 0.0f, 0.0f}; // along the ship's right
    simulation.orientation.space = GalaxyOrientation::kRelativeSpace;
    // The order of the product shows in the result: the first row (0, 1, 0) picks the ship's
    // second row, (0, 1, 0). With the ship's turn applied first, the first row would be (0, 0,
    // -1).
    simulation.orientation.orientation = Rows({0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    ASSERT_TRUE(simulation.controller.GetTransform(frame));
    EXPECT_EQ(frame.position.local, (Vector3{0.0f, 0.0f, 90.0f}));
    // The simulation's turn, then the ship's.
    EXPECT_EQ(frame.orientation, Rows({0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}));

    simulation.orientation.space = GalaxyOrientation::kAbsoluteSpace;
    ASSERT_TRUE(simulation.controller.GetTransform(frame));
    EXPECT_EQ(frame.orientation, simulation.orientation.orientation);
}

TEST_F(EffectParticleSimulationTest, IntensityComesFromTheShipsSpeedOrTheEntryDepth)
{
    struct Case {
        const char* what;
        bool shipPhysics;
        bool distanceToTarget;
        Vector3 velocity;
        bool hasTarget;
        float distance;
        float depth;
        float intensity;
    };
    // Speed counts in thousands: (1500, 2000, 0) has length 2500 and gives 2.5. Entry gives 1 -
    // distance / depth, so 1 - 25 / 100 = 0.75 and 1 - 150 / 100 = -0.5. With both switches on the
    // speed is used. With neither, without a target or with a depth of 0, the answer is 1.
    const Case cases[] = {
        {"neither", false, false, {2500.0f, 0.0f, 0.0f}, true, 25.0f, 100.0f, 1.0f},
        {"a ship at rest", true, false, {}, false, 0.0f, 0.0f, 0.0f},
        {"a ship at 2500", true, true, {1500.0f, 2000.0f, 0.0f}, true, 25.0f, 100.0f, 2.5f},
        {"a quarter of the way in", false, true, {}, true, 25.0f, 100.0f, 0.75f},
        {"past the depth, not clamped", false, true, {}, true, 150.0f, 100.0f, -0.5f},
        {"no target", false, true, {}, false, 25.0f, 100.0f, 1.0f},
        {"a target without depth", false, true, {}, true, 25.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        simulation.useShipPhysics = c.shipPhysics;
        simulation.useDistanceToTarget = c.distanceToTarget;
        ship.velocity = c.velocity;
        ship.hasEntryTarget = c.hasTarget;
        ship.entryDistance = c.distance;
        ship.entryDepth = c.depth;
        EXPECT_FLOAT_EQ(simulation.controller.GetIntensity(), c.intensity) << c.what;
    }
    TestKit::EffectThing& star = effects.Make();
    ship.renderEntity = &star;
    EXPECT_EQ(simulation.controller.GetRenderEntity(), &star);
}

TEST_F(EffectParticleSimulationTest, TheOverrideColourReplacesTheParticlesColourButNotTheirAlpha)
{
    simulation.overrideColor = Color{0.2f, 0.4f, 0.6f, 0.3f};
    // The affector is exposed by the flag, not by the colour: a colour alone leaves the count at
    // 0. The index makes no difference here, as 5 gives the same affector although the count is 1.
    EXPECT_EQ(simulation.controller.GetExposedAffectorCount(), 0);
    simulation.overrideParticleColor = true;
    EXPECT_EQ(simulation.controller.GetExposedAffectorCount(), 1);
    EXPECT_EQ(simulation.controller.GetExposedAffector(5), &simulation.affector);
    EXPECT_EQ(simulation.affector.Type(), kParticleAffectorExposedByController);

    simulation.Start(flame);
    particles.Step(3);
    ASSERT_EQ(Colours().size(), 2u);
    const float alpha = flame.Get()->emitters[0]->ParticleStartColor.alpha;
    for (const Color& colour : Colours())
        EXPECT_EQ(colour, (Color{0.2f, 0.4f, 0.6f, alpha}));
}

TEST_F(EffectParticleSimulationTest, WithoutTheOverrideOrOutsideTheThresholdsColoursStay)
{
    // Two ways to keep the colours: this one has the override on, but the affector's threshold of
    // 100 holds it back; the fixture's simulation gets the colour while its override flag stays
    // off.
    EffectParticleSimulation old;
    old.entity = &ship;
    old.overrideParticleColor = true;
    old.overrideColor = Color{0.2f, 0.4f, 0.6f, 0.3f};
    old.affector.UseOldParticleAffectThreshold = true;
    old.affector.OldParticleAffectThreshold = 100.0f;
    simulation.overrideColor = old.overrideColor;
    old.Start(flame);
    simulation.Start(longer);
    particles.Step(3);
    const Color start = flame.Get()->emitters[0]->ParticleStartColor;
    for (const EffectParticleSimulation* each : {&old, &simulation}) {
        for (const Particle* particle : each->controller.simulation->emitterRecords[0].particles)
            EXPECT_EQ(particle->colour, start);
    }
}

TEST_F(EffectParticleSimulationTest, AKeptAliveRunEndsOnTheWallClockAtLeastASecondAfterItsLastStart)
{
    simulation.keptAlive = true;
    simulation.Start(flame); // at 10 s; its life of 0.25 counts as 1
    // At 10.9 the run is 0.9 old, under the least life of 1; at 11.01 it is 1.01 old and ends.
    ticks.SetSeconds(10.9);
    particles.Step();
    EXPECT_TRUE(simulation.IsRunning());
    ticks.SetSeconds(11.01);
    particles.Step();
    EXPECT_FALSE(simulation.IsRunning());

    // Its owner starts it every frame: it goes on.
    simulation.Start(flame);
    // Each start puts the end off by another second, and the starts are at most 0.5 apart, so the
    // run does not reach it. Halves are exact in a double, so the last turn is at 13.5.
    for (double now = 11.5; now < 14.0; now += 0.5) {
        ticks.SetSeconds(now);
        particles.Step();
        simulation.Start(flame);
        EXPECT_TRUE(simulation.IsRunning()) << now;
    }

    // A longer life counts as it is; a simulation not kept alive ends by its
    // own life only.
    EffectParticleSimulation lasting;
    lasting.entity = &ship;
    lasting.keptAlive = true;
    lasting.Start(longer);
    EffectParticleSimulation free;
    free.entity = &ship;
    free.Start(flame);
    // Both runs began at 13.5: after 2.9 the life of 3 still holds, and after 3.1 it is over. The
    // other run comes from a file that does not end by itself, so the wall clock leaves it alone.
    ticks.Advance(2.9);
    particles.Step();
    EXPECT_TRUE(lasting.IsRunning());
    ticks.Advance(0.2);
    particles.Step();
    EXPECT_FALSE(lasting.IsRunning());
    EXPECT_TRUE(free.IsRunning());
}

TEST_F(EffectParticleSimulationTest, StoppingWhenEmptyWaitsForTheLastParticle)
{
    simulation.Start(flame);
    particles.Step();
    ASSERT_EQ(simulation.controller.simulation->ParticleCount(), 1);
    // The running simulation takes this setting from the shared definition, so emission ends here
    // and the particle already out is the last. It is turned on again at the end because the
    // definition belongs to the file, not to this simulation.
    flame.Get()->emitters[0]->Enabled = false;
    gameTime.time = 7.0;
    // With a particle left the call changes nothing, so an owner repeats it. The call that finds
    // none stops the simulation and puts the game time, 7, into stopTimer.
    simulation.StopWhenEmpty();
    EXPECT_TRUE(simulation.IsRunning());
    particles.Step(61); // the particle outlives its three seconds
    ASSERT_EQ(simulation.controller.simulation->ParticleCount(), 0);
    simulation.StopWhenEmpty();
    EXPECT_FALSE(simulation.IsRunning());
    EXPECT_EQ(simulation.controller.stopTimer.GetStartTime(), 7.0f);
    flame.Get()->emitters[0]->Enabled = true;
}

TEST_F(EffectParticleSimulationTest, ARestartWaitsForTheMinimumPauseOnGameTime)
{
    gameTime.time = 5.0;
    simulation.Start(flame);
    // Stopping notes the game time, 5, and the pause of 2 is measured from there: at 6 only 1 has
    // passed and the start is refused, at 7 exactly 2 has and it is allowed.
    simulation.controller.Stop();
    EXPECT_FALSE(simulation.IsRunning());
    gameTime.time = 6.0;
    simulation.controller.StartIfReady(flame, 2.0f);
    EXPECT_FALSE(simulation.IsRunning());
    gameTime.time = 7.0;
    simulation.controller.StartIfReady(flame, 2.0f);
    EXPECT_TRUE(simulation.IsRunning());
    // A running simulation is left as it is: even with a pause of 0 the other file does not
    // replace it.
    simulation.controller.StartIfReady(longer, 0.0f);
    EXPECT_EQ(simulation.controller.simulation->definition, flame.Get());
}

TEST_F(EffectParticleSimulationTest, ItsSavedFormIsTheEntityTheOffsetTheTurnAndTheFlags)
{
    ship.id = 7;
    simulation.entityOffset = GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, Vector3{1.0f, 2.0f, 3.0f});
    simulation.orientation.space = GalaxyOrientation::kRelativeSpace;
    simulation.keptAlive = true;
    simulation.useShipPhysics = true;
    // Set so that the lines below can show it is not written. Reading back gives opaque white
    // instead, while CopyFrom carries the colour over.
    simulation.overrideColor = Color{0.2f, 0.4f, 0.6f, 0.3f};
    TestKit::RecordingArchive archive;
    simulation.Write(archive);
    // The entity goes out as its id, not as a pointer, and the spaces as numbers: 1 is
    // kGalaxySpace for the offset, 0 is kRelativeSpace for the turn. Changing a name or the order
    // here changes the saved form.
    EXPECT_EQ(archive.Lines(), (std::vector<std::string>{
                                   "Entity {", "entityID 7", "}",
                                   "EntityOffset {", "Space 1", "Offset 1 2 3", "}",
                                   "Orientation {", "space 0", "orientation 1 0 0 0 1 0 0 0 1", "}",
                                   "NeedsToBeKeptAlive 1", "NeedsToOverrideParticleColor 0",
                                   "NeedsToUseShipPhysics 1", "NeedsToUseDistanceToTarget 0",
                               }));

    EffectParticleSimulation read;
    read.Read(archive);
    EXPECT_TRUE(archive.AtEnd());
    EXPECT_EQ(read.entity, nullptr) << "resolved once every entity is read";
    // The id 7 that was read is matched with the entity given here, and only then is the pointer
    // filled in. CopyFrom takes the pointer at once.
    effects.scene.ResolveFixUps({&ship});
    EXPECT_EQ(read.entity, &ship);
    EXPECT_EQ(read.entityOffset.space, GalaxyPositionOffset::kGalaxySpace);
    EXPECT_EQ(read.entityOffset.offset, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(read.orientation.space, GalaxyOrientation::kRelativeSpace);
    EXPECT_TRUE(read.keptAlive);
    EXPECT_TRUE(read.useShipPhysics);
    EXPECT_FALSE(read.useDistanceToTarget);
    EXPECT_EQ(read.overrideColor, Color::Named(NamedColor::White));
    EXPECT_EQ(read.overrideColor.alpha, 1.0f);

    EffectParticleSimulation copy;
    copy.CopyFrom(simulation);
    EXPECT_EQ(copy.entity, &ship);
    EXPECT_EQ(copy.entityOffset.offset, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(copy.orientation.space, GalaxyOrientation::kRelativeSpace);
    EXPECT_TRUE(copy.keptAlive);
    EXPECT_EQ(copy.overrideColor, (Color{0.2f, 0.4f, 0.6f, 0.3f}));
}

TEST_F(EffectParticleSimulationTest, APairIsSetUpPlacedAndStoppedTogether)
{
    EffectParticleSimulationPair pair;
    // Init sets flags[0], SetupFirstOfPair sets flags[2] and the test sets flags[1] itself.
    // Stopping clears the last two and leaves flags[0], so a stopped pair does not look like one
    // that was never set up.
    InitEffectParticleSimulationPair(pair, &ship);
    for (const EffectParticleSimulation* each : {&pair.first, &pair.second}) {
        EXPECT_EQ(each->entity, &ship);
        EXPECT_EQ(each->entityOffset.space, GalaxyPositionOffset::kLocalSpace);
        EXPECT_EQ(each->entityOffset.offset, Vector3{});
        EXPECT_EQ(each->orientation.space, GalaxyOrientation::kRelativeSpace);
        EXPECT_TRUE(each->keptAlive);
        EXPECT_FALSE(each->overrideParticleColor || each->useShipPhysics || each->useDistanceToTarget);
    }
    EXPECT_TRUE(pair.flags[0]);

    const Matrix3 turned = Rows({0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    SetupFirstOfPair(pair, &ship, GalaxyPositionOffset::kGalaxySpace, 1.0f, 2.0f, 3.0f,
                     GalaxyOrientation::kAbsoluteSpace, turned);
    EXPECT_EQ(pair.first.entityOffset.offset, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(pair.first.entityOffset.space, GalaxyPositionOffset::kGalaxySpace);
    EXPECT_EQ(pair.first.orientation.orientation, turned);
    EXPECT_EQ(pair.second.entityOffset.offset, Vector3{});
    EXPECT_TRUE(pair.flags[2]);

    pair.first.Start(flame);
    pair.second.Start(longer);
    pair.flags[1] = true;
    gameTime.time = 3.0;
    StopEffectParticleSimulationPair(pair);
    EXPECT_FALSE(pair.first.IsRunning() || pair.second.IsRunning());
    EXPECT_FALSE(pair.flags[1] || pair.flags[2]);
    EXPECT_TRUE(pair.flags[0]);
    EXPECT_EQ(pair.second.controller.stopTimer.GetStartTime(), 3.0f);
}

TEST_F(EffectParticleSimulationTest, GoingAwayEndsTheRun)
{
    const int32_t before = particles.system.ActiveCount();
    {
        // None of the three runs is stopped by hand. Leaving the block destroys the effect and the
        // pair, and the active count must fall from before + 3 to before, or the particle system
        // would keep runs whose controllers are gone.
        auto entry = std::make_unique<AtmosphereEntryEffect>();
        entry->simulation.entity = &ship;
        entry->simulation.Start(flame);
        auto pair = std::make_unique<EffectParticleSimulationPair>();
        InitEffectParticleSimulationPair(*pair, &ship);
        pair->first.Start(flame);
        pair->second.Start(flame);
        EXPECT_EQ(particles.system.ActiveCount(), before + 3);
    }
    EXPECT_EQ(particles.system.ActiveCount(), before);
}

} // namespace
} // namespace Tarv
