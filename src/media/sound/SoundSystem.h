#pragma once
// The one player of sounds. It holds the sound data, the instances that
// play (at most 64, in start order) and a pool of 64 instances for one-shot
// plays, decides whether a sound may start (limits, respawn times, pause,
// window focus, one dialogue line at a time), computes each instance's
// volume from the per-type volume settings, fades instances, hands a fading
// instance's voice to a detached copy that ends once silent, and stops
// sounds in bulk.
//
// Voices come from the audio back end (platform/AudioDevice.h): the build
// uses the null device, which accepts every voice and plays nothing; tests
// attach a recording one. Whatever the device, the bookkeeping is the same.
//
// Real time is the platform's tick count; respawn times and fades are in
// real seconds.

#include "files/Settings.h"
#include "foundation/containers/DynamicVector.h"
#include "foundation/containers/Pool.h"
#include "foundation/space/GalaxyBasis.h"
#include "media/sound/Sound.h"
#include "media/sound/SoundDataPool.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace Tarv {

class Entity;

namespace Platform {
class AudioDevice;
}

// The interface sounds, each played by the name of its event.
enum class UISoundEvent : int32_t { BUTTONPRESS = 0, BUTTONHOVER = 1, WINDOWOPEN = 2, WINDOWCLOSE = 3 };

class SoundSystem final : public SettingsCallback {
public:
    static constexpr int32_t kMaxPlaying = 64;
    static constexpr int32_t kInstancePoolSize = 64;
    // How far each per-type volume moves toward its setting per update.
    static constexpr float kVolumeStep = 0.0066666664f;
    static constexpr int32_t kEntitySoundPeriod = 50;
    static constexpr int32_t kRandomTestPeriod = 30;
    static constexpr int32_t kRandomTestSounds = 40;

    SoundSystem();
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // The back end: the null device until one is attached. Attaching or
    // detaching stops every sound and gives back every sample and stream
    // the data holds, so nothing of one device reaches the next.
    void AttachAudioDevice(Platform::AudioDevice& device);
    void DetachAudioDevice();
    Platform::AudioDevice& Device() const { return *device_; }

    // Start-up: loads the sound data and listens to the settings, so that
    // a change of "SoundUseHardware" reloads it.
    void Initialize();
    void Shutdown();
    // Stops everything, then loads the sound data again.
    void ReloadSoundData();

    Sound* PlayEffect(std::u16string_view name);
    // Not beyond the sound's "threshold" distance from the listener.
    Sound3D* Play3DEffect(std::u16string_view name, const Vector3& position);
    void PlayUISound(int32_t event);

    bool Start(Sound& instance, float fadeTime, float target);
    void SetFade(Sound& instance, float target, float time) const;
    float ComputeVolume(const Sound& instance, float x) const;
    void StopSound(Sound& instance);
    // The instance fades out over its data's "fadeOutTime" through a copy
    // that takes its voice; the instance is left without one.
    void FadeOutDetached(Sound3D& instance);
    // The same for the global music instance, over the given time.
    void FadeOutMusic(float time);
    void StopAll();
    void StopEffectsAndDialogue();
    Sound* FindPlayingInstance(const SoundDataPool::SoundData* data) const;
    bool IsDataPlaying(const SoundDataPool::SoundData* data) const;
    bool CanPlay(const SoundDataPool::SoundData& data) const;

    // Once per frame.
    void Update();
    void OnSettingChanged(int32_t index) override;
    // The main window gained or lost the focus.
    void OnWindowActivated(bool active) { windowHasFocus = active; }

    // Where the listener stands and how it is turned (the camera's basis;
    // rows right, up, forward).
    void SetListener(const GalaxyBasis& basis) { listener_ = basis; }
    const GalaxyBasis& Listener() const { return listener_; }
    // A galaxy position relative to the listener, in its axes.
    Vector3 GetListenerRelativePosition(const GalaxyPosition& position) const;
    // The entity's current position relative to the listener.
    Vector3 GetListenerRelativePosition(const Entity& entity) const;

    // The debug menu's test: every 30th frame, 40 random sounds of the
    // data at the listener, past the focus rule.
    void PlayRandomSoundsTest(int32_t frameNumber);

    int32_t PlayingCount() const { return playing_.Count(); }
    Sound* PlayingAt(int32_t index) const { return playing_[index]; }
    const Pool& InstancePool() const { return instancePool_; }

    SoundDataPool soundData;
    bool gamePaused = false;
    bool dialoguePlaying = false;
    bool uiSoundsEnabled = true;
    // Follows the main window's activation; a window starts with it.
    bool windowHasFocus = true;
    bool forcePlay = false;
    float baseVolume[kSoundTypeCount] = {0.8f, 1.0f, 1.0f, 1.0f};
    // Move toward the volume settings a step per update.
    float currentVolume[kSoundTypeCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    // The instance the music system plays through.
    SoundMusic globalMusic;
    // Music of this name plays at twice its type's volume (at most full).
    // Set by the music system; none while null.
    const FixedString<256>* frontEndTrackName = nullptr;

private:
    // Taken from the instance pool, constructed in place and marked owned.
    template <class Kind>
    Kind* TakeInstance();
    void ReturnInstance(Sound* instance);
    // The checks a start makes before any instance is taken.
    bool MayPlay(const SoundDataPool::SoundData* data) const;
    // Out of the playing list and its voice given back; a pool-owned
    // instance is returned only when asked.
    void EndPlaying(Sound& instance, bool returnToPool);
    void ReleaseVoice(Sound& instance);
    // The sample or stream, loaded when the data has none; false when it
    // cannot be.
    bool LoadData(SoundDataPool::SoundData& data);
    void ReleaseData(SoundDataPool::SoundData& data);
    void RemoveFromPlaying(Sound& instance);
    void AppendToPlaying(Sound& instance);
    template <class Kind>
    void DetachFadingCopy(Kind& instance, float time);
    // One update of one playing instance; false when it ended.
    bool UpdateInstance(Sound& instance, float elapsedSeconds);
    void RampVolumes();

    std::unique_ptr<Platform::AudioDevice> nullDevice_;
    Platform::AudioDevice* device_;
    DynamicVector<Sound*, 1> playing_;
    Pool instancePool_;
    GalaxyBasis listener_;
    // "SoundUseHardware" as the data was last loaded with.
    bool loadedWithHardware_ = false;
    bool listening_ = false;
    float lastUpdateTime_ = -1.0f;
};

SoundSystem& GetSoundSystem();
// The process's sound system when something has made it, else null: a
// name looked up before any sound data could be loaded needs none made
// (it takes some 1.8 MB).
SoundSystem* ExistingSoundSystem();

} // namespace Tarv
