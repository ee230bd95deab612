/*
 * Keeps an entity's looping sound at the entity and hands over when it asks for another. Each
 * update fades out the replaced sound, then holds the current one.
 */
#include "facets/presentation/IMovingSound.h"

#include "foundation/space/GalaxyPositionOffset.h"
#include "media/sound/Sound.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSounds.h"

namespace Tarv {

namespace {

void FadeOutIfPlaying(Sound3D* sound)
{
    if (sound && sound->HoldsVoice())
        GetSoundSystem().FadeOutDetached(*sound);
}

} // namespace

void IMovingSound::UpdateMovingSound()
{
    Sound3D* wanted = GetMovingSound();
    if (wanted != current_) {
        // Only one replaced sound is remembered, so the older one is faded here before its pointer
        // is overwritten.
        FadeOutIfPlaying(previous_);
        previous_ = current_;
        current_ = wanted;
    }
    FadeOutIfPlaying(previous_);
    if (current_)
        HoldLoopingSoundAtEntity(owner_, *current_, GalaxyPositionOffset());
}

void IMovingSound::StopMovingSounds()
{
    for (Sound3D* sound : {current_, previous_}) {
        if (sound && sound->HoldsVoice())
            GetSoundSystem().StopSound(*sound);
    }
    current_ = nullptr;
    previous_ = nullptr;
}

} // namespace Tarv
