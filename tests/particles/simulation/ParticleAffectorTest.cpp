/*
 * Runs single particle affectors over hand-placed particles and compares the resulting size,
 * colour, force or kill flag with worked values. Add makes a particle and links it into the list,
 * and Apply runs an affector over that whole list at time 0. Tests that need the active window or
 * a turned world frame go through ApplyIfActive instead. Drag, jitter and the linear forces are
 * expected as force times step over mass, and random draws are checked against a second stream
 * with the same seed.
 */
#include "foundation/RandomStream.h"
#include "foundation/space/GalaxyBasis.h"
#include "particles/simulation/ParticleAffectors.h"
#include "particles/simulation/ParticleEmitter_Point.h"
#include "support/MathPrinters.h"

#include <gtest/gtest.h>

#include <deque>

namespace Tarv {
namespace {

constexpr int32_t kAffectorSeed = 77;

// A few particles in one list, made by one emitter, as a simulation holds them.
class Affecting : public testing::Test {
protected:
    Particle& Add(float age, const Vector3& position = {}, const Vector3& velocity = {})
    {
        Particle& particle = particles_.emplace_back();
        particle.age = age;
        particle.lifeTime = 10.0f;
        // Not 1, so that a missing division by the mass shows up in the expected forces.
        particle.mass = 2.0f;
        particle.position = GalaxyPosition(0, 0, 0, position);
        particle.velocity = velocity;
        particle.emitter = &emitter_;
        list_.PushBack(&particle);
        return particle;
    }
    void Apply(const ParticleAffector& affector, float step = 0.5f, float intensity = 1.0f)
    {
        affector.Apply(list_, identity_, ParticleStep{step, 0.0f, intensity, random_});
    }

    ParticleEmitter_Point emitter_{nullptr};
    // A deque keeps its elements in place when it grows at the end. The list holds pointers to
    // them and tests keep the references Add returns, which a growing vector would invalidate.
    std::deque<Particle> particles_;
    ParticleList list_;
    GalaxyBasis identity_;
    RandomStream random_{kAffectorSeed};
};

// Active from StartTime up to, not including, the end of a finite life.
TEST_F(Affecting, TheActiveWindowEndsBeforeItsEnd)
{
    ParticleAffector_LinearInflate affector(nullptr);
    affector.StartTime = 2.0f;
    affector.HasInfiniteLifeTime = false;
    affector.TotalLifeTime = 1.0f;
    EXPECT_FALSE(affector.IsActiveAt(1.99f));
    EXPECT_TRUE(affector.IsActiveAt(2.0f));
    EXPECT_TRUE(affector.IsActiveAt(2.99f));
    EXPECT_FALSE(affector.IsActiveAt(3.0f));
    affector.HasInfiniteLifeTime = true;
    EXPECT_TRUE(affector.IsActiveAt(3000.0f));
    // Being disabled overrides the time window, even with an infinite life.
    affector.Enabled = false;
    EXPECT_FALSE(affector.IsActiveAt(2.5f));

    Particle& particle = Add(0.0f);
    particle.width = 1.0f;
    const GalaxyBasis world;
    // The step is 1 second long at time 2.5. While disabled the affector reports false and leaves
    // the width alone; once enabled, its default rate of 1 takes the width from 1 to 2.
    EXPECT_FALSE(affector.ApplyIfActive(list_, identity_, world, ParticleStep{1.0f, 2.5f, 1.0f, random_}));
    EXPECT_EQ(particle.width, 1.0f);
    affector.Enabled = true;
    EXPECT_TRUE(affector.ApplyIfActive(list_, identity_, world, ParticleStep{1.0f, 2.5f, 1.0f, random_}));
    EXPECT_EQ(particle.width, 2.0f);
}

// The young threshold admits ages below 0.5 and the old one ages above it, and age 0.5 itself
// fails both. With both in use a particle must pass both, which no age can when the two thresholds
// are equal.
TEST_F(Affecting, AgeThresholdsPickTheParticles)
{
    struct Case {
        bool young;
        bool old;
        bool affected[3]; // ages 0.25, 0.5, 0.75
    };
    const Case cases[] = {
        {false, false, {true, true, true}},
        {true, false, {true, false, false}},
        {false, true, {false, false, true}},
        {true, true, {false, false, false}},
    };
    for (const Case& c : cases) {
        ParticleAffector_LinearBoundedInflate affector(nullptr);
        affector.UseYoungParticleAffectThreshold = c.young;
        affector.YoungParticleAffectThreshold = 0.5f;
        affector.UseOldParticleAffectThreshold = c.old;
        affector.OldParticleAffectThreshold = 0.5f;
        const float ages[] = {0.25f, 0.5f, 0.75f};
        for (int32_t i = 0; i < 3; ++i) {
            Particle particle;
            particle.age = ages[i];
            EXPECT_EQ(affector.Affects(particle), c.affected[i]) << c.young << c.old << i;
        }
    }
}

// The swing runs from start to end in the first period and back in the next.
TEST_F(Affecting, ColorOscillatorSwingsBackAndForth)
{
    emitter_.ParticleStartColor.alpha = 0.5f;
    ParticleAffector_ColorOscillator affector(nullptr);
    affector.StartColor = {0.0f, 0.0f, 0.0f, 0.0f};
    affector.StartAlpha = 0.0f;
    affector.EndColor = {1.0f, 0.5f, 0.25f, 1.0f};
    affector.EndAlpha = 1.0f;
    Particle& forwards = Add(0.25f);
    Particle& backwards = Add(1.25f);
    Apply(affector);
    // At age 0.25 the swing is a quarter of the way, and the alpha is further scaled by the
    // emitter's 0.5: 0.25 x 0.5 = 0.125.
    EXPECT_EQ(forwards.colour, (Color{0.25f, 0.125f, 0.0625f, 0.125f}));
    // Age 1.25 is a quarter into the way back, so the blend is 1 - 0.25 = 0.75.
    EXPECT_EQ(backwards.colour, (Color{0.75f, 0.375f, 0.1875f, 0.375f}));
}

// The defaults are under test here. The results fit a swing from 1 to 3 in one second: 1 + 0.25 x
// 2 = 1.5 on the way out, and 2 half way back at age 1.5.
TEST_F(Affecting, SizeOscillatorSwingsBackAndForth)
{
    ParticleAffector_SizeOscillator affector(nullptr);
    Particle& forwards = Add(0.25f);
    Particle& backwards = Add(1.5f);
    Apply(affector);
    EXPECT_EQ(forwards.width, 1.5f);
    EXPECT_EQ(forwards.height, 1.5f);
    EXPECT_EQ(backwards.width, 2.0f);
    EXPECT_EQ(backwards.height, 2.0f);
}

// Relative to the emitter's start alpha; the fade-out wins where both apply.
TEST_F(Affecting, FadeInThenFadeOut)
{
    emitter_.ParticleStartColor.alpha = 0.8f;
    ParticleAffector_Fade affector(nullptr);
    affector.DoFadeIn = true;
    Particle& both = Add(0.75f);
    both.lifeTime = 1.5f;
    Particle& fadingIn = Add(0.25f);
    Particle& fadingOut = Add(9.5f);
    Particle& middle = Add(5.0f);
    middle.colour.alpha = 0.3f;
    Apply(affector);
    // At age 0.75 of 1.5 either fade alone gives 0.75. The two are not multiplied together, which
    // would give 0.5625.
    EXPECT_FLOAT_EQ(both.colour.alpha, 0.75f * 0.8f);
    EXPECT_FLOAT_EQ(fadingIn.colour.alpha, 0.25f * 0.8f);
    EXPECT_FLOAT_EQ(fadingOut.colour.alpha, 0.5f * 0.8f);
    // Outside both fades the particle keeps the alpha it already had rather than being reset to
    // the emitter's 0.8.
    EXPECT_EQ(middle.colour.alpha, 0.3f);
}

// Against the motion, by the square of the speed; slow particles feel none.
TEST_F(Affecting, DragOpposesFastParticles)
{
    ParticleAffector_Drag affector(nullptr);
    affector.DragCoefficient = 0.5f;
    Particle& fast = Add(0.0f, {}, {0.0f, 4.0f, 0.0f});
    Particle& slow = Add(0.0f, {}, {0.03f, 0.0f, 0.0f});
    Apply(affector, 0.5f);
    // The force is 0.5 x 4 x 4 = 8 against the motion; over half a second and for a mass of 2 this
    // adds -2.
    EXPECT_EQ(fast.forceAccumulator, (Vector3{0.0f, -0.5f * 16.0f * 0.5f / 2.0f, 0.0f}));
    EXPECT_EQ(slow.forceAccumulator, Vector3{});
}

TEST_F(Affecting, JitterPushesOneWayForAllOrEachItsOwnWay)
{
    ParticleAffector_Jitter affector(nullptr);
    affector.JitterForce = 4.0f;
    Particle& first = Add(0.0f);
    Particle& second = Add(0.0f);
    // The twin starts from the same seed, so it repeats the affector's draws provided they are
    // taken in the same order: one direction for each particle, first to last.
    RandomStream twin(kAffectorSeed);
    Apply(affector, 0.5f);
    EXPECT_EQ(first.forceAccumulator, twin.GetRandomUnitVector() * (4.0f * 0.5f / 2.0f));
    EXPECT_EQ(second.forceAccumulator, twin.GetRandomUnitVector() * (4.0f * 0.5f / 2.0f));
    EXPECT_NE(first.forceAccumulator, second.forceAccumulator);

    // Forces add up in the accumulator, so it is emptied before the second run.
    first.forceAccumulator = second.forceAccumulator = {};
    affector.UseCommonForce = true;
    Apply(affector, 0.5f);
    EXPECT_EQ(first.forceAccumulator, twin.GetRandomUnitVector() * 1.0f);
    EXPECT_EQ(second.forceAccumulator, first.forceAccumulator);
    // Equal streams show that the common force took a single draw for both particles.
    EXPECT_EQ(random_, twin);
}

// Strictly inside the distance, measured in the frame the particles live
// in; for particles in the galaxy the point turns with the controller.
TEST_F(Affecting, KillParticlesNearPointKillsStrictlyInside)
{
    ParticleAffector_KillParticlesNearPoint affector(nullptr);
    affector.Point = {0.0f, 0.0f, 5.0f};
    affector.Distance = 1.0f;
    Particle& inside = Add(0.0f, {0.0f, 0.0f, 5.5f});
    Particle& onEdge = Add(0.0f, {0.0f, 0.0f, 6.0f});
    Apply(affector);
    EXPECT_TRUE(inside.killed);
    EXPECT_FALSE(onEdge.killed);

    // A controller frame at (100, 0, 0) turned so that its forward is +x.
    GalaxyBasis world;
    // Rows 0 and 2 are the right and forward axes. The point five units ahead thus lands at 100 +
    // 5 = 105 on the x axis, exactly where the next particle is put.
    world.orientation.SetRow(0, {0.0f, 0.0f, -1.0f});
    world.orientation.SetRow(2, {1.0f, 0.0f, 0.0f});
    world.position = GalaxyPosition(0, 0, 0, {100.0f, 0.0f, 0.0f});
    // Selects the world frame for the point. In the identity frame the point would stay at (0, 0,
    // 5), far from that particle.
    affector.AffectAttachedParticles = false;
    Particle& ahead = Add(0.0f, {105.0f, 0.0f, 0.0f});
    EXPECT_TRUE(affector.ApplyIfActive(list_, identity_, world, ParticleStep{0.5f, 0.0f, 1.0f, random_}));
    EXPECT_TRUE(ahead.killed);
}

// The three minimum-to-maximum classes blend by the controller's intensity.
TEST_F(Affecting, IntensityBlendsMinimumToMaximum)
{
    ParticleAffector_LinearBoundedInflate inflate(nullptr);
    inflate.MinWidth = 2.0f;
    inflate.MaxWidth = 4.0f;
    inflate.MaxHeight = 8.0f;
    ParticleAffector_LinearForceInDirection push(nullptr);
    push.MinForce = 2.0f;
    push.MaxForce = 6.0f;
    push.Direction = {0.0f, 2.0f, 0.0f}; // not normalised
    ParticleAffector_LinearForceToPoint pull(nullptr);
    pull.MinForce = 2.0f;
    pull.MaxForce = 6.0f;
    pull.Point = {0.0f, 0.0f, 10.0f};
    Particle& particle = Add(0.0f);
    Apply(inflate, 0.5f, 0.5f);
    EXPECT_EQ(particle.width, 3.0f);
    // Half of the maximum 8, as the minimum height is left at its default of 0.
    EXPECT_EQ(particle.height, 4.0f);
    Apply(push, 0.5f, 0.5f);
    // The blended force is 4, and 4 x 0.5 / 2 = 1. The direction is used with its length of 2,
    // which doubles the result.
    EXPECT_EQ(particle.forceAccumulator, (Vector3{0.0f, 2.0f, 0.0f}));
    particle.forceAccumulator = {};
    Apply(pull, 0.5f, 0.5f);
    // Here the distance of 10 does not count: the pull is the same 4 x 0.5 / 2 = 1 along the unit
    // direction to the point.
    EXPECT_EQ(particle.forceAccumulator, (Vector3{0.0f, 0.0f, 1.0f}));
}

TEST_F(Affecting, LinearInflateNeverGoesNegative)
{
    ParticleAffector_LinearInflate affector(nullptr);
    affector.WidthInflateRate = -4.0f;
    affector.HeightInflateRate = 2.0f;
    Particle& particle = Add(0.0f);
    particle.width = 1.0f;
    particle.height = 1.0f;
    Apply(affector, 0.5f);
    EXPECT_EQ(particle.width, 0.0f);
    EXPECT_EQ(particle.height, 2.0f);
}

// A particle at rest two units from the axis is given the centripetal
// force and the tangential speed AngularVelocity x 2, along (out from the
// axis) x axis; one on the axis is left alone.
TEST_F(Affecting, RotateAboutAxisSteersOntoCircles)
{
    ParticleAffector_RotateAboutAxis affector(nullptr);
    affector.AngularVelocity = 1.5f;
    affector.Radius = 3.0f;
    affector.AxisOfRotation = {0.0f, 0.0f, 5.0f};
    Particle& offAxis = Add(0.0f, {2.0f, 0.0f, 7.0f});
    // Only 0.005 from the axis, which already counts as being on it; there is no usable outward
    // direction so close.
    Particle& onAxis = Add(0.0f, {0.005f, 0.0f, 1.0f});
    Apply(affector);
    const float speed = 1.5f * 2.0f;
    // The speed is 3, so the inward part is 9 / 3 = 3, divided by the set Radius and not by the
    // actual distance of 2. Neither part is scaled by the step or the mass, and the axis length of
    // 5 has no effect.
    EXPECT_EQ(offAxis.forceAccumulator, (Vector3{-speed * speed / 3.0f, -speed, 0.0f}));
    EXPECT_EQ(onAxis.forceAccumulator, Vector3{});

    // The accumulated radial and tangential parts are replaced, not added to.
    Apply(affector);
    EXPECT_EQ(offAxis.forceAccumulator, (Vector3{-speed * speed / 3.0f, -speed, 0.0f}));

    // A zero radius would divide by zero in the centripetal part, and the particle is expected to
    // get no force at all.
    affector.Radius = 0.0f;
    offAxis.forceAccumulator = {};
    Apply(affector);
    EXPECT_EQ(offAxis.forceAccumulator, Vector3{});
}

} // namespace
} // namespace Tarv
