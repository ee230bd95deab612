#include "platform/AudioDevice.h"

namespace Tarv::Platform {

namespace {

// What the null device hands out for every sample and stream; never read.
unsigned char g_nullHandle;

} // namespace

AudioSample* NullAudioDevice::LoadSample(std::u16string_view, bool)
{
    return reinterpret_cast<AudioSample*>(&g_nullHandle);
}

AudioStream* NullAudioDevice::OpenStream(std::u16string_view, int32_t)
{
    return reinterpret_cast<AudioStream*>(&g_nullHandle);
}

int32_t NullAudioDevice::AcquireVoice(const VoiceRequest& request)
{
    nextVoice_ = (nextVoice_ + 1) & 0x3fffffff;
    return nextVoice_ * 2 + (request.looping ? 0 : 1);
}

bool NullAudioDevice::IsVoiceFinished(int32_t voice)
{
    return voice % 2 == 1;
}

} // namespace Tarv::Platform
