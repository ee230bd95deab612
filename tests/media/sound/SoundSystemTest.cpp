/*
 * Drives the sound system through a test bench that supplies the data files, the clock, the game
 * state and a recording device. A test starts sounds, moves time on with Update, and then compares
 * the instances, the per-record counters and the calls the device received. Starting a sound takes
 * a voice and enters the instance in the playing list; ending it must undo both, and give the
 * instance back if the pool owns it. Much of the state is set directly on the system, so the order
 * of steps within a test matters.
 */
#include "media/sound/SoundSystem.h"

#include "foundation/Core.h"
#include "media/sound/Sound.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Tarv {
namespace {

using TestKit::EffectRecord;
using TestKit::MusicRecord;
using TestKit::ReportCapture;

class SoundSystemTest : public ::testing::Test {
protected:
    // Builds one record for each rule under test: a respawn time shared by a group, a limit of two
    // at once, a loop with fades and a threshold, a single dialogue line, and a type that did not
    // convert.
    SoundSystemTest()
    {
        SoundDataPool::EffectData respawning = EffectRecord(u"Laser");
        respawning.minRespawnTime = 2.0f;
        respawning.alternateGroup = u"Lasers";
        SoundDataPool::EffectData alternate = EffectRecord(u"LaserB");
        alternate.alternateGroup = u"Lasers";
        alternate.minRespawnTime = 2.0f;
        SoundDataPool::EffectData pair = EffectRecord(u"Pair");
        pair.maxNumPlayingSimultaneously = 2;
        SoundDataPool::EffectData fading = EffectRecord(u"Engine");
        fading.isLooping = true;
        // Fading in runs from 1 to 255 over two seconds, 127 per second; fading out from 255 takes
        // one second, 255 per second. The fade tests rely on these numbers.
        fading.fadeInTime = 2.0f;
        fading.fadeOutTime = 1.0f;
        fading.threshold = 500.0f;
        SoundDataPool::DialogueData line;
        line.name = u"Hello";
        line.fileName = u"Hello.wav";
        bench.Load({{MusicRecord(u"Theme"), MusicRecord(u"MUSIC_FRONTEND")},
                    {EffectRecord(u"Boom"), respawning, alternate, pair, fading, EffectRecord(u"Click", SoundType::UI),
                     EffectRecord(u"BUTTONPRESS", SoundType::UI), EffectRecord(u"Mystery", SoundType::Invalid)},
                    {line}});
    }

    // The calls made on the device since the last look.
    std::vector<std::string> TakeCalls() { return std::exchange(bench.device.calls, {}); }
    // Gives the volume the device was last told, which can differ from the instance's own. A
    // missing voice reads -1, so it cannot be mistaken for a silent one at 0.
    float VoiceVolume(const Sound* instance)
    {
        const auto* voice = bench.device.FindVoice(instance->voice);
        return voice ? voice->volume : -1.0f;
    }

    TestKit::SoundBench bench;
    // Declared after bench, so the reference is taken only once the bench has been built.
    SoundSystem& sound = GetSoundSystem();
};

TEST_F(SoundSystemTest, AnEffectStartsOnAVoiceAndEndsWhenItHasPlayed)
{
    // Drops the calls made so far, so that the list below holds only those of this one start.
    TakeCalls();
    Sound* boom = sound.PlayEffect(u"Boom");
    ASSERT_NE(boom, nullptr);
    EXPECT_TRUE(boom->poolOwned);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"LoadSample Boom.wav", "AcquireVoice Boom.wav 0",
                                                     "PlayVoice 0 1"}));
    EXPECT_EQ(bench.Data(u"Boom").playingCount, 1);
    // The bench clock stands at 10 seconds when a test begins.
    EXPECT_EQ(bench.Data(u"Boom").lastPlayTime, 10.0f);
    EXPECT_EQ(sound.PlayingCount(), 1);
    // No fade-in: at full volume at once, handed over by the update.
    EXPECT_EQ(boom->volume, 255.0f);
    bench.Update();
    EXPECT_EQ(VoiceVolume(boom), 255.0f);

    // The device only marks the voice as finished. The instance, its counter and the sample are
    // released by the next update, the voice before the sample it plays.
    bench.device.FinishVoice(boom->voice);
    bench.Update();
    EXPECT_EQ(sound.PlayingCount(), 0);
    EXPECT_EQ(sound.InstancePool().Used(), 0);
    EXPECT_EQ(bench.Data(u"Boom").playingCount, 0);
    EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"ReleaseVoice 0", "ReleaseSample Boom.wav"}));
}

TEST_F(SoundSystemTest, VolumesFollowTheTypeVolumesAndTheirBase)
{
    struct Case {
        const char* what;
        const char16_t* name;
        float typeVolume;
        float volume;
        float expected;
    };
    const FixedString<256> frontEnd(u"MUSIC_FRONTEND");
    sound.frontEndTrackName = &frontEnd;
    // The result is volume times type volume times base, with base 0.8 for music and 1 for
    // effects: 255 x 0.8 = 204. Doubling the front-end track gives 408, held to 255, and at a type
    // volume of 0.25 it gives 102. For the effect 255 x 0.7 = 178.5 becomes 179.
    const Case cases[] = {
        {"music at base 0.8", u"Theme", 1.0f, 255.0f, 204.0f},
        {"the front-end track doubled, at most full", u"MUSIC_FRONTEND", 1.0f, 255.0f, 255.0f},
        {"the front-end track doubled", u"MUSIC_FRONTEND", 0.25f, 255.0f, 102.0f},
        {"rounded up", u"Theme", 0.5f, 100.0f, 40.0f},
        {"an effect", u"Boom", 0.7f, 255.0f, 179.0f},
        {"a type that did not convert", u"Mystery", 1.0f, 255.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundStereo instance;
        instance.data = &bench.Data(c.name);
        // The cases use different types, so the volume of every type is set and the case need not
        // know its index.
        for (float& volume : sound.currentVolume)
            volume = c.typeVolume;
        EXPECT_EQ(sound.ComputeVolume(instance, c.volume), c.expected);
    }
    SoundStereo none;
    EXPECT_EQ(sound.ComputeVolume(none, 255.0f), 0.0f);
    // The system keeps a pointer to a local of this test, which must be cleared before that local
    // goes out of scope.
    sound.frontEndTrackName = nullptr;
}

TEST_F(SoundSystemTest, TypeVolumesReachTheirSettingsInOneHundredAndFiftyUpdates)
{
    // With a target of 0 the interface volume, index 3, must stay where it starts while the others
    // climb.
    GetSettings().SetFloat(kSettingSoundUIVolume, 0.0f);
    for (float& volume : sound.currentVolume)
        volume = 0.0f;
    for (int32_t update = 1; update <= 150; ++update) {
        bench.Update();
        // Each update moves a volume by 1/150, so one update before the end it is at about 0.993.
        // The last step has to land exactly on the setting.
        if (update == 149) {
            EXPECT_LT(sound.currentVolume[0], 1.0f);
            EXPECT_GT(sound.currentVolume[0], 0.99f);
        }
    }
    EXPECT_EQ(sound.currentVolume[0], 1.0f);
    EXPECT_EQ(sound.currentVolume[1], 1.0f);
    EXPECT_EQ(sound.currentVolume[3], 0.0f);

    GetSettings().SetFloat(kSettingSoundMusicVolume, 0.5f);
    // Half the range takes half the updates: 75 steps of 1/150 down from 1 to 0.5.
    for (int32_t update = 0; update < 75; ++update)
        bench.Update();
    EXPECT_EQ(sound.currentVolume[0], 0.5f);
}

TEST_F(SoundSystemTest, StartsAreRefusedByTheRules)
{
    // Each case sets up a situation and names the sound that must not start.
    struct Case {
        const char* what;
        std::function<void()> setUp;
        const char16_t* refused;
    };
    const std::vector<Case> cases = {
        {"its type is silent", [this] { sound.currentVolume[1] = 0.0f; }, u"Boom"},
        {"the game is paused", [this] { sound.gamePaused = true; }, u"Boom"},
        {"the window lost the focus", [this] { sound.OnWindowActivated(false); }, u"Boom"},
        {"two play already",
         [this] {
             sound.PlayEffect(u"Pair");
             sound.PlayEffect(u"Pair");
         },
         u"Pair"},
        {"another line is spoken", [this] { sound.PlayEffect(u"Hello"); }, u"Hello"},
        {"no voice is free", [this] { bench.device.voiceLimit = 0; }, u"Boom"},
        {"the file does not load", [this] { bench.device.unloadable.insert(u"Boom.wav"); }, u"Boom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReportCapture capture;
        c.setUp();
        // Counted after the setup, because some setups start sounds of their own.
        const int32_t playing = sound.PlayingCount();
        const int32_t count = bench.Data(c.refused).playingCount;
        EXPECT_EQ(sound.PlayEffect(c.refused), nullptr);
        // A refusal leaves no trace.
        EXPECT_EQ(sound.PlayingCount(), playing);
        EXPECT_EQ(bench.Data(c.refused).playingCount, count);
        // All the sounds in these cases come from PlayEffect and so from the pool, which makes its
        // use equal to the playing count. A refused start that kept its instance would show here.
        EXPECT_EQ(sound.InstancePool().Used(), playing);

        // Undoes whatever any of the setups changed, so that each case is refused for its own
        // reason only.
        sound.StopAll();
        sound.gamePaused = false;
        sound.OnWindowActivated(true);
        sound.currentVolume[1] = 1.0f;
        bench.device.voiceLimit = 64;
        bench.device.unloadable.clear();
        // Moves on from the start times of this case, so that they do not hold back a sound in the
        // next one.
        bench.ticks.Advance(1.0);
    }
}

TEST_F(SoundSystemTest, AFileThatDoesNotLoadIsReported)
{
    bench.device.unloadable.insert(u"Boom.wav");
    ReportCapture capture;
    EXPECT_EQ(sound.PlayEffect(u"Boom"), nullptr);
    ASSERT_EQ(capture.Messages().size(), 1u);
    // Only the two ends of the message are compared; the text between them is left open.
    EXPECT_TRUE(capture.Messages()[0].starts_with(u"AudioSystem: LoadSample Failure: Unknown error : "));
    EXPECT_TRUE(capture.Messages()[0].ends_with(u"Boom.wav\n"));

    // Here the file itself is gone, which gives a different report from a device that rejects an
    // existing file.
    bench.root.RemoveFile("Sound/Click.wav");
    capture.Clear();
    EXPECT_EQ(sound.PlayEffect(u"Click"), nullptr);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_TRUE(capture.Contains("Failed to find data file 'Click.wav'"));
}

TEST_F(SoundSystemTest, SixtyFourInstancesAtMost)
{
    for (int32_t i = 0; i < SoundSystem::kMaxPlaying; ++i)
        ASSERT_NE(sound.PlayEffect(u"Boom"), nullptr) << i;
    const int32_t used = sound.InstancePool().Used();
    EXPECT_EQ(sound.PlayEffect(u"Boom"), nullptr);
    // A different record is refused as well, so the limit belongs to the whole system and not to
    // one sound.
    EXPECT_EQ(sound.PlayEffect(u"Click"), nullptr);
    // A start refused at the limit must not keep an instance from the pool.
    EXPECT_EQ(sound.InstancePool().Used(), used);
    EXPECT_EQ(sound.PlayingCount(), 64);
    sound.StopAll();
    EXPECT_EQ(sound.InstancePool().Used(), 0);
    EXPECT_EQ(bench.Data(u"Boom").playingCount, 0);
}

TEST_F(SoundSystemTest, ARespawnTimeHoldsTheSoundAndItsAlternates)
{
    ASSERT_NE(sound.PlayEffect(u"Laser"), nullptr); // at 10 s
    // Starting one sound also stamps its alternates, so the group cannot be used to get around the
    // respawn time.
    EXPECT_EQ(bench.Data(u"LaserB").lastPlayTime, 10.0f);
    // Nothing plays any more, so the refusals at 11 seconds can only come from the respawn time.
    // It ends at 10 + 2 = 12, and a start at exactly 12 is accepted.
    sound.StopAll();
    bench.ticks.SetSeconds(11.0);
    EXPECT_EQ(sound.PlayEffect(u"Laser"), nullptr);
    EXPECT_EQ(sound.PlayEffect(u"LaserB"), nullptr);
    bench.ticks.SetSeconds(12.0);
    EXPECT_NE(sound.PlayEffect(u"Laser"), nullptr);
}

TEST_F(SoundSystemTest, OneDialogueLineAtATime)
{
    Sound* line = sound.PlayEffect(u"Hello");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(sound.dialoguePlaying);
    // Time passes before the second attempt, so the line still being spoken is what refuses it.
    // Stopping that line clears the flag, and the next start succeeds without further waiting.
    bench.ticks.Advance(1.0);
    EXPECT_EQ(sound.PlayEffect(u"Hello"), nullptr);
    sound.StopSound(*line);
    EXPECT_FALSE(sound.dialoguePlaying);
    EXPECT_NE(sound.PlayEffect(u"Hello"), nullptr);
}

TEST_F(SoundSystemTest, WhilePausedTheInterfaceStillSoundsAndEffectsAreHeldSilent)
{
    Sound* boom = sound.PlayEffect(u"Boom");
    ASSERT_NE(boom, nullptr);
    // The system takes the pause over from the game during an update, not at the moment it is set.
    bench.game.paused = true;
    bench.Update();
    EXPECT_TRUE(sound.gamePaused);
    // The voice is kept and only silenced. The instance goes on, so the first update after the
    // pause brings it back at full volume.
    EXPECT_EQ(VoiceVolume(boom), 0.0f);
    EXPECT_EQ(sound.PlayEffect(u"Boom"), nullptr);
    EXPECT_NE(sound.PlayEffect(u"Click"), nullptr);

    bench.game.paused = false;
    bench.Update();
    EXPECT_EQ(VoiceVolume(boom), 255.0f);
}

TEST_F(SoundSystemTest, TheFocusStartsOnAndFollowsTheWindow)
{
    // Asks a newly built system, one that no window event has reached yet.
    EXPECT_TRUE(std::make_unique<SoundSystem>()->windowHasFocus);
    sound.OnWindowActivated(false);
    EXPECT_EQ(sound.PlayEffect(u"Boom"), nullptr);
    // With this setting off, a window without focus no longer refuses a start.
    GetSettings().SetBool(kSettingSoundStopWhenWindowLosesFocus, false);
    EXPECT_NE(sound.PlayEffect(u"Boom"), nullptr);
    GetSettings().SetBool(kSettingSoundStopWhenWindowLosesFocus, true);
    sound.OnWindowActivated(true);
    bench.ticks.Advance(1.0);
    EXPECT_NE(sound.PlayEffect(u"Boom"), nullptr);
}

TEST_F(SoundSystemTest, InterfaceSoundsByEvent)
{
    sound.PlayUISound(static_cast<int32_t>(UISoundEvent::BUTTONPRESS));
    ASSERT_EQ(sound.PlayingCount(), 1);
    EXPECT_EQ(sound.PlayingAt(0)->data->name.View(), u"BUTTONPRESS");
    sound.StopAll();
    ReportCapture capture;
    // Numbers that belong to no event are ignored: they start nothing and report nothing.
    sound.PlayUISound(7);
    sound.PlayUISound(-1);
    EXPECT_EQ(sound.PlayingCount(), 0);
    EXPECT_TRUE(capture.Messages().empty());
    sound.uiSoundsEnabled = false;
    // Lets time pass, so that the flag and not the previous start is what keeps the sound from
    // playing.
    bench.ticks.Advance(1.0);
    sound.PlayUISound(0);
    EXPECT_EQ(sound.PlayingCount(), 0);
}

TEST_F(SoundSystemTest, FadesMoveOnRealTimeAndSmallStepsAreTakenAtOnce)
{
    SoundStereo instance;
    instance.volume = 100.0f;
    // The step is only 0.05, so the volume jumps to its target and no rate is left behind. The
    // next fade then has 100.05 to cover in two seconds, a rate of -50.025.
    sound.SetFade(instance, 100.05f, 3.0f);
    EXPECT_EQ(instance.volume, 100.05f);
    EXPECT_EQ(instance.fadeRate, 0.0f);
    sound.SetFade(instance, 0.0f, 2.0f);
    EXPECT_FLOAT_EQ(instance.fadeRate, -50.025f);

    Sound* engine = sound.PlayEffect(u"Engine"); // fades in over 2 s from 1
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->volume, 1.0f);
    EXPECT_EQ(engine->fadeRate, 127.0f);
    bench.Update(1.0);
    EXPECT_EQ(engine->volume, 128.0f);
    EXPECT_EQ(VoiceVolume(engine), 128.0f);
    // 128 + 1.5 x 127 would be 318.5. The volume stops at its target of 255 and the rate returns
    // to 0, which ends the fade.
    bench.Update(1.5);
    EXPECT_EQ(engine->volume, 255.0f);
    EXPECT_EQ(engine->fadeRate, 0.0f);
}

TEST_F(SoundSystemTest, ADetachedFadeOutTakesTheVoiceAndEndsOnceSilent)
{
    // This instance belongs to the test and not to the pool. The system must be done with it
    // before it goes out of scope, which the detached fade achieves by moving the voice to a copy.
    Sound3D held;
    held.data = &bench.Data(u"Engine");
    held.position = Vector3{3.0f, 4.0f, 0.0f};
    ASSERT_TRUE(sound.Start(held, 0.0f, 255.0f));
    const int32_t voice = held.voice;
    EXPECT_EQ(bench.device.FindVoice(voice)->position[1], 4.0f);

    sound.FadeOutDetached(held);
    EXPECT_EQ(held.voice, -1);
    ASSERT_EQ(sound.PlayingCount(), 1);
    Sound* copy = sound.PlayingAt(0);
    EXPECT_NE(copy, &held);
    // The copy has to keep the kind along with the data; the cast to Sound3D below depends on it.
    EXPECT_EQ(copy->kind, Sound::kPositional);
    EXPECT_TRUE(copy->poolOwned);
    EXPECT_EQ(copy->voice, voice);
    EXPECT_EQ(static_cast<Sound3D*>(copy)->position.x, 3.0f);
    EXPECT_EQ(copy->fadeRate, -255.0f);

    bench.Update(0.5);
    // Half a second at -255 per second leaves 127.5, which reaches the device as 128.
    EXPECT_EQ(VoiceVolume(copy), 128.0f);
    bench.Update(0.5);
    EXPECT_EQ(sound.PlayingCount(), 0);
    EXPECT_EQ(sound.InstancePool().Used(), 0);
    EXPECT_EQ(bench.device.FindVoice(voice), nullptr);
    // The voice changed hands, but it was one playing sound throughout, so a single end brings the
    // counter back to 0.
    EXPECT_EQ(bench.Data(u"Engine").playingCount, 0);
}

TEST_F(SoundSystemTest, APositionalSoundStartsWithinItsThresholdAndFollowsItsPlace)
{
    // The threshold of Engine is 500. The point (300, 400, 1) lies just beyond it and is refused,
    // while (300, 400, 0) is at exactly 500 and still starts.
    EXPECT_EQ(sound.Play3DEffect(u"Engine", Vector3{300.0f, 400.0f, 1.0f}), nullptr);
    Sound3D* engine = sound.Play3DEffect(u"Engine", Vector3{300.0f, 400.0f, 0.0f});
    ASSERT_NE(engine, nullptr);
    // The owner moves a playing sound by writing its position; the device hears of it with the
    // next update.
    engine->position = Vector3{1.0f, 2.0f, 3.0f};
    bench.Update();
    const auto* voice = bench.device.FindVoice(engine->voice);
    EXPECT_EQ(voice->position[2], 3.0f);
    EXPECT_TRUE(voice->request.looping);
}

TEST_F(SoundSystemTest, AStreamIsTakenOverAtTheVolumeItHadReached)
{
    sound.globalMusic.data = &bench.Data(u"Theme");
    ASSERT_TRUE(sound.Start(sound.globalMusic, 0.0f, 200.0f));
    EXPECT_EQ(bench.device.LiveStreams(), 1);
    // From 200 to silence in 4 seconds is 50 per second, so one second later the copy is at 150.
    sound.FadeOutMusic(4.0f);
    bench.Update(1.0); // the fading copy is at 150
    Sound* copy = sound.PlayingAt(0);
    EXPECT_EQ(copy->volume, 150.0f);

    ASSERT_TRUE(sound.Start(sound.globalMusic, 2.0f, 255.0f));
    // The copy has lost its voice but stays readable until the next update returns it to the pool,
    // so it is checked before that update.
    EXPECT_EQ(copy->voice, -1);
    // Starting the same track again continues from the 150 the fading copy had reached, although a
    // fade-in was asked for. Starting lower would make an audible drop.
    EXPECT_EQ(sound.globalMusic.volume, 150.0f);
    EXPECT_EQ(bench.Data(u"Theme").playingCount, 1);
    bench.Update();
    // The copy without its voice has ended.
    ASSERT_EQ(sound.PlayingCount(), 1);
    EXPECT_EQ(sound.PlayingAt(0), &sound.globalMusic);
    // The global music instance is a member of the system, so it can play without using the pool.
    EXPECT_EQ(sound.InstancePool().Used(), 0);
}

TEST_F(SoundSystemTest, StoppingInBulk)
{
    sound.globalMusic.data = &bench.Data(u"Theme");
    ASSERT_TRUE(sound.Start(sound.globalMusic, 0.0f, 255.0f));
    sound.PlayEffect(u"Boom");
    sound.PlayEffect(u"Hello");
    sound.StopEffectsAndDialogue();
    ASSERT_EQ(sound.PlayingCount(), 1);
    EXPECT_TRUE(sound.IsDataPlaying(&bench.Data(u"Theme")));
    EXPECT_FALSE(sound.dialoguePlaying);

    // The request is a flag in the game state. An update carries it out and clears it, so it takes
    // effect once.
    bench.game.stopAllRequested = true;
    bench.Update();
    EXPECT_EQ(sound.PlayingCount(), 0);
    // The global music instance outlives the stop, so it has to be left without a voice.
    EXPECT_FALSE(sound.globalMusic.HoldsVoice());
    EXPECT_FALSE(bench.game.stopAllRequested);
}

TEST_F(SoundSystemTest, MovementSoundsEveryFiftiethFrame)
{
    // Of the frames 1 to 100 only 50 and 100 are multiples of fifty, hence two updates.
    for (int32_t frame = 1; frame <= 100; ++frame) {
        bench.game.frame = frame;
        bench.Update();
    }
    EXPECT_EQ(bench.game.movementUpdates, 2);
}

TEST_F(SoundSystemTest, ChangingTheHardwareSettingReloadsTheData)
{
    sound.Initialize();
    ASSERT_NE(sound.PlayEffect(u"Boom"), nullptr);
    // The files are replaced while the old data is loaded, so finding 'Fresh' proves that they
    // were read again.
    TestKit::WriteSoundDataFiles(bench.root, {{}, {EffectRecord(u"Fresh")}, {}, false});
    // Inverting the current value makes this a real change whatever the default is. The reload
    // happens within the call, without an update.
    GetSettings().SetBool(kSettingSoundUseHardware, !GetSettings().GetBool(kSettingSoundUseHardware));
    EXPECT_EQ(sound.PlayingCount(), 0);
    EXPECT_EQ(sound.soundData.Count(), 1);
    EXPECT_NE(sound.soundData.FindSound(u"Fresh", false), nullptr);
    sound.Shutdown();
    EXPECT_EQ(sound.soundData.Count(), 0);
    // Not listening any more.
    GetSettings().SetBool(kSettingSoundUseHardware, !GetSettings().GetBool(kSettingSoundUseHardware));
    // If the system still listened, this change would load the file again and the count would be
    // 1.
    EXPECT_EQ(sound.soundData.Count(), 0);
}

TEST_F(SoundSystemTest, TheRandomTestPlaysFortyOnEveryThirtiethFramePastTheFocus)
{
    sound.OnWindowActivated(false);
    // A fixed seed makes the picks the same in every run.
    GetCore().PresentationRandom().Seed(7);
    sound.PlayRandomSoundsTest(31);
    EXPECT_EQ(sound.PlayingCount(), 0);
    // 60 is a multiple of 30 and 31 is not. Only a lower bound is checked, since the start rules
    // can refuse some of the forty picks.
    sound.PlayRandomSoundsTest(60);
    EXPECT_GT(sound.PlayingCount(), 0);
    // Sounds started although the window has no focus, and the flag must be down again afterwards
    // or later starts would pass the focus check too.
    EXPECT_FALSE(sound.forcePlay);
    // Playing instances point at their records, so they are stopped before the records are
    // cleared. With an empty pool there is nothing to pick from, and the test frame must simply
    // start nothing.
    sound.StopAll();
    sound.soundData.Clear(bench.device);
    sound.PlayRandomSoundsTest(90);
    EXPECT_EQ(sound.PlayingCount(), 0);
}

TEST_F(SoundSystemTest, PositionsRelativeToTheListener)
{
    Matrix3 turned{};
    turned.SetRow(0, Vector3{0.0f, 0.0f, -1.0f}); // right
    turned.SetRow(1, Vector3{0.0f, 1.0f, 0.0f});  // up
    turned.SetRow(2, Vector3{1.0f, 0.0f, 0.0f});  // forward
    // One step of the first index counts as 100000 units, so the sound is 10 + 100000 - 99990 = 20
    // away along x, 0 along y and -3 along z. Measured along the listener's rows that is 3 to the
    // right, 0 up and 20 forward.
    sound.SetListener(GalaxyBasis(turned, GalaxyPosition(1, 0, 0, Vector3{99990.0f, 5.0f, 0.0f})));
    const Vector3 relative = sound.GetListenerRelativePosition(GalaxyPosition(2, 0, 0, Vector3{10.0f, 5.0f, -3.0f}));
    EXPECT_FLOAT_EQ(relative.x, 3.0f);
    EXPECT_FLOAT_EQ(relative.y, 0.0f);
    EXPECT_FLOAT_EQ(relative.z, 20.0f);
}

} // namespace
} // namespace Tarv
