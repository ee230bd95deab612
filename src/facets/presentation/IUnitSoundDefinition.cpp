#include "facets/presentation/IUnitSoundDefinition.h"

#include "foundation/ErrorReport.h"
#include "media/sound/SoundDataPool.h"

namespace Tarv {

const IUnitSoundDefinition::SoundList& IUnitSoundDefinition::GetSounds(OrderAcknowledgementType event) const
{
    static const SoundList none;
    const int32_t index = static_cast<int32_t>(event);
    return index >= 0 && index < kEventCount ? sounds[index] : none;
}

void IUnitSoundDefinition::CheckSoundsExist(const SoundList& list)
{
    const SoundDataPool& pool = GetSoundDataPool();
    for (const SoundID& sound : list) {
        if (!pool.FindSound(sound.name.View()))
            ReportError(u"SoundData does not exists for: %s\n", sound.name.View());
    }
}

} // namespace Tarv
