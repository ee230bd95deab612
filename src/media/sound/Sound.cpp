/*
 * Does an instance's own part of playing: it takes over state from another instance, hands its
 * voice to the audio device, and forwards starting, fading and volume to the sound system. A
 * positional sound also sends its position, always before it plays and afterwards only when it has
 * changed.
 */
#include "media/sound/Sound.h"

#include "media/sound/SoundSystem.h"
#include "platform/AudioDevice.h"

namespace Tarv {

// The sound data and currentVolume are not taken over; the receiver keeps its own.
void Sound::CopyState(const Sound& other)
{
    voice = other.voice;
    volume = other.volume;
    targetVolume = other.targetVolume;
    fadeRate = other.fadeRate;
    poolOwned = other.poolOwned;
}

void Sound::PlayOnBackEnd(Platform::AudioDevice& device)
{
    device.PlayVoice(voice, currentVolume);
}

bool Sound::Start(float fadeTime, float target)
{
    return GetSoundSystem().Start(*this, fadeTime, target);
}

void Sound::SetFade(float target, float time)
{
    GetSoundSystem().SetFade(*this, target, time);
}

float Sound::ComputeVolume(float x) const
{
    return GetSoundSystem().ComputeVolume(*this, x);
}

void Sound3D::CopyState(const Sound& other)
{
    // The kind check makes the downcast valid. From any other kind the position stays as it was.
    if (other.kind == kPositional)
        CopyState(static_cast<const Sound3D&>(other));
    else
        Sound::CopyState(other);
}

void Sound3D::CopyState(const Sound3D& other)
{
    Sound::CopyState(other);
    position = other.position;
    sentPosition = other.sentPosition;
    positionSent = other.positionSent;
}

void Sound3D::PlayOnBackEnd(Platform::AudioDevice& device)
{
    // Clearing the flag forces a send, since the new voice may not have been told a position equal
    // to sentPosition.
    positionSent = false;
    UpdatePosition(device);
    Sound::PlayOnBackEnd(device);
}

void Sound3D::UpdatePosition(Platform::AudioDevice& device)
{
    if (positionSent && sentPosition == position)
        return;
    device.SetVoicePosition(voice, position.x, position.y, position.z);
    sentPosition = position;
    positionSent = true;
}

} // namespace Tarv
