/*
 * Tests whether an entity is near enough for a sound to be heard, then places the sound relative
 * to the listener and starts, fades or stops it. The functions share the hearing test and the
 * placement and differ in what they do out of reach. The looping ones act only when called, so a
 * sound follows its entity only while its owner keeps calling them.
 */
#include "particles/effects/EffectSounds.h"

#include "foundation/space/GalaxyPositionOffset.h"
#include "media/sound/Sound.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSceneCallback.h"

namespace Tarv {

namespace {

// The entity's distance was measured this frame and lies within reach.
bool IsWithinHearing(const Entity& entity, const SoundDataPool::SoundData& data)
{
    const EffectSceneCallback& scene = GetEffectScene();
    RenderVisibility record;
    // A distance left from an earlier frame fails the stamp comparison, so an entity no longer
    // measured counts as out of reach however near it last was. A distance equal to the threshold
    // is out of reach too.
    return scene.GetRenderVisibility(entity, 0, record) &&
           record.distanceStamp == scene.GetViewFrameStamp(record.viewIndex) &&
           record.cameraDistance < data.threshold;
}

Vector3 ListenerPositionAt(const Entity& entity, const GalaxyPositionOffset& offset)
{
    return GetSoundSystem().GetListenerRelativePosition(RenderPositionWithOffset(entity, offset));
}

} // namespace

void PlayEffectSoundAtEntity(const Entity& entity, std::u16string_view soundName, const GalaxyPositionOffset& offset)
{
    if (soundName.empty())
        return;
    SoundSystem& sound = GetSoundSystem();
    const SoundDataPool::SoundData* data = sound.soundData.FindSound(soundName, false);
    if (!data || !IsWithinHearing(entity, *data))
        return;
    sound.Play3DEffect(soundName, ListenerPositionAt(entity, offset));
}

void UpdateEffectSoundAtEntity(const Entity& entity, Sound3D& sound, const GalaxyPositionOffset& offset)
{
    const SoundDataPool::SoundData* data = sound.data;
    if (!data)
        return;
    SoundSystem& system = GetSoundSystem();
    if (IsWithinHearing(entity, *data)) {
        sound.position = ListenerPositionAt(entity, offset);
        if (!sound.HoldsVoice())
            system.Start(sound, data->fadeInTime, 255.0f);
        else if (sound.targetVolume != 255.0f)
            system.SetFade(sound, 255.0f, data->fadeInTime);
    } else if (sound.HoldsVoice() && sound.targetVolume != 0.0f) {
        // The target volume is checked so that a fade already under way is not requested again. An
        // entity that comes back while the sound still holds its voice finds the target at 0, and
        // the branch above turns the fade towards 255.
        system.SetFade(sound, 0.0f, data->fadeOutTime);
    }
}

void HoldLoopingSoundAtEntity(const Entity& entity, Sound3D& sound, const GalaxyPositionOffset& offset)
{
    const SoundDataPool::SoundData* data = sound.data;
    if (!data)
        return;
    SoundSystem& system = GetSoundSystem();
    if (IsWithinHearing(entity, *data)) {
        sound.position = ListenerPositionAt(entity, offset);
        if (!sound.HoldsVoice())
            system.Start(sound, data->fadeInTime, 255.0f);
    } else if (sound.HoldsVoice()) {
        system.StopSound(sound);
    }
}

} // namespace Tarv
