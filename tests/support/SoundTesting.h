#pragma once
// Helpers for tests of the sound and music systems: a wall clock moved by
// hand, a game that answers from plain values, sound data files written
// into a scratch data root, and a bench that attaches a recording audio
// device to the program's sound system for its life.

#include "files/Settings.h"
#include "foundation/GameClock.h"
#include "media/sound/SoundDataPool.h"
#include "media/sound/SoundGameCallback.h"
#include "media/sound/SoundID.h"
#include "platform/RecordingAudioDevice.h"
#include "support/FakeTicks.h"
#include "support/RenderTesting.h"

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Tarv::TestKit {

class FakeGameTime final : public GameClockCallback {
public:
    FakeGameTime() : previous_(SetGameClock(this)) {}
    ~FakeGameTime() { SetGameClock(previous_); }
    FakeGameTime(const FakeGameTime&) = delete;
    FakeGameTime& operator=(const FakeGameTime&) = delete;

    double GetGameTime() const override { return time; }

    double time = 0.0;

private:
    GameClockCallback* previous_;
};

class FakeSoundGame final : public SoundGameCallback {
public:
    bool IsGamePaused() const override { return paused; }
    bool TakeStopAllSoundsRequest() override { return std::exchange(stopAllRequested, false); }
    int32_t GetFrameNumber() const override { return frame; }
    void UpdateEntityMovementSounds() override { ++movementUpdates; }
    bool IsGameRunning() const override { return running; }
    int32_t GetLocalPlayerIndex() const override { return localPlayer; }
    RaceMusic GetRaceMusic(int32_t player) const override;
    float GetCameraZoomDistance() const override { return zoom; }

    bool paused = false;
    bool stopAllRequested = false;
    int32_t frame = 1;
    int32_t movementUpdates = 0;
    bool running = false;
    int32_t localPlayer = -1;
    float zoom = 0.0f;
    // By player index.
    std::map<int32_t, SoundIDVector> themes;
    std::map<int32_t, SoundIDVector> scareThemes;
    std::map<int32_t, SoundIDVector> announcements;
};

// An effect record with the values the tests vary; the rest plays at
// once, any number at a time, with no respawn time.
SoundDataPool::EffectData EffectRecord(std::u16string_view name, SoundType type = SoundType::Effect);
SoundDataPool::MusicData MusicRecord(std::u16string_view name, float actionLevel = 0.5f, float actionRange = 0.5f,
                                     float emotionLevel = 0.0f, float emotionRange = 1.0f);

// The three sound data files (text, or binary when asked) in the root's
// "GameInfo" folder, and a sound file for each record in "Sound".
struct SoundDataFiles {
    std::vector<SoundDataPool::MusicData> music;
    std::vector<SoundDataPool::EffectData> effects;
    std::vector<SoundDataPool::DialogueData> dialogue;
    bool binary = false;
};
void WriteSoundDataFiles(const ScopedDataRoot& root, const SoundDataFiles& files);

SoundIDVector SoundNames(const std::vector<std::u16string>& names);

// The program's sound system on a recording device, with a fake wall clock
// (at 10 s), game clock and game, every type's volume setting and current
// volume at full, the focus on and nothing playing. Everything is put back
// afterwards, and no sample, stream or voice may outlive the bench.
class SoundBench {
public:
    SoundBench();
    ~SoundBench();
    SoundBench(const SoundBench&) = delete;
    SoundBench& operator=(const SoundBench&) = delete;

    // Writes the files and loads the sound data from them.
    void Load(const SoundDataFiles& files);
    SoundDataPool::SoundData& Data(std::u16string_view name);
    // Moves the wall clock on, then runs one update.
    void Update(double seconds = 0.0);
    // The files of the voices acquired since the last look (without ".wav");
    // every voice is then played out and given back.
    std::vector<std::string> TakeVoices();

    ScopedDataRoot root;
    Platform::RecordingAudioDevice device;
    FakeTicks ticks;
    FakeGameTime gameTime;
    FakeSoundGame game;

private:
    SoundGameCallback* previousGame_;
    // The sound settings, from the music volume to the stream buffer size.
    Settings::Value savedSettings_[kSettingSoundStreamBufferSize - kSettingSoundMusicVolume + 1];
};

} // namespace Tarv::TestKit
