#include "foundation/RandomStream.h"
#include "foundation/math/FloatMath.h"
#include "foundation/space/GalaxyBasis.h"
#include "media/mesh/MeshSystem.h"
#include "media/render/TextureSystem.h"
#include "particles/simulation/Particle.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "particles/simulation/ParticleEmitter_Ring.h"
#include "particles/simulation/ParticleEmitter_Sphere.h"
#include "particles/simulation/ParticleSimulationDefinition.h"
#include "support/MathPrinters.h"
#include "support/RenderTesting.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Tarv {
namespace {

constexpr int32_t kSeed = 1234;

// The counts of successive updates of `step` seconds from time 0, as the
// simulation asks for them.
std::vector<int32_t> EmitCounts(const ParticleEmitter& emitter, float step, int32_t updates, bool limitOn = false,
                                int32_t limit = -1)
{
    std::vector<int32_t> counts;
    int32_t emitted = 0;
    float time = 0.0f;
    for (int32_t i = 0; i < updates; ++i) {
        const int32_t n = emitter.ComputeEmitCount(emitted, step, time, limitOn, limit);
        counts.push_back(n);
        emitted += n;
        time += step;
    }
    return counts;
}

// A point near the origin as a galaxy position: negative components lie
// in the sectors below.
GalaxyPosition At(const Vector3& point)
{
    GalaxyPosition position(0, 0, 0, point);
    position.Normalize();
    return position;
}

// A particle filled as the first of its simulation's emissions.
void InitFresh(const ParticleEmitter& emitter, const GalaxyBasis& basis, Particle& particle, int32_t emitted,
               RandomStream& random, ParticleSimulation* simulation)
{
    int32_t lastFrame = 0;
    emitter.InitParticle(basis, simulation, particle, lastFrame, emitted, random);
}

// Where a particle is, from the origin (coarse far from it).
Vector3 OffsetOf(const Particle& particle)
{
    return particle.position.GetOffsetTo(GalaxyPosition());
}

int32_t Sum(const std::vector<int32_t>& counts)
{
    int32_t sum = 0;
    for (const int32_t n : counts)
        sum += n;
    return sum;
}

// Emits `count` particles in the identity frame, each checked against a
// twin of the stream that repeats the draws the check expects; in the end
// both streams have drawn alike.
template <class Check>
void EmitAgainstTwin(const ParticleEmitter& emitter, int32_t count, Check check)
{
    const GalaxyBasis identity;
    RandomStream random(kSeed);
    RandomStream twin(kSeed);
    for (int32_t i = 0; i < count; ++i) {
        Particle particle;
        InitFresh(emitter, identity, particle, i, random, nullptr);
        check(particle, twin);
    }
    EXPECT_EQ(random, twin);
}

// The first particle leaves at once; then one each time the count reached
// since StartTime passes a whole number.
TEST(ParticleEmission, WholeParticlesAsTheRateAccumulates)
{
    ParticleEmitter_Point emitter(nullptr);
    emitter.EmitRate = 10.0f;
    EXPECT_EQ(EmitCounts(emitter, 0.05f, 8), (std::vector<int32_t>{1, 1, 0, 1, 0, 1, 0, 1}));
    emitter.EmitRate = 100.0f;
    EXPECT_EQ(EmitCounts(emitter, 0.05f, 3), (std::vector<int32_t>{5, 5, 5}));
    emitter.EmitRate = 0.0f; // the first-particle rule needs a positive rate
    EXPECT_EQ(Sum(EmitCounts(emitter, 0.05f, 100)), 0);
}

TEST(ParticleEmission, CountsAndLimitsCapTheTotal)
{
    ParticleEmitter_Point emitter(nullptr);
    emitter.EmitRate = 1000.0f;
    emitter.HasInfiniteEmitCount = false;
    emitter.MaxEmitCount = 5;
    EXPECT_EQ(EmitCounts(emitter, 0.05f, 4), (std::vector<int32_t>{5, 0, 0, 0}));
    emitter.HasInfiniteEmitCount = true;
    EXPECT_EQ(Sum(EmitCounts(emitter, 0.05f, 4, true, 1)), 1);
    EXPECT_EQ(Sum(EmitCounts(emitter, 0.05f, 4, true, 0)), 0);
}

// Emission may begin at StartTime and, when finite, goes on up to and
// including StartTime + TotalLifeTime.
TEST(ParticleEmission, TheEmissionWindow)
{
    ParticleEmitter_Point emitter(nullptr);
    emitter.StartTime = 1.0f;
    emitter.HasInfiniteLifeTime = false;
    emitter.TotalLifeTime = 2.0f;
    EXPECT_FALSE(emitter.CanEmit(0, 0.99f));
    EXPECT_TRUE(emitter.CanEmit(0, 1.0f));
    EXPECT_TRUE(emitter.CanEmit(0, 3.0f));
    EXPECT_FALSE(emitter.CanEmit(0, 3.01f));
    emitter.HasInfiniteLifeTime = true;
    EXPECT_TRUE(emitter.CanEmit(0, 1000.0f));
    EXPECT_EQ(emitter.ComputeEmitCount(0, 0.05f, 0.5f, false, -1), 0);
}

TEST(ParticleEmission, IntervalsAlternateEmittingAndPausing)
{
    ParticleEmitter_Point emitter(nullptr);
    bool emitting = true;
    float timer = 0.0f;
    emitter.UpdateEmitInterval(emitting, timer, 10.0f);
    EXPECT_TRUE(emitting); // without intervals nothing changes
    EXPECT_EQ(timer, 0.0f);

    emitter.hasEmitIntervals = true;
    emitter.emitIntervalRunDuration = 0.1f;
    emitter.emitIntervalWaitDuration = 0.2f;
    std::vector<bool> states;
    for (int32_t i = 0; i < 10; ++i) {
        emitter.UpdateEmitInterval(emitting, timer, 0.06f);
        states.push_back(emitting);
    }
    EXPECT_EQ(states, (std::vector<bool>{true, false, false, false, false, true, true, false, false, false}));
}

// A fresh particle takes the emitter's settings; an emitter whose particles
// live in the galaxy turns its offset and axes by the controller's frame.
TEST(ParticleEmission, InitParticleFillsTheParticleInItsFrame)
{
    ParticleEmitter_Point emitter(nullptr);
    emitter.AngleVariance = 0.0f; // every particle along the spawn forward axis
    emitter.ParticleMinStartLinearSpeed = emitter.ParticleMaxStartLinearSpeed = 4.0f;
    emitter.ParticleStartMass = 2.5f;
    emitter.ParticleStartColor = {0.5f, 0.25f, 1.0f, 0.75f};
    emitter.ParticleLifeTime = 1.5f;
    emitter.ParticleWidth = 3.0f;
    emitter.ParticleHeight = 5.0f;
    emitter.Position = {1.0f, 2.0f, 3.0f};

    // A frame turned a quarter about its up axis: right becomes -z, forward +x.
    GalaxyBasis world;
    world.orientation.SetRow(0, {0.0f, 0.0f, -1.0f});
    world.orientation.SetRow(2, {1.0f, 0.0f, 0.0f});
    world.position = GalaxyPosition(0, 0, 0, {100.0f, 0.0f, 0.0f});

    RandomStream random(kSeed);
    auto* simulation = reinterpret_cast<ParticleSimulation*>(&world); // any address: only stored
    for (const bool attached : {true, false}) {
        SCOPED_TRACE(attached);
        emitter.AreParticlesAttached = attached;
        Particle particle;
        InitFresh(emitter, world, particle, 0, random, simulation);
        EXPECT_EQ(particle.mass, 2.5f);
        EXPECT_EQ(particle.colour, emitter.ParticleStartColor);
        EXPECT_EQ(particle.lifeTime, 1.5f);
        EXPECT_EQ(particle.width, 3.0f);
        EXPECT_EQ(particle.height, 5.0f);
        EXPECT_EQ(particle.simulation, simulation);
        EXPECT_EQ(particle.emitter, &emitter);
        EXPECT_EQ(particle.age, 0.0f);
        EXPECT_EQ(particle.frameIndex, -1);
        if (attached) {
            EXPECT_EQ(particle.position, At({101.0f, 2.0f, 3.0f}));
            EXPECT_EQ(particle.orientation, IdentityMatrix3());
            EXPECT_EQ(particle.velocity, (Vector3{0.0f, 0.0f, 4.0f}));
        } else {
            EXPECT_EQ(particle.position, At({103.0f, 2.0f, -1.0f}));
            EXPECT_EQ(particle.orientation, world.orientation);
            EXPECT_EQ(particle.velocity, (Vector3{4.0f, 0.0f, 0.0f}));
        }
    }
}

// Spin: RotationDirectionType 0 turns negative, 1 positive, 2 draws the
// sign, anything else gives no spin; draws come in a fixed order.
TEST(ParticleEmission, SpinDrawsTheSignThenTheSpeedThenTheAngle)
{
    ParticleEmitter_Point emitter(nullptr);
    emitter.ParticlesRotate = true;
    emitter.ParticleMinStartAngularSpeed = 1.0f;
    emitter.ParticleMaxStartAngularSpeed = 3.0f;
    emitter.ParticleMinStartRotation = -1.0f;
    emitter.ParticleMaxStartRotation = 1.0f;
    const GalaxyBasis identity;
    for (const int32_t direction : {0, 1, 2, 7}) {
        SCOPED_TRACE(direction);
        emitter.RotationDirectionType = direction;
        RandomStream random(kSeed);
        RandomStream twin(kSeed);
        Particle particle;
        InitFresh(emitter, identity, particle, 0, random, nullptr);
        float sign = direction == 0 ? -1.0f : direction == 1 ? 1.0f : 0.0f;
        if (direction == 2)
            sign = twin.NextFloat() > 0.5f ? 1.0f : -1.0f;
        EXPECT_EQ(particle.angularSpeed, twin.NextFloatInRange(1.0f, 3.0f) * sign);
        EXPECT_EQ(particle.rotation, twin.NextFloatInRange(-1.0f, 1.0f));
    }
}

// A mesh particle's spin axis: its own forward axis (left 0), the set
// axis, or a random one drawn before the spin's sign.
TEST(ParticleEmission, MeshParticlesSpinAboutTheirAxis)
{
    ParticleEmitter_Point emitter(nullptr);
    emitter.MeshName = TestKit::Wide(EXAMPLES_DIR "/cube.mesh");
    emitter.ParticlesRotate = true;
    emitter.RotationDirectionType = 2;
    emitter.MeshParticleRotationAxis = {0.0f, 0.0f, 3.0f};
    emitter.LoadResources();
    ASSERT_NE(emitter.GetMesh(), nullptr);
    const GalaxyBasis identity;
    const Vector3 unset = {};
    for (const int32_t axisType : {0, 1, 2}) {
        SCOPED_TRACE(axisType);
        emitter.MeshParticleRotationAxisType = axisType;
        RandomStream random(kSeed);
        RandomStream twin(kSeed);
        Particle particle;
        InitFresh(emitter, identity, particle, 0, random, nullptr);
        EXPECT_EQ(particle.rotationAxis, axisType == 0   ? unset
                                         : axisType == 1 ? emitter.MeshParticleRotationAxis
                                                         : twin.GetRandomUnitVector());
        // The spin's sign, speed and angle, then the cone's two turns and the speed.
        for (int32_t draw = 0; draw < 6; ++draw)
            twin.NextFloat();
        EXPECT_EQ(random, twin);
    }
    emitter.ReleaseResources();
    EXPECT_EQ(emitter.GetMesh(), nullptr);
    GetMeshSystem().Purge();
}

// The cone: a turn about the up axis, then one about the right axis, then
// the speed, each drawn in that order.
TEST(ParticleEmission, PointShootsInsideItsCone)
{
    ParticleEmitter_Point emitter(nullptr);
    emitter.AngleVariance = 0.5f;
    emitter.ParticleMinStartLinearSpeed = 1.0f;
    emitter.ParticleMaxStartLinearSpeed = 2.0f;
    EmitAgainstTwin(emitter, 50, [](const Particle& particle, RandomStream& twin) {
        Matrix3 aboutUp;
        MakeAxisAngleMatrix(aboutUp, {0.0f, 1.0f, 0.0f}, twin.NextFloatInRange(-0.5f, 0.5f));
        Matrix3 aboutRight;
        MakeAxisAngleMatrix(aboutRight, {1.0f, 0.0f, 0.0f}, twin.NextFloatInRange(-0.5f, 0.5f));
        Matrix3 expected = IdentityMatrix3();
        MultiplyMatrix3InPlace(expected, aboutUp);
        MultiplyMatrix3InPlace(expected, aboutRight);
        EXPECT_EQ(particle.orientation, expected);
        EXPECT_EQ(particle.velocity, expected.Row(2) * twin.NextFloatInRange(1.0f, 2.0f));
        const float speed = Vector3Length(particle.velocity);
        EXPECT_GE(speed, 0.999f);
        EXPECT_LE(speed, 2.001f);
        // Within the two half-angles of the forward axis.
        EXPECT_GE(particle.velocity.z / speed, std::cos(0.5f) * std::cos(0.5f) - 1e-5f);
    });
}

// Without a random angle the ring is walked in equal steps by the count
// emitted so far, starting again after each turn.
TEST(ParticleEmission, RingPlacesEvenlyWhenTheAngleIsNotRandom)
{
    ParticleEmitter_Ring emitter(nullptr);
    emitter.isSpawnAngleRandom = false;
    emitter.nonRandomSpawnLoopEmittedParticleCount = 4;
    emitter.spawnDirectionIsParallelToPlane = false;
    const GalaxyBasis identity;
    RandomStream random(kSeed);
    const Vector3 expected[] = {{10, 0, 0}, {0, 10, 0}, {-10, 0, 0}, {0, -10, 0}, {10, 0, 0}};
    for (int32_t emitted = 0; emitted < 5; ++emitted) {
        Particle particle;
        InitFresh(emitter, identity, particle, emitted, random, nullptr);
        const Vector3 where = OffsetOf(particle);
        EXPECT_NEAR(where.x, expected[emitted].x, 0.01f) << emitted;
        EXPECT_NEAR(where.y, expected[emitted].y, 0.01f) << emitted;
        EXPECT_EQ(where.z, 0.0f);
        EXPECT_EQ(particle.orientation, IdentityMatrix3());
    }
}

// Start speeds scale by the drawn radius over the largest at that angle.
TEST(ParticleEmission, RingSpeedsScaleWithTheDrawnRadius)
{
    ParticleEmitter_Ring emitter(nullptr);
    emitter.RingRadiusXMin = emitter.RingRadiusYMin = 5.0f;
    emitter.ScaleStartSpeedsByRadius = true;
    emitter.ParticleMinStartLinearSpeed = emitter.ParticleMaxStartLinearSpeed = 2.0f;
    const GalaxyBasis identity;
    RandomStream random(kSeed);
    for (int32_t i = 0; i < 50; ++i) {
        Particle particle;
        InitFresh(emitter, identity, particle, i, random, nullptr);
        const float radius = Vector3Length(OffsetOf(particle));
        ASSERT_GE(radius, 4.99f);
        ASSERT_LE(radius, 10.01f);
        // Positions below the origin carry the coarseness of a far sector.
        EXPECT_NEAR(Vector3Length(particle.velocity), 2.0f * radius / 10.0f, 0.01f);
    }
}

// Out from the ring, along it and along its normal; particles face their
// start velocity, and heights lie along the normal.
TEST(ParticleEmission, RingSpeedsRunOutAlongAndAcrossTheRing)
{
    ParticleEmitter_Ring emitter(nullptr);
    emitter.ParticleMinStartLinearSpeed = emitter.ParticleMaxStartLinearSpeed = 2.0f;
    emitter.ParticleMaxStartSpeedTangential = 3.0f;
    emitter.ParticleMaxStartSpeedRingNormal = 4.0f;
    emitter.minSpawnHeight = -1.0f;
    emitter.maxSpawnHeight = 1.0f;
    const GalaxyBasis identity;
    RandomStream random(kSeed);
    for (int32_t i = 0; i < 50; ++i) {
        Particle particle;
        InitFresh(emitter, identity, particle, i, random, nullptr);
        const Vector3 p = OffsetOf(particle);
        EXPECT_NEAR(Length2(p.x, p.y), 10.0f, 0.01f);
        EXPECT_LE(std::fabs(p.z), 1.0f);
        const Vector3 radial = NormalizedVector3({p.x, p.y, 0.0f});
        const Vector3 tangent = {-radial.y, radial.x, 0.0f};
        const Vector3 v = particle.velocity;
        EXPECT_NEAR(Dot(v, radial), 2.0f, 0.01f);
        EXPECT_NEAR(Dot(v, tangent), 3.0f, 0.01f);
        EXPECT_NEAR(v.z, 4.0f, 1e-5f);
        EXPECT_NEAR(Dot(particle.orientation.Row(2), NormalizedVector3(v)), 1.0f, 1e-5f);
    }
}

// Zero radii leave no ratio to scale by and no outward direction: speeds
// stay unscaled and nothing becomes NaN.
TEST(ParticleEmission, ShapesOfZeroRadiusStayFinite)
{
    ParticleEmitter_Ring ring(nullptr);
    ring.RingRadiusXMin = ring.RingRadiusXMax = ring.RingRadiusYMin = ring.RingRadiusYMax = 0.0f;
    ring.ScaleStartSpeedsByRadius = true;
    ring.ParticleMaxStartSpeedRingNormal = 2.0f;
    ParticleEmitter_Sphere sphere(nullptr);
    sphere.SphereRadiusXMin = sphere.SphereRadiusXMax = sphere.SphereRadiusYMin = sphere.SphereRadiusYMax =
        sphere.SphereRadiusZMin = sphere.SphereRadiusZMax = 0.0f;
    sphere.ScaleStartSpeedsByRadius = true;
    sphere.ParticleMinStartLinearSpeed = sphere.ParticleMaxStartLinearSpeed = 2.0f;
    const GalaxyBasis identity;
    RandomStream random(kSeed);
    const ParticleEmitter* const emitters[] = {&ring, &sphere};
    for (const ParticleEmitter* emitter : emitters) {
        Particle particle;
        InitFresh(*emitter, identity, particle, 0, random, nullptr);
        EXPECT_EQ(particle.position, GalaxyPosition());
        EXPECT_EQ(particle.velocity, (Vector3{0.0f, 0.0f, 2.0f}));
        EXPECT_NEAR(particle.orientation.Row(2).z, 1.0f, 1e-6f);
    }
}

// The five draws (three radii, longitude, latitude) place the particle on
// the shell; the speeds follow.
TEST(ParticleEmission, SphereDrawsItsPointOnTheShell)
{
    ParticleEmitter_Sphere emitter(nullptr);
    emitter.SphereRadiusXMin = 4.0f;
    emitter.SphereRadiusXMax = 6.0f;
    emitter.SpawnAngleLatitudinalStart = 0.5f;
    emitter.SpawnAngleLatitudinalStop = 1.0f;
    emitter.ParticleMinStartLinearSpeed = emitter.ParticleMaxStartLinearSpeed = 1.0f;
    emitter.Position = {0.0f, 0.0f, 50.0f};
    EmitAgainstTwin(emitter, 50, [](const Particle& particle, RandomStream& twin) {
        const float rx = twin.NextFloatInRange(4.0f, 6.0f);
        const float ry = twin.NextFloatInRange(10.0f, 10.0f);
        const float rz = twin.NextFloatInRange(10.0f, 10.0f);
        const float longitude = twin.NextFloatInRange(0.0f, kTwoPi);
        const float latitude = twin.NextFloatInRange(0.5f, 1.0f);
        twin.NextFloatInRange(1.0f, 1.0f); // the speed
        const Vector3 onShell = {Sin(latitude) * rx * Cos(longitude), Sin(latitude) * ry * Sin(longitude),
                                 Cos(latitude) * rz};
        EXPECT_EQ(particle.position, At(Vector3{0.0f, 0.0f, 50.0f} + onShell));
        EXPECT_NEAR(Vector3Length(particle.velocity), 1.0f, 1e-5f); // the radial speed alone
    });
}

// An emitter whose particles are cut from a six-frame animation of a
// 128 x 64 texture, so every frame has corners of its own.
class AnimatedEmitter : public testing::Test {
protected:
    AnimatedEmitter()
    {
        bench.root.AddFile("Textures/Explosion.dds", "image");
        bench.root.AddFile("Textures/spark.dds", "image");
        bench.root.AddFile("TextureAnimations/Six.anim", TestKit::TextureAnimationFile(6));
        bench.device.images[u"Explosion.dds"] = Platform::TextureDescription{128, 64, 1, 2};
        texturesBefore = GetTextureSystem().FileTextureCount();
        definition.name = u"Blast";
        emitter = definition.CreateEmitter(kParticleEmitterPoint);
        emitter->textureAnimationName = u"Six.anim";
    }

    TestKit::RenderBench bench;
    ParticleSimulationDefinition definition;
    ParticleEmitter* emitter = nullptr;
    int32_t texturesBefore = 0;
};

// The spawn frame: the first, the one after the last handed out (wrapped),
// or a random one; the particle keeps no frame number of its own.
TEST_F(AnimatedEmitter, NewParticlesStartOnTheirSpawnFrame)
{
    emitter->LoadResources();
    const TextureAnimation& animation = emitter->GetTextureAnimation();
    ASSERT_EQ(animation.frames.Count(), 6);
    EXPECT_EQ(emitter->PrimaryTexture(), animation.texture);
    struct Case {
        int32_t spawnType;
        int32_t lastFrame;
        int32_t frame; // -1: drawn
    };
    const Case cases[] = {
        {kTextureAnimationSpawnFirstFrame, 3, 0},      {kTextureAnimationSpawnSequentialFrames, 2, 3},
        {kTextureAnimationSpawnSequentialFrames, 5, 0}, {kTextureAnimationSpawnRandomFrames, 4, -1},
        {kTextureAnimationSpawnInvalid, 4, 0},
    };
    const GalaxyBasis identity;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spawnType);
        emitter->textureAnimationSpawnType = c.spawnType;
        RandomStream random(kSeed);
        RandomStream twin(kSeed);
        const int32_t frame = c.frame >= 0 ? c.frame : twin.RandomIndex(6);
        twin.NextFloat(); // the cone's two turns and the speed
        twin.NextFloat();
        twin.NextFloat();
        int32_t lastFrame = c.lastFrame;
        Particle particle;
        emitter->InitParticle(identity, nullptr, particle, lastFrame, 0, random);
        EXPECT_EQ(lastFrame, frame);
        EXPECT_EQ(particle.texCoords, animation.frames[frame]);
        EXPECT_EQ(particle.frameIndex, -1);
        EXPECT_EQ(random, twin);
    }
    emitter->ReleaseResources();
    EXPECT_EQ(emitter->GetTextureAnimation().texture, nullptr);
    EXPECT_EQ(emitter->GetTextureAnimation().frames.Count(), 0);
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), texturesBefore);

    // Without an animation a particle spans the whole texture.
    int32_t lastFrame = 2;
    Particle particle;
    RandomStream random(kSeed);
    emitter->InitParticle(identity, nullptr, particle, lastFrame, 0, random);
    EXPECT_EQ(particle.texCoords, TextureQuad{});
    EXPECT_EQ(lastFrame, 2);
}

// Both a texture and an animation: said once at load, both kept, and the
// animation's texture is the one drawn.
TEST_F(AnimatedEmitter, ATextureAndAnAnimationTogetherAreReported)
{
    emitter->SetTextureName(0, u"spark");
    TestKit::ReportCapture capture;
    emitter->LoadResources();
    EXPECT_EQ(capture.Text(),
              "Blast: ParticleEmitter has both a Primary Texture and a TextureAnimation set. Only one can be used.");
    ASSERT_NE(emitter->TextureAt(0), nullptr);
    EXPECT_EQ(emitter->PrimaryTexture(), emitter->GetTextureAnimation().texture);
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), texturesBefore + 2);
    emitter->ReleaseResources();
    EXPECT_EQ(GetTextureSystem().FileTextureCount(), texturesBefore);

    capture.Clear();
    emitter->textureAnimationName.Clear();
    emitter->LoadResources();
    EXPECT_EQ(capture.Text(), "");
    EXPECT_EQ(emitter->PrimaryTexture(), emitter->TextureAt(0));
    emitter->ReleaseResources();
}

} // namespace
} // namespace Tarv
