#pragma once
// A playing (or playable) instance of a sound: which sound data it plays,
// the back end's voice it holds, and its volume on a 0 to 255 scale with
// the fade that moves it. Three kinds: stereo sounds for effects and the
// interface, positional sounds placed relative to the listener, and music.
//
// Instances are either taken from the sound system's instance pool for one
// play (poolOwned: the system destroys them when they end) or held by their
// owners (the global music, an effect's looping sound), which start them
// again as they need. The rules of starting, fading and stopping are the
// sound system's (SoundSystem.h); these are the instance's own parts.

#include "foundation/math/Vector3.h"
#include "media/sound/SoundDataPool.h"

#include <cstdint>

namespace Tarv {

namespace Platform {
class AudioDevice;
}

class Sound {
public:
    enum Kind : int32_t { kStereo = 0, kPositional = 1, kMusic = 2 };

    explicit Sound(Kind soundKind) : kind(soundKind) {}
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;
    virtual ~Sound() = default;

    // Takes over another instance's voice, volume, fade and ownership.
    virtual void CopyState(const Sound& other);
    // The instance has received its voice.
    virtual void PlayOnBackEnd(Platform::AudioDevice& device);

    // The sound system's rules, for this instance (SoundSystem.h).
    bool Start(float fadeTime, float target);
    void SetFade(float target, float time);
    float ComputeVolume(float x) const;

    bool HoldsVoice() const { return voice >= 0; }
    SoundType Type() const { return data ? data->type : SoundType::Invalid; }

    const Kind kind;
    SoundDataPool::SoundData* data = nullptr;
    int32_t voice = -1;
    float volume = 127.5f;
    // What was last handed to the back end.
    float currentVolume = -1.0f;
    float targetVolume = 0.0f;
    // Volume per second of the running fade; 0 when none runs.
    float fadeRate = 0.0f;
    bool poolOwned = false;
};

class SoundStereo final : public Sound {
public:
    SoundStereo() : Sound(kStereo) {}
};

class Sound3D final : public Sound {
public:
    Sound3D() : Sound(kPositional) {}

    void CopyState(const Sound& other) override;
    void CopyState(const Sound3D& other);
    void PlayOnBackEnd(Platform::AudioDevice& device) override;
    // Hands the position to the back end when it changed.
    void UpdatePosition(Platform::AudioDevice& device);

    // Relative to the listener, in its axes.
    Vector3 position;
    // What the back end was last told.
    Vector3 sentPosition;
    bool positionSent = false;
};

class SoundMusic final : public Sound {
public:
    SoundMusic() : Sound(kMusic) {}

    void CopyState(const Sound& other) override { Sound::CopyState(other); }
    void CopyState(const SoundMusic& other) { Sound::CopyState(other); }
};

} // namespace Tarv
