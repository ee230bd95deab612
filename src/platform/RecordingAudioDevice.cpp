/*
 * Answers audio calls from memory: samples and streams are small heap objects that carry a file
 * name, and voices are map entries found by number. Each successful load or open raises a live
 * count that the matching release lowers, so a count above zero shows something still held. A
 * voice takes its name when acquired, so the name outlives the sample or stream. Volume, position
 * and finish changes alter the voice's entry without adding a line to calls.
 */
#include "platform/RecordingAudioDevice.h"

#include "foundation/text/Utf.h"
#include "platform/RecordedFileName.h"

namespace Tarv::Platform {

struct AudioSample {
    std::u16string file;
};

struct AudioStream {
    std::u16string file;
};

AudioSample* RecordingAudioDevice::LoadSample(std::u16string_view path, bool is3D)
{
    const std::u16string file = RecordedFileName(path);
    Call("LoadSample " + ToUtf8(file) + (is3D ? " 3D" : ""));
    // The call is logged before this test, so a refused load leaves a line but no live count.
    if (unloadable.count(file) > 0)
        return nullptr;
    ++liveSamples_;
    return new AudioSample{file};
}

void RecordingAudioDevice::ReleaseSample(AudioSample* sample)
{
    Call("ReleaseSample " + ToUtf8(sample->file));
    --liveSamples_;
    delete sample;
}

AudioStream* RecordingAudioDevice::OpenStream(std::u16string_view path, int32_t bufferSize)
{
    const std::u16string file = RecordedFileName(path);
    Call("OpenStream " + ToUtf8(file) + " " + std::to_string(bufferSize));
    if (unloadable.count(file) > 0)
        return nullptr;
    ++liveStreams_;
    return new AudioStream{file};
}

void RecordingAudioDevice::CloseStream(AudioStream* stream)
{
    Call("CloseStream " + ToUtf8(stream->file));
    --liveStreams_;
    delete stream;
}

int32_t RecordingAudioDevice::AcquireVoice(const VoiceRequest& request)
{
    // A sample wins over a stream when both are set; with neither, the name is empty.
    const std::u16string file = request.sample ? request.sample->file : request.stream ? request.stream->file : u"";
    // The limit is held against the voices held now, so releasing one makes room again.
    if (static_cast<int32_t>(voices_.size()) >= voiceLimit) {
        Call("AcquireVoice " + ToUtf8(file) + " none");
        return -1;
    }
    // Numbers are not reused: after voices 0 and 1, releasing 0 still makes the next one 2, so an
    // old number cannot reach a newer voice.
    const int32_t voice = nextVoice_++;
    voices_[voice] = Voice{file, request};
    Call("AcquireVoice " + ToUtf8(file) + " " + std::to_string(voice));
    return voice;
}

void RecordingAudioDevice::ReleaseVoice(int32_t voice)
{
    Call("ReleaseVoice " + std::to_string(voice));
    voices_.erase(voice);
}

void RecordingAudioDevice::PlayVoice(int32_t voice, float volume)
{
    // The line shows the volume cut to a whole number, 0.75 as 0; the voice keeps the exact value.
    Call("PlayVoice " + std::to_string(voice) + " " + std::to_string(static_cast<int32_t>(volume)));
    if (auto found = voices_.find(voice); found != voices_.end()) {
        found->second.played = true;
        found->second.volume = volume;
    }
}

void RecordingAudioDevice::SetVoiceVolume(int32_t voice, float volume)
{
    if (auto found = voices_.find(voice); found != voices_.end())
        found->second.volume = volume;
}

void RecordingAudioDevice::SetVoicePosition(int32_t voice, float x, float y, float z)
{
    if (auto found = voices_.find(voice); found != voices_.end()) {
        found->second.position[0] = x;
        found->second.position[1] = y;
        found->second.position[2] = z;
    }
}

bool RecordingAudioDevice::IsVoiceFinished(int32_t voice)
{
    const auto found = voices_.find(voice);
    // A released or unknown voice counts as finished.
    return found == voices_.end() || found->second.finished;
}

void RecordingAudioDevice::FinishVoice(int32_t voice)
{
    if (auto found = voices_.find(voice); found != voices_.end())
        found->second.finished = true;
}

const RecordingAudioDevice::Voice* RecordingAudioDevice::FindVoice(int32_t voice) const
{
    const auto found = voices_.find(voice);
    return found == voices_.end() ? nullptr : &found->second;
}

} // namespace Tarv::Platform
