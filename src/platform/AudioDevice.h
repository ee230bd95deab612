#pragma once
// The audio back end as the sound system uses it: samples loaded from
// files, streams opened on files, and voices that play one of them at a
// volume (0 to 255) and, for positional sounds, at a place relative to the
// listener.
//
// The sound system keeps its bookkeeping (what plays, counts, fades,
// refusals) whatever lies behind this interface. This build opens no audio
// device: NullAudioDevice accepts every load and every voice request and
// plays nothing, so a one-shot voice has played out at once and a looping
// one runs until it is released. RecordingAudioDevice
// (RecordingAudioDevice.h) stands in for a device in tests and keeps every
// call.
//
// Samples and streams are opaque handles owned by the device; whoever loads
// or opens one releases it. Voices are small indices, -1 for none.

#include <cstdint>
#include <string_view>

namespace Tarv::Platform {

struct AudioSample;
struct AudioStream;

// What a voice is asked to play: a loaded sample or an open stream.
struct VoiceRequest {
    AudioSample* sample = nullptr;
    AudioStream* stream = nullptr;
    bool is3D = false;
    bool looping = false;
    int32_t priority = 0;
    float minAttenuationDistance = 0.0f;
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // Null when the file cannot be loaded or opened.
    virtual AudioSample* LoadSample(std::u16string_view path, bool is3D) = 0;
    virtual void ReleaseSample(AudioSample* sample) = 0;
    virtual AudioStream* OpenStream(std::u16string_view path, int32_t bufferSize) = 0;
    virtual void CloseStream(AudioStream* stream) = 0;

    // -1 when no voice can be had.
    virtual int32_t AcquireVoice(const VoiceRequest& request) = 0;
    virtual void ReleaseVoice(int32_t voice) = 0;
    virtual void PlayVoice(int32_t voice, float volume) = 0;
    virtual void SetVoiceVolume(int32_t voice, float volume) = 0;
    // Relative to the listener, in the listener's axes (right, up, forward).
    virtual void SetVoicePosition(int32_t voice, float x, float y, float z) = 0;
    // True once a voice has played to its end (never for a looping one).
    virtual bool IsVoiceFinished(int32_t voice) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    AudioSample* LoadSample(std::u16string_view path, bool is3D) override;
    void ReleaseSample(AudioSample*) override {}
    AudioStream* OpenStream(std::u16string_view path, int32_t bufferSize) override;
    void CloseStream(AudioStream*) override {}
    int32_t AcquireVoice(const VoiceRequest& request) override;
    void ReleaseVoice(int32_t) override {}
    void PlayVoice(int32_t, float) override {}
    void SetVoiceVolume(int32_t, float) override {}
    void SetVoicePosition(int32_t, float, float, float) override {}
    // Nothing is heard, so a one-shot voice is over as soon as it starts.
    bool IsVoiceFinished(int32_t voice) override;

private:
    // A voice's number tells whether it loops: even numbers loop.
    int32_t nextVoice_ = 0;
};

} // namespace Tarv::Platform
