#include "facets/presentation/IUnitSoundDefinition.h"

#include "foundation/ErrorReport.h"
#include "media/sound/SoundSystem.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(IUnitSoundDefinition)

const IUnitSoundDefinition::SoundList& IUnitSoundDefinition::GetSounds(OrderAcknowledgementType event) const
{
    static const SoundList none;
    const int32_t index = static_cast<int32_t>(event);
    return index >= 0 && index < kEventCount ? sounds[index] : none;
}

void IUnitSoundDefinition::CheckSoundsExist(const SoundList& list)
{
    // Before anything has made the sound system no sound is loaded, and a
    // look-up needs none made.
    const SoundSystem* system = ExistingSoundSystem();
    for (const SoundID& sound : list) {
        if (!system || !system->soundData.FindSound(sound.name.View()))
            ReportError(u"SoundData does not exists for: %s\n", sound.name.View());
    }
}

} // namespace Tarv
