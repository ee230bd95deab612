/*
 * Loads the pool from small sound data files in a scratch data root and checks the records, links
 * and reports that come out. The music, effects and dialogue files are read in that order into one
 * array, so a record's index follows from what the earlier files held. Each test writes its files
 * first, then calls Load with a recording device, and reads records by index or by name. A
 * ReportCapture has to exist before the call whose reports it should hold.
 */
#include "media/sound/SoundDataPool.h"

#include "foundation/text/Utf.h"
#include "media/scene/SceneTesting.h"
#include "platform/RecordingAudioDevice.h"
#include "support/SoundTesting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tarv {
namespace {

using TestKit::ReportCapture;
using TestKit::SceneTextFile;

// One pool loaded from a scratch data root.
class SoundDataPoolTest : public ::testing::Test {
protected:
    // The body of a destructor runs before the members are destroyed, so the device is still there
    // to take back what the records hold.
    ~SoundDataPoolTest() override { pool.Clear(device); }

    // Takes the records as literal text, so a test decides exactly which keys are present and can
    // see the default of each key it leaves out.
    void AddText(const std::string& file, const std::vector<std::string>& lines)
    {
        root.AddFile("GameInfo/" + file, SceneTextFile(lines));
    }

    // Members are destroyed in reverse order, so pool goes before the device and the data root it
    // was loaded from.
    TestKit::ScopedDataRoot root;
    Platform::RecordingAudioDevice device;
    SoundDataPool pool;
};

// The seven digits begin right after the 63rd character, so a cut at 63 removes exactly them and
// leaves only the letters.
const std::string kLongName = std::string(63, 'L') + "1234567"; // 70 characters

TEST_F(SoundDataPoolTest, TheThreeFilesFillOneRecordKindWithTheDefaultsOfEach)
{
    // No type is given here, so SoundType::Music below can only come from the file the record was
    // read from. The four levels and ranges are exact in binary, which lets them be compared with
    // EXPECT_EQ.
    AddText("SoundMusic.sounddata",
            {"numMusic 1", "music", "\tname \"" + kLongName + "\"", "\tfileName \"Battle.ogg\"", "\tisLooping TRUE",
             "\tactionLevel 0.750000", "\tactionRange 0.250000", "\temotionLevel -0.500000",
             "\temotionRange 0.125000"});
    AddText("SoundEffects.sounddata",
            {"numEffects 1", "effect", "\tname \"Boom\"", "\tfileName \"Boom.wav\"", "\ttype \"UI\"", "\tis3D TRUE",
             "\tpriority 7", "\tthreshold 2500.000000", "\tminAttenuationDist 50.000000",
             "\tmaxNumPlayingSimultaneously 4", "\tisLooping FALSE", "\tisResident TRUE",
             "\tminRespawnTime 0.500000", "\tfadeInTime 1.500000", "\tfadeOutTime 2.000000",
             "\talternateGroup \"Booms\""});
    // Only the name and the file name are given, so everything else checked on this record is a
    // default of the dialogue file.
    AddText("SoundDialogue.sounddata", {"numEffects 1", "effect", "\tname \"Hello\"", "\tfileName \"Hello.wav\""});

    ReportCapture capture;
    pool.Load(device);
    EXPECT_TRUE(capture.Messages().empty()) << capture.Text();
    ASSERT_EQ(pool.Count(), 3);

    const SoundDataPool::SoundData& music = pool[0];
    EXPECT_EQ(ToUtf8(music.name.View()), kLongName.substr(0, 63));
    EXPECT_EQ(music.fileName.View(), u"Battle.ogg");
    EXPECT_EQ(music.type, SoundType::Music);
    // None of the three texts has a key for streaming: it is on for the music record and off for
    // the other two.
    EXPECT_TRUE(music.isStreamed);
    EXPECT_TRUE(music.isLooping);
    EXPECT_FALSE(music.is3D);
    EXPECT_EQ(music.priority, 0);
    EXPECT_EQ(music.maxNumPlayingSimultaneously, 3);
    EXPECT_EQ(music.minRespawnTime, 0.0f);
    EXPECT_EQ(music.actionLevel, 0.75f);
    EXPECT_EQ(music.actionRange, 0.25f);
    EXPECT_EQ(music.emotionLevel, -0.5f);
    EXPECT_EQ(music.emotionRange, 0.125f);

    const SoundDataPool::SoundData& effect = pool[1];
    EXPECT_EQ(effect.name.View(), u"Boom");
    EXPECT_EQ(effect.type, SoundType::UI);
    EXPECT_FALSE(effect.isStreamed);
    EXPECT_TRUE(effect.is3D);
    EXPECT_EQ(effect.priority, 7);
    EXPECT_EQ(effect.threshold, 2500.0f);
    EXPECT_EQ(effect.minAttenuationDist, 50.0f);
    EXPECT_EQ(effect.maxNumPlayingSimultaneously, 4);
    EXPECT_TRUE(effect.isResident);
    EXPECT_EQ(effect.minRespawnTime, 0.5f);
    EXPECT_EQ(effect.fadeInTime, 1.5f);
    EXPECT_EQ(effect.fadeOutTime, 2.0f);
    EXPECT_EQ(effect.alternateGroup.View(), u"Booms");
    // The effect text has no action or emotion keys, and such a record reads -1.
    EXPECT_EQ(effect.actionLevel, -1.0f);
    EXPECT_EQ(effect.emotionRange, -1.0f);

    const SoundDataPool::SoundData& dialogue = pool[2];
    EXPECT_EQ(dialogue.type, SoundType::Dialogue);
    EXPECT_EQ(dialogue.priority, 255);
    EXPECT_EQ(dialogue.maxNumPlayingSimultaneously, 1);
    EXPECT_EQ(dialogue.minRespawnTime, 0.1f);
    EXPECT_FALSE(dialogue.isStreamed);
    EXPECT_FALSE(dialogue.isLooping);
    EXPECT_TRUE(dialogue.alternateGroup.IsEmpty());

    // These fields describe playback, not file content, so they must start out the same whichever
    // file a record came from. Boom is alone in its group 'Booms' and therefore has no alternates
    // either.
    for (int32_t i = 0; i < pool.Count(); ++i) {
        EXPECT_EQ(pool[i].playingCount, 0);
        EXPECT_EQ(pool[i].lastPlayTime, -1.0f);
        EXPECT_EQ(pool[i].voiceSlot, -1);
        EXPECT_EQ(pool[i].alternates.Count(), 0);
    }

    // Names are cut to 63 characters, so only the cut name finds the track.
    EXPECT_EQ(pool.FindSound(FromUtf8(kLongName), false), nullptr);
    EXPECT_EQ(pool.FindSound(FromUtf8(kLongName.substr(0, 63)), false), &pool[0]);
    // The lookup is case-sensitive: the record is called 'Boom'.
    EXPECT_EQ(pool.FindSound(u"boom", false), nullptr);
}

TEST_F(SoundDataPoolTest, AMissingFileIsReportedAndTheOthersStillLoad)
{
    TestKit::WriteSoundDataFiles(root, {{}, {TestKit::EffectRecord(u"Boom")}, {}, true});
    // The files are written first and one is then removed, so exactly one report is expected. With
    // no music ahead of it, the effect takes index 0.
    root.RemoveFile("GameInfo/SoundMusic.sounddata");
    ReportCapture capture;
    pool.Load(device);
    ASSERT_EQ(capture.Messages().size(), 1u);
    EXPECT_TRUE(capture.Contains("Failed to find data file 'SoundMusic.sounddata'")) << capture.Text();
    ASSERT_EQ(pool.Count(), 1);
    EXPECT_EQ(pool[0].name.View(), u"Boom");
}

TEST_F(SoundDataPoolTest, ATypeNameIsExactAndInvalidIsSilent)
{
    TestKit::WriteSoundDataFiles(root, {{},
                                        {TestKit::EffectRecord(u"Lower", SoundType::Effect),
                                         TestKit::EffectRecord(u"None", SoundType::Invalid),
                                         TestKit::EffectRecord(u"Line", SoundType::Dialogue)},
                                        {},
                                        false});
    const std::string path = TestKit::Narrow(root.Root()) + "/GameInfo/SoundEffects.sounddata";
    // The record helper takes a SoundType and cannot misspell one, so the wrong case is patched
    // into the finished file. Only the record 'Lower' has the type Effect, so the other two stay
    // as written.
    TestKit::WriteFileBytes(path,
                            TestKit::Replaced(TestKit::ReadFileBytes(path), "type \"Effect\"", "type \"effect\""));
    ReportCapture capture;
    pool.Load(device);
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"Failed to convert 'effect' to an enum value.\n"});
    ASSERT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool[0].type, SoundType::Invalid);
    EXPECT_EQ(pool[1].type, SoundType::Invalid);
    // A type given in the effects file wins over that file's default, even when it names the type
    // of another file.
    EXPECT_EQ(pool[2].type, SoundType::Dialogue);
    EXPECT_EQ(std::u16string(GetSoundTypeName(3)), u"UI");
    // Names exist for -1 to 3; the first value past the end gives null instead of a name.
    EXPECT_EQ(std::u16string(GetSoundTypeName(-1)), u"Invalid");
    EXPECT_EQ(GetSoundTypeName(4), nullptr);
}

TEST_F(SoundDataPoolTest, AGroupLinksEachRecordToTheOthersUpToThree)
{
    std::vector<SoundDataPool::EffectData> effects;
    // 'Lone' sits between members of the group, so linking has to go by group name and not by
    // neighbouring records.
    for (const char16_t* name : {u"A", u"B", u"Lone", u"C", u"D", u"E"}) {
        effects.push_back(TestKit::EffectRecord(name));
        effects.back().alternateGroup = std::u16string_view(name) == u"Lone" ? u"" : u"Hits";
    }
    TestKit::WriteSoundDataFiles(root, {{}, effects, {}, false});
    ReportCapture capture;
    pool.Load(device);

    auto alternatesOf = [this](std::u16string_view name) {
        std::u16string names;
        // The result of FindSound is used without a null check, so this may only be called with
        // names that were loaded.
        for (const SoundDataPool::SoundData* other : pool.FindSound(name, false)->alternates)
            names += other->name.View();
        return names;
    };
    // Five members with four partners each make 20 links. Three per record are kept, 15 in all,
    // and the remaining five are refused with one report each. The letters appear in file order.
    EXPECT_EQ(alternatesOf(u"A"), u"BCD");
    EXPECT_EQ(alternatesOf(u"B"), u"ACD");
    EXPECT_EQ(alternatesOf(u"C"), u"ABD");
    EXPECT_EQ(alternatesOf(u"D"), u"ABC");
    EXPECT_EQ(alternatesOf(u"E"), u"ABC");
    EXPECT_EQ(alternatesOf(u"Lone"), u"");
    // A to D are full by the time E is paired with them, and E by D.
    ASSERT_EQ(capture.Messages().size(), 5u);
    EXPECT_EQ(capture.Messages()[0], u"Sound 'A' already has 3 alternates in group 'Hits': 'E' is not linked.\n");
    EXPECT_EQ(capture.Messages()[4], u"Sound 'E' already has 3 alternates in group 'Hits': 'D' is not linked.\n");
}

TEST_F(SoundDataPoolTest, RecordsBeyondTheTwoThousandAreReportedAndNeverStored)
{
    SoundDataPool::MusicData music = TestKit::MusicRecord(u"M");
    // 1990 tracks leave 10 of the 2000 slots for the 20 effects and none for the 5 lines. The
    // tracks all share one name, yet each takes its own slot.
    std::vector<SoundDataPool::MusicData> tracks(1990, music);
    std::vector<SoundDataPool::EffectData> effects(20, TestKit::EffectRecord(u"E"));
    std::vector<SoundDataPool::DialogueData> lines(5);
    TestKit::WriteSoundDataFiles(root, {tracks, effects, lines, true});
    ReportCapture capture;
    pool.Load(device);
    EXPECT_EQ(pool.Count(), SoundDataPool::kCapacity);
    // The last slot holds the tenth effect, 1990 + 10 - 1 = 1999.
    EXPECT_EQ(pool[1999].type, SoundType::Effect);
    EXPECT_EQ(capture.Messages(),
              (std::vector<std::u16string>{u"numEffects exceeds the maximum allowed. 20 requested but only 10 allowed. "
                                           u"If a larger number is needed bug a programmer!\n",
                                           u"numEffects exceeds the maximum allowed. 5 requested but only 0 allowed. "
                                           u"If a larger number is needed bug a programmer!\n"}));
    EXPECT_EQ(pool.Append(), nullptr);
}

TEST_F(SoundDataPoolTest, ADamagedCountReadsOnlyTheRecordsThere)
{
    // The count claims a million records but two follow. It is first limited to the 2000 free
    // slots, and reading then stops at the end of the data, so the pool must not count slots that
    // were never filled.
    AddText("SoundDialogue.sounddata",
            {"numEffects 1000000", "effect", "\tname \"One\"", "\tfileName \"One.wav\"", "effect", "\tname \"Two\"",
             "\tfileName \"Two.wav\""});
    ReportCapture capture;
    pool.Load(device);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_TRUE(capture.Contains("numEffects exceeds the maximum allowed. 1000000 requested but only 2000 allowed."));
}

TEST_F(SoundDataPoolTest, AMissIsReportedOnceInThePoolsLife)
{
    TestKit::WriteSoundDataFiles(root, {{}, {TestKit::EffectRecord(u"Boom")}, {}, false});
    pool.Load(device);
    ReportCapture capture;
    // The second argument asks for a report. This miss stays silent and must not use up the single
    // report, which the next line still gets.
    EXPECT_EQ(pool.FindSound(u"Nope", false), nullptr);
    EXPECT_EQ(pool.FindSound(u"Nope", true), nullptr);
    EXPECT_EQ(pool.FindSound(u"Other", true), nullptr);
    EXPECT_NE(pool.FindSound(u"Boom", true), nullptr);
    // Loading again does not allow a second report: 'Again' is missed without a message.
    pool.Load(device);
    EXPECT_EQ(pool.FindSound(u"Again", true), nullptr);
    EXPECT_EQ(capture.Messages(), std::vector<std::u16string>{u"Sound not found: Nope"});
}

TEST_F(SoundDataPoolTest, ReloadingGivesBackWhatTheRecordsLoaded)
{
    TestKit::WriteSoundDataFiles(root, {{TestKit::MusicRecord(u"Theme")}, {TestKit::EffectRecord(u"Boom")}, {}, false});
    pool.Load(device);
    // The handles are put on the records by hand, as if both sounds had been played. The second
    // Load has to give them back before it refills the records, or the device would still count
    // them as live.
    pool[0].streamHandle = device.OpenStream(u"Theme.ogg", 1);
    pool[1].sampleHandle = device.LoadSample(u"Boom.wav", false);
    pool.Load(device);
    EXPECT_EQ(device.LiveSamples(), 0);
    EXPECT_EQ(device.LiveStreams(), 0);
    EXPECT_EQ(pool.Count(), 2);
    EXPECT_EQ(pool[0].streamHandle, nullptr);
}

} // namespace
} // namespace Tarv
