/*
 * Follows effects attached to a ship from their spawn record to their end. A create function puts
 * the effect in the pool of its kind, or gives null when it would not be seen; the effect system's
 * Process then starts it and later removes it, while Update carries its sound along with the ship.
 * One-shots end with their simulation, whereas kept-alive effects wait for their owner to start
 * the simulation and stay until they are marked as stopped. The sound, particle and effect benches
 * supply the shared systems these steps run through.
 */
#include "particles/effects/AttachedEffect.h"

#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSystem.h"
#include "particles/simulation/ParticleSimulation.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"
#include "particles/simulation/ParticleSystem.h"
#include "support/EffectTesting.h"
#include "support/ParticleTesting.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

namespace Tarv {
namespace {

// A ship seen by the one view, two particle files ("Spark" ends after half
// a second, "Flame" never ends by itself) and two sounds ("Boom" once,
// "Engine" looping).
class AttachedEffectTest : public ::testing::Test {
protected:
    AttachedEffectTest()
    {
        // Both fade times are set because the kept-alive test watches this sound fade in both
        // directions and go on fading after its effect has ended.
        SoundDataPool::EffectData engine = TestKit::EffectRecord(u"Engine");
        engine.isLooping = true;
        engine.fadeInTime = 2.0f;
        engine.fadeOutTime = 1.0f;
        sounds.Load({{}, {TestKit::EffectRecord(u"Boom"), engine}, {}});
        // The particle files go into the sound bench's data root, so sounds and particles are
        // found under the same root.
        TestKit::AddEffectParticleFile(sounds.root, "Spark", 0.5f);
        TestKit::AddEffectParticleFile(sounds.root, "Flame", 0.25f, true);
    }

    // Gives a record for the ship with a zero local offset, using "Spark" unless another
    // definition is passed. The record keeps the address of the definition reference, so that
    // reference has to outlive the effect.
    AttachedEffectSpawn Spawn(int32_t mode, std::u16string_view sound = u"",
                              ParticleSimulationDefinitionRef* definition = nullptr)
    {
        AttachedEffectSpawn spawn;
        InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, Vector3{}), mode,
                                 definition ? definition : &spark, &ship, GalaxyOrientation(), sound);
        return spawn;
    }

    // Members are built in this order: the ship is made by the effect bench and the effect system
    // is fetched after it, so the benches have to stay above both.
    TestKit::SoundBench sounds;
    TestKit::ParticleBench particles;
    TestKit::EffectBench effects;
    TestKit::EffectThing& ship = effects.Make(100.0f);
    EffectSystem& system = GetEffectSystem();
    ParticleSimulationDefinitionRef spark{u"Spark"};
    ParticleSimulationDefinitionRef flame{u"Flame"};
};

TEST_F(AttachedEffectTest, KeptAliveEffectsAreMadeUnseenOneShotsAreNot)
{
    // Hiding the ship separates the two modes: the one-shot is refused, while the kept-alive
    // effect is made because its owner may need it later. The alwaysCreate flag follows from the
    // mode, as Spawn does not set it.
    effects.Hide(ship);
    EXPECT_EQ(AttachedEffect::CreateWeaponHitEffect(0.0f, nullptr, Spawn(AttachedEffect::kOneShot)), nullptr);
    AttachedEffect* kept = AttachedEffect::CreateBuffEffect(0.0f, nullptr, Spawn(AttachedEffect::kKeptAlive));
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->spawn.alwaysCreate);
    EXPECT_EQ(system.attachedBuff.LiveCount(), 1);

    // Without a view at all, even a kept-alive effect is refused, so callers have to expect null
    // in both modes.
    effects.scene.views.clear();
    EXPECT_EQ(AttachedEffect::CreateBuffEffect(0.0f, nullptr, Spawn(AttachedEffect::kKeptAlive)), nullptr);

    // Each pool its own.
    effects.scene.views = {TestKit::EffectBench::kView};
    // The view is back, and the current frame's stamp makes the ship count as seen again. Without
    // it the one-shots below would be refused, as at the start of the test.
    ship.rows[0].potentialStamp = TestKit::EffectBench::kFrame;
    using Create = AttachedEffect* (*)(float, EffectParent*, const AttachedEffectSpawn&);
    const Create creates[] = {AttachedEffect::CreateWeaponFireEffect, AttachedEffect::CreateWeaponHitEffect,
                              AttachedEffect::CreateWeaponCriticalEffect, AttachedEffect::CreatePersistentDamageEffect,
                              AttachedEffect::CreateBuffEffect, AttachedEffect::CreateExhaustEffect,
                              AttachedEffect::CreateExplosionEffect};
    for (const Create create : creates)
        ASSERT_NE(create(1.0f, nullptr, Spawn(AttachedEffect::kOneShot)), nullptr);
    // The buff pool still holds the kept-alive effect from the start of the test, so it has 2 and
    // one is taken off. A create function using the wrong pool would leave one count at 0 and
    // another at 2.
    for (const int32_t count :
         {system.attachedWeaponsFire.LiveCount(), system.attachedWeaponsHit.LiveCount(),
          system.attachedWeaponsCritical.LiveCount(), system.attachedPersistentDamage.LiveCount(),
          system.attachedBuff.LiveCount() - 1, system.attachedExhaust.LiveCount(),
          system.attachedExplosion.LiveCount()})
        EXPECT_EQ(count, 1);
}

TEST_F(AttachedEffectTest, TheSpawnRecordSetsUpTheSimulation)
{
    AttachedEffectSpawn spawn = Spawn(AttachedEffect::kOneShot, u"Boom");
    // A galaxy-space offset that is not zero differs from what Spawn fills in, so the matches
    // below show that the changed record reached the simulation.
    spawn.offset = GalaxyPositionOffset(GalaxyPositionOffset::kGalaxySpace, Vector3{1.0f, 2.0f, 3.0f});
    spawn.orientation.space = GalaxyOrientation::kRelativeSpace;
    spawn.overrideColor = 1;
    spawn.useDistanceToTarget = 1;
    spawn.useShipPhysics = 2; // only 1 turns a flag on
    AttachedEffect* effect = AttachedEffect::CreateWeaponFireEffect(0.5f, nullptr, spawn);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->startDelay, 0.5f);
    const EffectParticleSimulation& simulation = effect->simulation;
    EXPECT_EQ(simulation.entity, &ship);
    EXPECT_EQ(simulation.entityOffset.offset, (Vector3{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(simulation.entityOffset.space, GalaxyPositionOffset::kGalaxySpace);
    EXPECT_EQ(simulation.orientation.space, GalaxyOrientation::kRelativeSpace);
    EXPECT_FALSE(simulation.keptAlive);
    EXPECT_TRUE(simulation.overrideParticleColor);
    EXPECT_FALSE(simulation.useShipPhysics);
    EXPECT_TRUE(simulation.useDistanceToTarget);
    EXPECT_EQ(effect->sound.data, nullptr) << "a one-shot's sound is played, not held";

    // Filling a record clears what an earlier use left.
    InitAttachedEffectParams(spawn, spawn.offset, AttachedEffect::kOneShot, &spark, &ship, spawn.orientation, u"");
    // The three flags held 1, 2 and 1 before the record was filled again, a sum of 4.
    EXPECT_EQ(spawn.overrideColor + spawn.useShipPhysics + spawn.useDistanceToTarget, 0);
    EXPECT_FALSE(spawn.alwaysCreate);
}

TEST_F(AttachedEffectTest, AOneShotRunsItsSimulationOnceAndEndsWithIt)
{
    TestKit::TestEffectHolder holder;
    AttachedEffect* effect =
        AttachedEffect::CreateWeaponHitEffect(0.0f, nullptr, Spawn(AttachedEffect::kOneShot, u"Boom"));
    ASSERT_NE(effect, nullptr);
    // The holder is attached by hand so that its count of notices can show that the effect
    // reported its end exactly once.
    effect->holder = &holder;
    // Creation only places the effect in its pool. This first Process starts the simulation and
    // plays the sound.
    system.Process();
    ASSERT_TRUE(effect->started);
    ASSERT_TRUE(effect->simulation.IsRunning());
    EXPECT_EQ(effect->simulation.controller.simulation->definition, spark.Get());
    ASSERT_EQ(sounds.device.Voices().size(), 1u);
    EXPECT_EQ(sounds.device.Voices().begin()->second.file, u"Boom.wav");

    // Stepping the particles does not remove the effect; the Process after the simulation has run
    // out does. Nine steps fall short of the half second, and eleven in all pass it.
    particles.Step(9); // its life of half a second is not yet over
    system.Process();
    EXPECT_EQ(system.attachedWeaponsHit.LiveCount(), 1);
    particles.Step(2);
    system.Process();
    EXPECT_EQ(system.attachedWeaponsHit.LiveCount(), 0);
    EXPECT_EQ(holder.told, 1);
    EXPECT_EQ(sounds.device.Voices().size(), 1u) << "played once";
}

TEST_F(AttachedEffectTest, AOneShotWithoutADefinitionEndsAtOnce)
{
    // Creation does not look the definition up, so it still succeeds with an unknown name. The
    // effect finds nothing to run in its first Process and is removed there, instead of staying in
    // the pool for good.
    ParticleSimulationDefinitionRef missing{u"Nothing"};
    TestKit::ReportCapture reports;
    ASSERT_NE(AttachedEffect::CreateWeaponHitEffect(0.0f, nullptr, Spawn(AttachedEffect::kOneShot, u"", &missing)),
              nullptr);
    system.Process();
    EXPECT_EQ(system.attachedWeaponsHit.LiveCount(), 0);
}

TEST_F(AttachedEffectTest, AKeptAliveEffectShowsWhatItsOwnerStartsAndGoesOnceStopped)
{
    AttachedEffect* effect =
        AttachedEffect::CreateExhaustEffect(0.0f, nullptr, Spawn(AttachedEffect::kKeptAlive, u"Engine", &flame));
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->simulation.keptAlive);
    // Unlike a one-shot, a kept-alive effect holds its looping sound itself, which lets later
    // updates move and fade it.
    ASSERT_NE(effect->sound.data, nullptr);
    system.Process();
    EXPECT_TRUE(effect->started);
    EXPECT_FALSE(effect->simulation.IsRunning()) << "its owner starts it";
    EXPECT_TRUE(effect->sound.HoldsVoice());
    EXPECT_EQ(effect->sound.targetVolume, 255.0f);

    // Not started by its owner, it shows nothing and stays.
    for (int32_t i = 0; i < 3; ++i) {
        system.Update(1.0f);
        system.Process();
    }
    EXPECT_EQ(system.attachedExhaust.LiveCount(), 1);
    // The test takes the owner's part here and starts the simulation with the looping "Flame",
    // which would not end by itself.
    effect->simulation.Start(flame);
    EXPECT_TRUE(effect->simulation.IsRunning());

    // Out of hearing, the sound fades out as it follows the owner.
    ship.rows[0].cameraDistance = 5000.0f;
    // The fade is steered by the recorded camera distance: 5000 turns the target volume to 0, and
    // 100 turns it back to 255. The voice is not dropped in between.
    system.Update(0.01f);
    EXPECT_EQ(effect->sound.targetVolume, 0.0f);
    ship.rows[0].cameraDistance = 100.0f;
    system.Update(0.01f);
    EXPECT_EQ(effect->sound.targetVolume, 255.0f);

    // Taken before the stop, so the check below shows that the effect gave back exactly its own
    // simulation.
    const int32_t simulations = particles.system.ActiveCount();
    // Setting the flag removes nothing yet; the next Process takes the effect out of its pool.
    effect->stopped = true;
    system.Process();
    EXPECT_EQ(system.attachedExhaust.LiveCount(), 0);
    EXPECT_EQ(particles.system.ActiveCount(), simulations - 1);
    // The voice went on to a copy that fades out.
    ASSERT_EQ(sounds.device.Voices().size(), 1u);
    ASSERT_EQ(GetSoundSystem().PlayingCount(), 1);
    // The effect and its sound are gone, so the fading copy has to belong to the sound system's
    // pool. Otherwise the engine would be cut off at once instead of fading over its second.
    EXPECT_TRUE(GetSoundSystem().PlayingAt(0)->poolOwned);
    EXPECT_EQ(GetSoundSystem().PlayingAt(0)->targetVolume, 0.0f);
}

TEST_F(AttachedEffectTest, AKeptAliveEffectWithAOneShotSoundPlaysItOnce)
{
    // "Boom" does not loop, so the effect must not hold it and start it again. Two rounds of
    // Process with an Update between them still leave a single voice.
    ASSERT_NE(AttachedEffect::CreateBuffEffect(0.0f, nullptr, Spawn(AttachedEffect::kKeptAlive, u"Boom")), nullptr);
    system.Process();
    system.Update(0.5f);
    system.Process();
    ASSERT_EQ(sounds.device.Voices().size(), 1u);
    EXPECT_EQ(sounds.device.Voices().begin()->second.file, u"Boom.wav");
}

TEST_F(AttachedEffectTest, TheHyperspaceExitFlashIsTheOwnersRacesInTheBuffPool)
{
    // A ship as the bench makes it has no exit effect, and the call has to pass over that quietly.
    PlayHyperspaceExitEffect(ship);
    EXPECT_EQ(system.attachedBuff.LiveCount(), 0) << "no owner";

    ship.exitEffect = &spark;
    ship.exitSound = u"Boom";
    // Effect and sound are already valid here, so being outside a galaxy is the one thing left to
    // prevent the flash.
    ship.inGalaxy = false;
    PlayHyperspaceExitEffect(ship);
    EXPECT_EQ(system.attachedBuff.LiveCount(), 0) << "not in a galaxy";

    ship.inGalaxy = true;
    PlayHyperspaceExitEffect(ship);
    ASSERT_EQ(system.attachedBuff.LiveCount(), 1);
    // The pool's list hands out a base type. The cast holds because the one effect in the pool was
    // just made as an AttachedEffect.
    const auto* effect = static_cast<const AttachedEffect*>(system.attachedBuff.Live().Front());
    EXPECT_EQ(effect->spawn.definition, &spark);
    EXPECT_EQ(effect->spawn.soundName, u"Boom");
    EXPECT_EQ(effect->spawn.mode, AttachedEffect::kOneShot);
    EXPECT_EQ(effect->spawn.offset.space, GalaxyPositionOffset::kLocalSpace);
    EXPECT_EQ(effect->spawn.offset.offset, Vector3{});
    EXPECT_EQ(effect->spawn.orientation.space, GalaxyOrientation::kRelativeSpace);
    EXPECT_EQ(effect->startDelay, 0.0f);
}

} // namespace
} // namespace Tarv
