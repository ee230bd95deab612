#include "files/Settings.h"
#include "foundation/Core.h"
#include "particles/simulation/ParticleAffectors.h"
#include "particles/simulation/ParticleDefinitionCache.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/MathPrinters.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace Tarv {
namespace {

constexpr float kStep = ParticleSystem::kTickTime;

// A point emitter that shoots every particle along its forward axis at
// `speed`, `rate` particles a second, each living `life` seconds.
ParticleEmitter_Point& AddShooter(ParticleSimulationDefinition& definition, float rate, float speed = 0.0f,
                                  float life = 3.0f)
{
    auto& emitter = static_cast<ParticleEmitter_Point&>(*definition.CreateEmitter(kParticleEmitterPoint));
    emitter.EmitRate = rate;
    emitter.AngleVariance = 0.0f;
    emitter.ParticleMinStartLinearSpeed = emitter.ParticleMaxStartLinearSpeed = speed;
    emitter.ParticleLifeTime = life;
    return emitter;
}

// An affector supplied by a controller; it counts the particles it sees.
class TallyAffector final : public OwnFieldsTransfer<TallyAffector, ParticleAffector> {
public:
    TallyAffector() : OwnFieldsTransfer(kParticleAffectorExposedByController, nullptr) {}
    template <class Fields>
    void ArchiveOwnFields(Fields&)
    {
    }
    void Apply(ParticleList& particles, const GalaxyBasis&, const ParticleStep&) const override
    {
        seen += particles.Count();
    }

    mutable int32_t seen = 0;
};

class RunningSimulation : public testing::Test {
protected:
    RunningSimulation() { definition.HasInfiniteLifeTime = true; }

    int32_t Particles() const { return controller.simulation ? controller.simulation->ParticleCount() : -1; }
    // The first emitter's particles, oldest first.
    std::vector<Particle*> ParticlesOfFirst() const
    {
        std::vector<Particle*> list;
        for (Particle* particle : controller.simulation->emitterRecords[0].particles)
            list.push_back(particle);
        return list;
    }

    TestKit::ParticleBench bench;
    ParticleSimulationDefinition definition;
    TestKit::TestController controller;
};

// The first particle leaves at once, then one each time the count reached
// passes a whole number.
TEST_F(RunningSimulation, EmitsTheWholeParticlesTheRateReaches)
{
    AddShooter(definition, 10.0f);
    bench.system.Start(&definition, &controller);
    ASSERT_NE(controller.simulation, nullptr);
    std::vector<int32_t> counts;
    for (int32_t i = 0; i < 8; ++i) {
        bench.Step();
        counts.push_back(Particles());
    }
    EXPECT_EQ(counts, (std::vector<int32_t>{1, 2, 2, 3, 3, 4, 4, 5}));
    EXPECT_EQ(controller.simulation->emitterRecords[0].emittedCount, 5);
}

// Time summed in float: 40 steps of 0.05 s come to just under 2, so a
// life of 2 ends on the 41st update. The controller may end it sooner.
TEST_F(RunningSimulation, ASimulationEndsOnTheFirstUpdatePastItsLife)
{
    definition.HasInfiniteLifeTime = false;
    definition.TotalLifeTime = 2.0f;
    AddShooter(definition, 10.0f);
    bench.system.Start(&definition, &controller);
    int32_t updates = 0;
    while (controller.simulation && updates < 100) {
        bench.Step();
        ++updates;
    }
    EXPECT_EQ(updates, 41);
    EXPECT_EQ(bench.system.ActiveCount(), 0);
    EXPECT_EQ(definition.liveInstanceCount, 0);
    EXPECT_EQ(bench.system.ParticlePool().Used(), 0);

    definition.HasInfiniteLifeTime = true;
    bench.system.Start(&definition, &controller);
    bench.Step(100);
    ASSERT_NE(controller.simulation, nullptr);
    controller.finish = true;
    bench.Step();
    EXPECT_EQ(controller.simulation, nullptr);
}

// A particle goes in the update in which its age, summed in float, first
// exceeds its life: with life 1 that is its 20th (age 1.0000001).
TEST_F(RunningSimulation, AParticleGoesInTheUpdateItsAgeExceedsItsLife)
{
    ParticleEmitter_Point& emitter = AddShooter(definition, 10.0f, 0.0f, 1.0f);
    emitter.HasInfiniteEmitCount = false;
    emitter.MaxEmitCount = 1;
    bench.system.Start(&definition, &controller);
    for (int32_t update = 1; update <= 19; ++update) {
        bench.Step();
        ASSERT_EQ(Particles(), 1) << update;
    }
    EXPECT_FLOAT_EQ(ParticlesOfFirst()[0]->age, 0.95f);
    bench.Step();
    EXPECT_EQ(Particles(), 0);
    EXPECT_EQ(bench.system.ParticlePool().Used(), 0);
}

// One particle, worked by hand: emitted at the origin along +z at 10, it
// ages and moves in the update it is born; a force of 4 on a mass of 2
// adds 4 x 0.05 / 2 = 0.1 to the accumulator, which the integration turns
// into 0.1 x 0.05 of velocity before the position moves with it.
TEST_F(RunningSimulation, AffectorsActBeforeTheParticlesAgeAndMove)
{
    ParticleEmitter_Point& emitter = AddShooter(definition, 1.0f, 10.0f);
    emitter.ParticleStartMass = 2.0f;
    emitter.ParticleMinStartRotation = emitter.ParticleMaxStartRotation = 0.5f;
    emitter.ParticleMinStartAngularSpeed = emitter.ParticleMaxStartAngularSpeed = 2.0f;
    emitter.ParticlesRotate = true;
    emitter.RotationDirectionType = 1;
    auto& push = static_cast<ParticleAffector_LinearForceInDirection&>(
        *definition.CreateAffector(kParticleAffectorLinearForceInDirection));
    push.MinForce = push.MaxForce = 4.0f;
    push.AttachEmitterName(u"Point");
    push.RecomputeEmitterFlags();
    bench.system.Start(&definition, &controller);

    bench.Step();
    Particle& particle = *ParticlesOfFirst().at(0);
    const float speedX = 0.1f * kStep;
    EXPECT_FLOAT_EQ(particle.age, 0.05f);
    EXPECT_FLOAT_EQ(particle.velocity.x, speedX);
    EXPECT_EQ(particle.velocity.z, 10.0f);
    EXPECT_EQ(particle.forceAccumulator, Vector3{});
    EXPECT_FLOAT_EQ(particle.position.local.x, speedX * kStep);
    EXPECT_FLOAT_EQ(particle.position.local.z, 0.5f);
    EXPECT_FLOAT_EQ(particle.rotation, 0.5f + 2.0f * kStep);

    bench.Step();
    EXPECT_FLOAT_EQ(particle.velocity.x, 2.0f * speedX);
    EXPECT_FLOAT_EQ(particle.position.local.x, 3.0f * speedX * kStep);
    EXPECT_FLOAT_EQ(particle.position.local.z, 1.0f);

    // Killed where it is born, a particle goes in that same update.
    auto& kill = static_cast<ParticleAffector_KillParticlesNearPoint&>(
        *definition.CreateAffector(kParticleAffectorKillParticlesNearPoint));
    kill.Distance = 0.1f;
    kill.AttachEmitterName(u"Point");
    kill.RecomputeEmitterFlags();
    TestKit::TestController other;
    bench.system.Start(&definition, &other);
    bench.Step();
    EXPECT_EQ(other.simulation->ParticleCount(), 0);
    EXPECT_EQ(other.simulation->emitterRecords[0].emittedCount, 1);
}

// Particles that live in the galaxy start in the controller's frame; a
// controller without a frame freezes its simulation, whose time still runs.
TEST_F(RunningSimulation, TheControllersFrameCarriesEmissionAndItsAbsenceFreezes)
{
    ParticleEmitter_Point& emitter = AddShooter(definition, 1.0f, 10.0f);
    emitter.AreParticlesAttached = false;
    emitter.Position = {0.0f, 0.0f, 5.0f};
    // Forward along +x.
    controller.frame.orientation.SetRow(0, {0.0f, 0.0f, -1.0f});
    controller.frame.orientation.SetRow(2, {1.0f, 0.0f, 0.0f});
    controller.frame.position = GalaxyPosition(1, 0, 0, {100.0f, 0.0f, 0.0f});
    bench.system.Start(&definition, &controller);
    bench.Step();
    Particle& particle = *ParticlesOfFirst().at(0);
    EXPECT_EQ(particle.velocity, (Vector3{10.0f, 0.0f, 0.0f}));
    EXPECT_EQ(particle.position, GalaxyPosition(1, 0, 0, {105.5f, 0.0f, 0.0f}));

    controller.hasFrame = false;
    bench.Step(5);
    EXPECT_EQ(Particles(), 1);
    EXPECT_EQ(particle.age, 0.05f);
    EXPECT_EQ(particle.position, GalaxyPosition(1, 0, 0, {105.5f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(controller.simulation->time, 0.3f);
}

// A controller's own affectors act on every emitter of the first
// definition it runs; a later start does not attach them again.
TEST_F(RunningSimulation, ExposedAffectorsAreAttachedOncePerController)
{
    AddShooter(definition, 10.0f);
    AddShooter(definition, 10.0f);
    TallyAffector exposed;
    controller.exposed.push_back(&exposed);
    bench.system.Start(&definition, &controller);
    EXPECT_FALSE(controller.exposedAffectorsPending);
    EXPECT_EQ(exposed.Definition(), &definition);
    EXPECT_TRUE(exposed.AppliesToEmitter(0));
    EXPECT_TRUE(exposed.AppliesToEmitter(1));
    EXPECT_FALSE(exposed.AppliesToEmitter(2));
    bench.Step(2);
    // Each emitter's list: 1 particle in the first update, 2 in the second.
    EXPECT_EQ(exposed.seen, 2 * (1 + 2));

    bench.system.StopParticleSimulation(&controller);
    ParticleSimulationDefinition single;
    single.HasInfiniteLifeTime = true;
    AddShooter(single, 10.0f);
    bench.system.Start(&single, &controller);
    EXPECT_EQ(exposed.Definition(), &definition);
    EXPECT_TRUE(exposed.AppliesToEmitter(1));
    bench.system.StopParticleSimulation(&controller);
}

// Particle time comes only from every fifth simulation tick; frames that
// gather more ticks take one longer step.
TEST_F(RunningSimulation, TimeComesFromTheFixedTick)
{
    AddShooter(definition, 10.0f);
    bench.system.Start(&definition, &controller);
    for (int32_t frame = 0; frame < 10; ++frame)
        bench.system.OnSimulationTick(frame);
    EXPECT_EQ(bench.system.pendingTime, 0.1f);
    bench.system.Update();
    EXPECT_EQ(controller.simulation->time, 0.1f);
    EXPECT_EQ(bench.system.pendingTime, 0.0f);
    // Without time nothing runs, but the statistics are kept.
    definition.maxInstanceCount = 0;
    bench.system.Update();
    EXPECT_EQ(controller.simulation->time, 0.1f);
    EXPECT_EQ(definition.maxInstanceCount, 1);
    EXPECT_EQ(definition.maxParticleCount, 1);
}

TEST(ParticlePools, SizesComeFromTheSettingsWithFloors)
{
    struct Case {
        int32_t simulationsSetting;
        int32_t particlesSetting;
        int32_t simulations;
        int32_t particles;
    };
    const Case cases[] = {{100, 5000, 2000, 6000}, {3000, 8000, 3000, 8000}, {-1, -1, 2000, 6000}};
    Settings& settings = GetSettings();
    const int32_t savedSimulations = settings.GetInt(kSettingMaxParticleSimulationsCount);
    const int32_t savedParticles = settings.GetInt(kSettingMaxParticleCount);
    for (const Case& c : cases) {
        settings.SetInt(kSettingMaxParticleSimulationsCount, c.simulationsSetting);
        settings.SetInt(kSettingMaxParticleCount, c.particlesSetting);
        TestKit::ParticleBench bench;
        EXPECT_EQ(bench.system.SimulationPool().Capacity(), c.simulations) << c.simulationsSetting;
        EXPECT_EQ(bench.system.ParticlePool().Capacity(), c.particles) << c.particlesSetting;
    }
    settings.SetInt(kSettingMaxParticleSimulationsCount, savedSimulations);
    settings.SetInt(kSettingMaxParticleCount, savedParticles);
}

// Full pools make nothing and say nothing: the 2001st simulation does not
// start, and particles beyond the pool are not made (nor counted).
TEST_F(RunningSimulation, FullPoolsMakeNothing)
{
    AddShooter(definition, 1.0f);
    std::vector<std::unique_ptr<TestKit::TestController>> controllers;
    for (int32_t i = 0; i < 2000; ++i) {
        controllers.push_back(std::make_unique<TestKit::TestController>());
        bench.system.Start(&definition, controllers.back().get());
    }
    bench.system.Start(&definition, &controller);
    EXPECT_EQ(controller.simulation, nullptr);
    EXPECT_EQ(bench.system.ActiveCount(), 2000);
    bench.Step();
    EXPECT_EQ(bench.system.ParticlePool().Used(), 2000);
    controllers.clear();
    EXPECT_EQ(bench.system.ActiveCount(), 0);

    ParticleSimulationDefinition burst;
    burst.HasInfiniteLifeTime = true;
    AddShooter(burst, 200000.0f, 0.0f, 0.12f); // 10000 a step, each living three steps
    bench.system.Start(&burst, &controller);
    bench.Step();
    EXPECT_EQ(Particles(), 6000);
    EXPECT_EQ(controller.simulation->emitterRecords[0].emittedCount, 6000);
    // Full in the second step; in the third they die after emission.
    bench.Step(2);
    EXPECT_EQ(Particles(), 0);
    EXPECT_EQ(controller.simulation->emitterRecords[0].emittedCount, 6000);
    bench.Step();
    EXPECT_EQ(Particles(), 6000);
    EXPECT_EQ(controller.simulation->emitterRecords[0].emittedCount, 12000);
    bench.system.StopParticleSimulation(&controller);
}

// An ended simulation's slot takes the last one; stopping a controller
// without a simulation changes nothing.
TEST_F(RunningSimulation, StoppingMovesTheLastSimulationIntoTheGap)
{
    AddShooter(definition, 1.0f);
    TestKit::TestController a, b, c;
    for (TestKit::TestController* each : {&a, &b, &c})
        bench.system.Start(&definition, each);
    bench.system.StopParticleSimulation(&controller);
    EXPECT_EQ(bench.system.ActiveCount(), 3);
    bench.system.StopParticleSimulation(&a);
    ASSERT_EQ(bench.system.ActiveCount(), 2);
    EXPECT_EQ(bench.system.ActiveAt(0)->controller, &c);
    EXPECT_EQ(bench.system.ActiveAt(1)->controller, &b);
    EXPECT_EQ(a.simulation, nullptr);
    EXPECT_EQ(definition.liveInstanceCount, 2);
    bench.system.StopAll();
    EXPECT_EQ(bench.system.ActiveCount(), 0);
    EXPECT_EQ(b.simulation, nullptr);
    EXPECT_EQ(definition.liveInstanceCount, 0);
    bench.system.Start(nullptr, &controller);
    EXPECT_EQ(controller.simulation, nullptr);

    // A controller drives one simulation at a time.
    bench.system.Start(&definition, &controller);
    ParticleSimulation* first = controller.simulation;
    bench.system.Start(&definition, &controller);
    EXPECT_EQ(controller.simulation, first);
    EXPECT_EQ(bench.system.ActiveCount(), 1);
}

// The frame timer gains FPS x step each update; each time it passes 1 it
// loses 1 and every particle steps one frame, never more in one update.
TEST(ParticleAnimation, ParticlesStepAFrameEachTimeTheTimerPassesOne)
{
    TestKit::RenderBench render;
    render.root.AddFile("Textures/Explosion.dds", "image");
    render.root.AddFile("TextureAnimations/Six.anim", TestKit::TextureAnimationFile(6));
    render.device.images[u"Explosion.dds"] = Platform::TextureDescription{128, 64, 1, 2};
    struct Case {
        float fps;
        std::vector<int32_t> frames; // after each update
    };
    const Case cases[] = {
        {30.0f, {0, 1, 2, 3, 4, 5, 0}},    // 1.5 a step: one frame each update
        {10.0f, {-1, -1, 0, 0, 1, 1, 2}},  // 0.5 a step: the timer passes 1 every other update
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        TestKit::ParticleBench bench;
        ParticleSimulationDefinition definition;
        definition.HasInfiniteLifeTime = true;
        ParticleEmitter_Point& emitter = AddShooter(definition, 1.0f, 0.0f, 100.0f);
        emitter.HasInfiniteEmitCount = false;
        emitter.MaxEmitCount = 1;
        emitter.textureAnimationName = u"Six.anim";
        emitter.textureAnimationSpawnType = kTextureAnimationSpawnSequentialFrames;
        emitter.textureAnimationOnParticleFPS = c.fps;
        definition.LoadResources();
        TestKit::TestController controller;
        bench.system.Start(&definition, &controller);
        std::vector<int32_t> frames;
        for (size_t i = 0; i < c.frames.size(); ++i) {
            bench.Step();
            const Particle& particle = *controller.simulation->emitterRecords[0].particles.Front();
            frames.push_back(particle.frameIndex);
            // Until it first steps, the particle shows its spawn frame, the
            // one after the simulation's last (0).
            const int32_t shown = particle.frameIndex >= 0 ? particle.frameIndex : 1;
            EXPECT_EQ(particle.texCoords, emitter.GetTextureAnimation().frames[shown]);
        }
        EXPECT_EQ(frames, c.frames);
        bench.system.StopParticleSimulation(&controller);
    }
}

// Every particle state of a long run over a definition with every emitter
// shape and affector kind, hashed: the same from the same seed, on every
// build and optimisation level.
uint64_t HashParticleRun(int32_t seed)
{
    TestKit::ScopedDataRoot root;
    root.AddFile("Particle/ShipExplosion.particle", TestKit::ReadFileBytes(EXAMPLES_DIR "/ShipExplosion.particle"));
    root.AddFile("TextureAnimations/ShockwaveFrames", TestKit::TextureAnimationFile(6));
    TestKit::ReportCapture quiet; // the example's mesh is not there
    TestKit::ParticleBench bench(seed);
    ParticleSimulationDefinition* definition = GetParticleDefinitionCache().FindOrLoad(u"ShipExplosion");
    TestKit::TestController controller;
    uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            hash = (hash ^ bytes[i]) * 1099511628211ull;
    };
    for (int32_t update = 0; update < 300; ++update) {
        // The controller flies along x and turns about its up axis.
        controller.frame.position = GalaxyPosition(0, 0, 0, {99000.0f + 30.0f * static_cast<float>(update), 5.0f, 0.0f});
        controller.frame.position.Normalize();
        MakeAxisAngleMatrix(controller.frame.orientation, {0.0f, 1.0f, 0.0f}, 0.01f * static_cast<float>(update));
        if (!controller.simulation)
            bench.system.Start(definition, &controller);
        bench.Step();
        if (!controller.simulation)
            continue;
        for (const EmitterParticles& record : controller.simulation->emitterRecords) {
            for (const Particle* p : record.particles) {
                const float values[] = {p->age, p->lifeTime, p->position.local.x, p->position.local.y,
                                        p->position.local.z, p->velocity.x, p->velocity.y, p->velocity.z,
                                        p->colour.red, p->colour.green, p->colour.blue, p->colour.alpha,
                                        p->width, p->height, p->rotation, p->angularSpeed,
                                        p->orientation.m[0][0], p->orientation.m[1][1], p->orientation.m[2][2],
                                        p->texCoords.corners[0].u, p->texCoords.corners[2].v};
                mix(values, sizeof values);
                const int32_t whole[] = {p->position.sectorX, p->position.sectorY, p->position.sectorZ,
                                         p->frameIndex, p->killed ? 1 : 0};
                mix(whole, sizeof whole);
            }
        }
    }
    return hash;
}

TEST(ParticleDeterminism, TheSameSeedGivesTheSameParticles)
{
    const uint64_t first = HashParticleRun(7);
    EXPECT_EQ(HashParticleRun(7), first);
    EXPECT_NE(HashParticleRun(8), first);
    EXPECT_EQ(first, 0x15a8ceac0ed8dc1cu) << std::hex << first;
}

} // namespace
} // namespace Tarv
