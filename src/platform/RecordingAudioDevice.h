#pragma once
// An audio device that plays nothing and keeps everything: every load,
// release and voice call in order (calls), and the state of each voice (what
// it plays, its volume and position, whether it was started). Files are
// named by file name alone.
//
// The test decides what a real device would: which files cannot be loaded,
// how many voices exist, and when a voice has played out (FinishVoice).

#include "platform/AudioDevice.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Tarv::Platform {

class RecordingAudioDevice final : public AudioDevice {
public:
    struct Voice {
        std::u16string file;
        VoiceRequest request;
        bool played = false;
        bool finished = false;
        float volume = -1.0f;
        float position[3] = {0.0f, 0.0f, 0.0f};
    };

    AudioSample* LoadSample(std::u16string_view path, bool is3D) override;
    void ReleaseSample(AudioSample* sample) override;
    AudioStream* OpenStream(std::u16string_view path, int32_t bufferSize) override;
    void CloseStream(AudioStream* stream) override;
    int32_t AcquireVoice(const VoiceRequest& request) override;
    void ReleaseVoice(int32_t voice) override;
    void PlayVoice(int32_t voice, float volume) override;
    void SetVoiceVolume(int32_t voice, float volume) override;
    void SetVoicePosition(int32_t voice, float x, float y, float z) override;
    bool IsVoiceFinished(int32_t voice) override;

    // The voice has played to its end.
    void FinishVoice(int32_t voice);
    // Null for a voice that is not held.
    const Voice* FindVoice(int32_t voice) const;
    const std::map<int32_t, Voice>& Voices() const { return voices_; }
    int32_t LiveSamples() const { return liveSamples_; }
    int32_t LiveStreams() const { return liveStreams_; }

    std::vector<std::string> calls; // one line per call, UTF-8
    // Files (by name) that neither load nor open.
    std::set<std::u16string> unloadable;
    // Voices held at once; a request beyond gets none.
    int32_t voiceLimit = 64;

private:
    void Call(std::string line) { calls.push_back(std::move(line)); }

    std::map<int32_t, Voice> voices_;
    int32_t nextVoice_ = 0;
    int32_t liveSamples_ = 0;
    int32_t liveStreams_ = 0;
};

} // namespace Tarv::Platform
