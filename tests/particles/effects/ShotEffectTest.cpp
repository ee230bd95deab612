/*
 * Checks missiles, projectiles on a straight path and shield flashes by stepping the shared effect
 * system through chosen frame times. The fixture fills one spawn record for each kind of shot, and
 * a test changes what it needs before it calls Create. A created shot starts on a first frame of
 * zero length, the next update launches it, and later updates move it. Update moves a shot and
 * sets its state, while Process drops one that has arrived, so the tests read an arrived shot
 * between those two calls.
 */
#include "media/mesh/Mesh.h"
#include "particles/effects/AttachedEffect.h"
#include "particles/effects/EffectSystem.h"
#include "particles/effects/LinearPathEffect.h"
#include "particles/effects/MissileEffect.h"
#include "particles/effects/ShieldEffect.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "support/EffectTesting.h"
#include "support/MathPrinters.h"
#include "support/ParticleTesting.h"
#include "support/RenderTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

GalaxyPosition At(float x, float y, float z)
{
    return GalaxyPosition(0, 0, 0, Vector3{x, y, z});
}

// A shooter at the origin looking along z, a target, and the endless
// particle file "Trail" that the shots carry.
class ShotEffectTest : public ::testing::Test {
protected:
    ShotEffectTest()
    {
        sounds.Load({{}, {TestKit::EffectRecord(u"Ping")}, {}});
        TestKit::AddEffectParticleFile(sounds.root, "Trail", 1.0f, true);
        missile.definition = &trail;
        missile.shooter = &shooter;
        missile.target = &target;
        missile.slowTurnRate = 10.0f;
        // Far above what the first missile test uses up, so its slow turn lasts until arrival and
        // the homing state is not entered. The wall clock test sets its own limit.
        missile.maxSlowTurnTime = 100.0f;
        missile.speed = 100.0f;
        path.definition = &trail;
        path.shooter = &shooter;
        path.target = &target;
        path.speed = 50.0f;
    }

    // One frame: the update of the game time, then the draw step.
    void Frame(float seconds)
    {
        system.Update(seconds);
        system.Process();
    }

    TestKit::SoundBench sounds;
    TestKit::ParticleBench particles;
    TestKit::EffectBench effects;
    // Must stay below effects: members are initialised in the order they are declared, and both
    // initialisers call Make on that bench.
    TestKit::EffectThing& shooter = effects.Make();
    TestKit::EffectThing& target = effects.Make();
    EffectSystem& system = GetEffectSystem();
    ParticleSimulationDefinitionRef trail{u"Trail"};
    MissileEffectSpawn missile;
    LinearPathEffectSpawn path;
};

TEST_F(ShotEffectTest, AMissileThatSkipsTheStraightFlightArrivesWhileTurning)
{
    target.renderBasis.position = At(0.0f, 0.0f, 247.0f);
    missile.startTurningDistance = 0.05f;
    MissileEffect* effect = MissileEffect::Create(0.0f, missile);
    ASSERT_NE(effect, nullptr);
    AttachedEffectSpawn hit;
    InitAttachedEffectParams(hit, GalaxyPositionOffset(), AttachedEffect::kOneShot, &trail, &target,
                             GalaxyOrientation(), u"");
    AttachedEffect* child = AttachedEffect::CreateWeaponHitEffect(0.0f, effect, hit);
    ASSERT_NE(child, nullptr);

    GalaxyBasis frame;
    EXPECT_FALSE(effect->controller.GetTransform(frame)) << "not started";
    Frame(0.0f);
    ASSERT_TRUE(effect->started);
    ASSERT_NE(effect->controller.simulation, nullptr);
    EXPECT_EQ(effect->controller.state, MissileEffect::kLaunch);

    std::vector<int32_t> states;
    // Process may drop the missile at the end of a pass, so the live count is tested before effect
    // is read again. The limit of 40 ends the loop if the missile does not arrive.
    for (int32_t i = 0; i < 40 && system.missiles.LiveCount() > 0; ++i) {
        system.Update(0.1f);
        if (states.empty() || states.back() != effect->controller.state)
            states.push_back(effect->controller.state);
        if (effect->controller.state == MissileEffect::kArrived) {
            // The first update only launches, so index 25 is the twenty-fifth move of 100 x 0.1 =
            // 10 units. Move 24 ends at 240, seven short of the target; move 25 would reach 250,
            // three past 247 and so within five.
            EXPECT_EQ(i, 25) << "ten units a frame; within five of the target";
            // Put on the target point itself.
            EXPECT_EQ(effect->controller.current.position, At(0.0f, 0.0f, 247.0f));
            EXPECT_FALSE(effect->controller.GetTransform(frame));
            // The missile has arrived but Process has not yet run, so the attached hit must still
            // be waiting.
            EXPECT_FALSE(child->started);
        } else if (effect->controller.state == MissileEffect::kSlowTurn) {
            ASSERT_TRUE(effect->controller.GetTransform(frame));
            EXPECT_EQ(frame.position, effect->controller.current.position);
        }
        system.Process();
    }
    // A state is recorded when it differs from the last one recorded, so this is the sequence of
    // changes. The launch state was seen before the loop, and the straight flight is absent
    // because its distance is only 0.05.
    EXPECT_EQ(states, (std::vector<int32_t>{MissileEffect::kSlowTurn, MissileEffect::kArrived}));
    EXPECT_EQ(system.missiles.LiveCount(), 0);
    Frame(0.0f);
    EXPECT_TRUE(child->started) << "the hit starts once the missile is gone";
}

TEST_F(ShotEffectTest, AMissileFliesStraightTurnsSlowlyThenHomesOnTheWallClock)
{
    target.renderBasis.position = At(500.0f, 0.0f, 40.0f);
    missile.startTurningDistance = 30.0f;
    missile.slowTurnRate = 0.1f;
    missile.maxSlowTurnTime = 1.0f;
    MissileEffect* effect = MissileEffect::Create(0.0f, missile);
    ASSERT_NE(effect, nullptr);
    Frame(0.0f);
    Frame(0.1f); // launch
    EXPECT_EQ(effect->controller.state, MissileEffect::kStraight);
    EXPECT_EQ(effect->controller.launchBasis.position, At(0.0f, 0.0f, 0.0f));
    // The launching frame leaves the missile where it was, so these are the first three moves of
    // ten units. At exactly 30 the state is still straight; the change comes with the following
    // step.
    for (const float z : {10.0f, 20.0f, 30.0f}) {
        Frame(0.1f);
        EXPECT_EQ(effect->controller.current.position, At(0.0f, 0.0f, z));
        EXPECT_EQ(effect->controller.state, MissileEffect::kStraight);
    }
    Frame(0.1f);
    EXPECT_EQ(effect->controller.state, MissileEffect::kSlowTurn) << "past 30 from the launch";

    // However much game time passes, the turn lasts a second of wall clock.
    for (int32_t i = 0; i < 5; ++i)
        Frame(0.1f);
    EXPECT_EQ(effect->controller.state, MissileEffect::kSlowTurn);
    // Moves the tick source, not the game time, by 1.5, which is past the limit of 1.0. The next
    // update notices this and goes over to homing.
    sounds.ticks.Advance(1.5);
    Frame(0.1f);
    EXPECT_EQ(effect->controller.state, MissileEffect::kHoming);

    // Process is left out so that the arrived missile stays readable after the loop. A hundred
    // moves of ten units cover 1000, well beyond the target some 500 away.
    for (int32_t i = 0; i < 100 && effect->controller.state != MissileEffect::kArrived; ++i) {
        system.Update(0.1f);
        if (effect->controller.state == MissileEffect::kHoming) {
            // GetOffsetTo yields the vector from its argument to the object it is called on, so
            // this one points from the missile to the target.
            const Vector3 toTarget = target.renderBasis.position.GetOffsetTo(effect->controller.current.position);
            // Row 2 is the forward axis. A dot product above 0.999 keeps it within about 2.6
            // degrees of the line to the target.
            EXPECT_GT(Dot(NormalizedVector3(toTarget), effect->controller.current.orientation.Row(2)), 0.999f);
        }
    }
    EXPECT_EQ(effect->controller.state, MissileEffect::kArrived);
    EXPECT_EQ(effect->controller.current.position, At(500.0f, 0.0f, 40.0f));
}

TEST_F(ShotEffectTest, AShotWithoutASimulationArrivesAtOnce)
{
    ParticleSimulationDefinitionRef missing{u"Nothing"};
    missile.definition = &missing;
    path.definition = &missing;
    path.destination = At(0.0f, 0.0f, 100.0f);
    TestKit::ReportCapture reports;
    ASSERT_NE(MissileEffect::Create(0.0f, missile), nullptr);
    ASSERT_NE(LinearPathEffect::Create(0.0f, path), nullptr);
    Frame(0.0f);
    Frame(0.1f);
    EXPECT_EQ(system.missiles.LiveCount(), 0);
    EXPECT_EQ(system.linearPaths.LiveCount(), 0);
}

TEST_F(ShotEffectTest, ShotsAreMadeWhenAViewSeesTheShooterOrTheTarget)
{
    effects.Hide(shooter);
    effects.Hide(target);
    EXPECT_EQ(MissileEffect::Create(0.0f, missile), nullptr);
    EXPECT_EQ(LinearPathEffect::Create(0.0f, path), nullptr);
    // Stamping the target with the current frame is enough, while the shooter stays hidden.
    target.rows[0].potentialStamp = TestKit::EffectBench::kFrame;
    EXPECT_NE(MissileEffect::Create(0.0f, missile), nullptr);
    EXPECT_NE(LinearPathEffect::Create(0.0f, path), nullptr);
}

TEST_F(ShotEffectTest, AProjectileArrivesExactlyOnItsDestination)
{
    path.destination = At(0.0f, 0.0f, 100.0f);
    LinearPathEffect* effect = LinearPathEffect::Create(0.0f, path);
    ASSERT_NE(effect, nullptr);
    Frame(0.0f);
    Frame(0.5f); // sets out
    ASSERT_TRUE(effect->controller.initialised);
    EXPECT_EQ(effect->controller.current.position, At(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(effect->controller.current.orientation, IdentityMatrix3());
    // Each step is 50 x 0.5 = 25 units, counted from the frame after the one that sets out.
    for (const float z : {25.0f, 50.0f, 75.0f}) {
        Frame(0.5f);
        EXPECT_EQ(effect->controller.current.position, At(0.0f, 0.0f, z));
    }
    system.Update(0.5f); // the remaining 25 is exactly the step
    EXPECT_TRUE(effect->controller.arrived);
    EXPECT_EQ(effect->controller.current.position, At(0.0f, 0.0f, 100.0f));
    system.Process();
    EXPECT_EQ(system.linearPaths.LiveCount(), 0);
}

TEST_F(ShotEffectTest, AProjectileMayStartAtItsTarget)
{
    target.renderBasis.position = At(0.0f, 0.0f, 200.0f);
    path.startsAtShooter = false;
    path.startOffset = GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, Vector3{0.0f, 10.0f, 0.0f});
    path.destination = At(0.0f, 10.0f, 0.0f);
    LinearPathEffect* effect = LinearPathEffect::Create(0.0f, path);
    ASSERT_NE(effect, nullptr);
    Frame(0.0f);
    Frame(0.1f);
    EXPECT_EQ(effect->controller.current.position, At(0.0f, 10.0f, 200.0f));
    EXPECT_EQ(effect->controller.current.orientation.Row(2), (Vector3{0.0f, 0.0f, -1.0f}));
    Frame(0.1f);
    EXPECT_EQ(effect->controller.current.position, At(0.0f, 10.0f, 195.0f));
    EXPECT_EQ(effect->controller.GetRenderEntity(), nullptr);
    TestKit::EffectThing& star = effects.Make();
    // Set after the effect was created and still found, so the entity is looked up through the
    // shooter when asked for, even for a shot that begins at the target.
    shooter.renderEntity = &star;
    EXPECT_EQ(effect->controller.GetRenderEntity(), &star) << "lit as the shooter is";
}

TEST_F(ShotEffectTest, TheDebugViewDrawsTheAxesAndThePath)
{
    TestKit::RenderBench render;
    effects.game.cameras[0].position = At(0.0f, 0.0f, -10.0f);
    path.destination = At(0.0f, 0.0f, 100.0f);
    LinearPathEffect* effect = LinearPathEffect::Create(0.0f, path);
    ASSERT_NE(effect, nullptr);
    // Throws away the draws recorded so far, so that the next call returns those of DrawDebug
    // alone.
    render.TakeDraws();
    effect->DrawDebug();
    const std::vector<Platform::DrawRecord> draws = render.TakeDraws();
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].worldVertices.size(), 8u);
    EXPECT_EQ(draws[0].buffers.batchState, 1);
    // The path is the last pair of the eight vertices, behind the six of the axes.
    const Platform::WorldVertex& start = draws[0].worldVertices[6];
    const Platform::WorldVertex& end = draws[0].worldVertices[7];
    // Vertices are relative to the camera: with the camera at z = -10, the start at 0 becomes 10
    // and the end at 100 becomes 110.
    EXPECT_EQ((Vector3{start.x, start.y, start.z}), (Vector3{0.0f, 0.0f, 10.0f}));
    EXPECT_EQ((Vector3{end.x, end.y, end.z}), (Vector3{0.0f, 0.0f, 110.0f}));
    EXPECT_EQ(start.colour, Color::Named(NamedColor::Green).ToARGB());
    EXPECT_EQ(end.colour, Color::Named(NamedColor::Red).ToARGB());
    EXPECT_EQ(draws[0].worldVertices[1].colour, Color::Named(NamedColor::Red).ToARGB());
}

TEST_F(ShotEffectTest, AShieldFlashPlaysItsSoundAndDrawsForThreeSeconds)
{
    TestKit::RenderBench render;
    effects.game.cameras[0] = SceneCamera();
    Mesh shieldMesh{MeshLoadOptions{}};
    target.shieldMesh = &shieldMesh;
    ShieldEffectSpawn spawn{&target, Vector3{0.0f, 0.0f, 5.0f}, 0, u"Ping"};
    ShieldEffect* shield = ShieldEffect::Create(0.0f, nullptr, spawn);
    ASSERT_NE(shield, nullptr);
    // Reading also clears the recorded calls, so each use answers for the frames since the
    // previous one and must be called just once per check.
    auto drawn = [&render] {
        const bool began = !render.Calls("BeginEffect KX_ShieldImpact.fx").empty();
        render.device.calls.clear();
        return began;
    };
    render.device.calls.clear();
    Frame(0.0f);
    EXPECT_TRUE(drawn());
    ASSERT_EQ(sounds.device.Voices().size(), 1u);
    EXPECT_FLOAT_EQ(sounds.device.Voices().begin()->second.position[2], 5.0f);

    struct Case {
        const char* what;
        bool inView;
        bool rendered;
        bool hasMesh;
        bool drawn;
    };
    // The first three cases each take away one condition, which stops the drawing but does not end
    // the effect. The last restores all of them, as the frames after the loop depend on it.
    for (const Case c : {Case{"out of view", false, true, true, false}, Case{"not rendered", true, false, true, false},
                         Case{"no shield mesh", true, true, false, false}, Case{"all there", true, true, true, true}}) {
        target.rows[0].inViewStamp = c.inView ? TestKit::EffectBench::kFrame : 0;
        target.shieldRendered = c.rendered;
        target.shieldMesh = c.hasMesh ? &shieldMesh : nullptr;
        Frame(0.5f);
        EXPECT_EQ(drawn(), c.drawn) << c.what;
    }
    // Four cases of 0.5 seconds and this one second add up to 3.0. These values are exact in
    // binary, so the age can be compared for equality.
    Frame(1.0f);
    EXPECT_EQ(shield->Age(), 3.0f);
    EXPECT_TRUE(drawn()) << "at exactly three seconds it still draws";
    Frame(0.01f);
    EXPECT_FALSE(drawn());
    EXPECT_EQ(system.shields.LiveCount(), 0);
}

} // namespace
} // namespace Tarv
