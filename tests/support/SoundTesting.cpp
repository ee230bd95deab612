/*
 * Feeds the program's sound system from made-up data on a recording device, so that tests can see
 * which sounds it plays. The record builders fill in defaults, Load writes the records as data
 * files and has the sound system reload them, and TakeVoices then turns the device's log into file
 * names. The sound system, its settings and the game callback are shared by the whole process, so
 * a bench saves or resets them when it is made and puts them back when it goes. What is still
 * alive at that point becomes a test failure.
 */
#include "support/SoundTesting.h"

#include "archive/FileArchiveSystem.h"
#include "foundation/text/Utf.h"
#include "media/sound/SoundSystem.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Tarv::TestKit {

// The result points into the maps, so it holds only while the player's entries stay there. A
// player without an entry leaves that pointer as RaceMusic makes it.
RaceMusic FakeSoundGame::GetRaceMusic(int32_t player) const
{
    RaceMusic music;
    if (auto found = themes.find(player); found != themes.end())
        music.themes = &found->second;
    if (auto found = scareThemes.find(player); found != scareThemes.end())
        music.scareThemes = &found->second;
    if (auto found = announcements.find(player); found != announcements.end())
        music.announcements = &found->second;
    return music;
}

SoundDataPool::EffectData EffectRecord(std::u16string_view name, SoundType type)
{
    SoundDataPool::EffectData record;
    record.name = name;
    record.fileName = std::u16string(name) + u".wav";
    record.type = type;
    record.threshold = 1000.0f;
    record.maxNumPlayingSimultaneously = 100;
    return record;
}

SoundDataPool::MusicData MusicRecord(std::u16string_view name, float actionLevel, float actionRange,
                                     float emotionLevel, float emotionRange)
{
    SoundDataPool::MusicData record;
    record.name = name;
    record.fileName = std::u16string(name) + u".ogg";
    record.actionLevel = actionLevel;
    record.actionRange = actionRange;
    record.emotionLevel = emotionLevel;
    record.emotionRange = emotionRange;
    return record;
}

namespace {

// Writes the count and then the records, the same way for each record type. A failed ASSERT_TRUE
// returns from this function alone, so the caller still goes on to its next file.
template <class Record>
void WriteRecords(const ScopedDataRoot& root, std::string_view fileName, std::u16string_view countLabel,
                  std::u16string_view itemLabel, const std::vector<Record>& records, bool binary)
{
    root.AddFile("GameInfo/" + std::string(fileName), "");
    FileArchiveSystem& system = GetFileArchiveSystem();
    FileArchive* archive = system.OpenForWrite(root.Root() + u"/GameInfo/" + FromUtf8(fileName), false, binary);
    ASSERT_TRUE(archive);
    archive->WriteInt(countLabel, static_cast<int32_t>(records.size()));
    // A set, so that records sharing a file name have it made once.
    std::set<std::u16string> soundFiles;
    for (Record record : records) {
        archive->WriteObject(itemLabel, record);
        soundFiles.insert(std::u16string(record.fileName.View()));
    }
    // The files hold just a placeholder word, so they can be found but have no audio in them.
    for (const std::u16string& file : soundFiles)
        root.AddFile("Sound/" + ToUtf8(file), "sound");
    ASSERT_TRUE(system.Close(archive));
}

} // namespace

void WriteSoundDataFiles(const ScopedDataRoot& root, const SoundDataFiles& files)
{
    // Each call writes one file; the dialogue uses the same two labels as the effects.
    WriteRecords(root, "SoundMusic.sounddata", u"numMusic", u"music", files.music, files.binary);
    WriteRecords(root, "SoundEffects.sounddata", u"numEffects", u"effect", files.effects, files.binary);
    WriteRecords(root, "SoundDialogue.sounddata", u"numEffects", u"effect", files.dialogue, files.binary);
}

SoundIDVector SoundNames(const std::vector<std::u16string>& names)
{
    SoundIDVector vector;
    for (const std::u16string& name : names)
        vector.PushBack(SoundID(name));
    return vector;
}

namespace {

// The settings between these two are saved by index, and savedSettings_ is sized from the same two
// constants, so its slot 0 is the music volume.
constexpr int32_t kFirstSoundSetting = kSettingSoundMusicVolume;
constexpr int32_t kLastSoundSetting = kSettingSoundStreamBufferSize;

// Runs at both ends of a bench, so neither a test before it nor one after it sees leftover
// playback, volumes or flags.
void ResetSoundSystemState(SoundSystem& sound)
{
    sound.StopAll();
    sound.gamePaused = false;
    sound.dialoguePlaying = false;
    sound.uiSoundsEnabled = true;
    sound.windowHasFocus = true;
    sound.forcePlay = false;
    for (float& volume : sound.currentVolume)
        volume = 1.0f;
    sound.globalMusic.data = nullptr;
    sound.globalMusic.volume = 127.5f;
    sound.globalMusic.currentVolume = -1.0f;
    sound.globalMusic.fadeRate = 0.0f;
    sound.SetListener(GalaxyBasis());
    // Each bench is a run of its own for the once-only report of a miss.
    sound.soundData.ForgetReportedMiss();
}

} // namespace

// The game member is declared before previousGame_, so it already exists when its address is
// handed out here.
SoundBench::SoundBench() : previousGame_(SetSoundGameCallback(&game))
{
    Settings& settings = GetSettings();
    for (int32_t index = kFirstSoundSetting; index <= kLastSoundSetting; ++index)
        savedSettings_[index - kFirstSoundSetting] = settings.Get(index);
    // Must follow the saving loop, or the saved volumes would be the bench's own. The volume
    // settings lie in the order of the sound types, starting with music.
    for (int32_t type = 0; type < kSoundTypeCount; ++type)
        settings.SetFloat(kSettingSoundMusicVolume + type, 1.0f);
    SoundSystem& sound = GetSoundSystem();
    sound.AttachAudioDevice(device);
    ResetSoundSystemState(sound);
    // Fades run from the bench's first moment.
    sound.Update();
}

SoundBench::~SoundBench()
{
    SoundSystem& sound = GetSoundSystem();
    ResetSoundSystemState(sound);
    // The data is cleared while the device is still attached, and only then are the device's
    // samples, streams and voices counted.
    sound.soundData.Clear(device);
    sound.DetachAudioDevice();
    if (device.LiveSamples() != 0 || device.LiveStreams() != 0 || !device.Voices().empty())
        ADD_FAILURE() << "samples, streams or voices outlive the bench";
    if (sound.InstancePool().Used() != 0)
        ADD_FAILURE() << sound.InstancePool().Used() << " sound instances were not given back";
    Settings& settings = GetSettings();
    for (int32_t index = kFirstSoundSetting; index <= kLastSoundSetting; ++index) {
        const Settings::Value& saved = savedSettings_[index - kFirstSoundSetting];
        // Each setting goes back through the setter of the type it was saved with; whatever is
        // neither float nor bool is taken as an int.
        switch (saved.GetType()) {
        case VariantType::Float:
            settings.SetFloat(index, saved.GetFloat());
            break;
        case VariantType::Bool:
            settings.SetBool(index, saved.GetBool());
            break;
        default:
            settings.SetInt(index, saved.GetInt());
            break;
        }
    }
    SetSoundGameCallback(previousGame_);
}

void SoundBench::Load(const SoundDataFiles& files)
{
    WriteSoundDataFiles(root, files);
    GetSoundSystem().ReloadSoundData();
}

SoundDataPool::SoundData& SoundBench::Data(std::u16string_view name)
{
    SoundDataPool::SoundData* data = GetSoundSystem().soundData.FindSound(name, false);
    // Throwing stops the test with the missing name, so callers can use the reference without a
    // check.
    if (!data)
        throw std::runtime_error("no sound data " + ToUtf8(name));
    return *data;
}

void SoundBench::Update(double seconds)
{
    ticks.Advance(seconds);
    GetSoundSystem().Update();
}

std::vector<std::string> SoundBench::TakeVoices()
{
    std::vector<std::string> voices;
    for (const std::string& call : std::exchange(device.calls, {})) {
        // The prefix is 13 characters long: "AcquireVoice Boom.wav" has ".wav" at 17, and 17 - 13
        // leaves the four characters "Boom".
        if (call.rfind("AcquireVoice ", 0) == 0)
            voices.push_back(call.substr(13, call.find(".wav") - 13));
    }
    // The voice numbers are copied first, so that FinishVoice is not called while the device's map
    // is being walked.
    std::vector<int32_t> held;
    for (const auto& [voice, state] : device.Voices())
        held.push_back(voice);
    for (const int32_t voice : held)
        device.FinishVoice(voice);
    // Lets the sound system notice the finished voices without moving the clock; the calls this
    // makes are then dropped from the log.
    Update();
    device.calls.clear();
    return voices;
}

} // namespace Tarv::TestKit
