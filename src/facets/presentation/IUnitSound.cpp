/*
 * Picks one of the sounds the definition lists for an order event and plays it by name,
 * remembering the last pick to avoid repeating it.
 */
#include "facets/presentation/IUnitSound.h"

#include "foundation/Core.h"
#include "foundation/RandomStream.h"
#include "media/sound/SoundSystem.h"

namespace Tarv {

int32_t IUnitSound::ChooseSound(OrderAcknowledgementType event, RandomStream& random)
{
    const IUnitSoundDefinition::SoundList& sounds = definition_.GetSounds(event);
    const int32_t count = sounds.Count();
    if (count <= 0)
        return -1;
    int32_t index = static_cast<int32_t>(random.NextFloat() * static_cast<float>(count));
    // The float product can round up to count itself, so the index is capped.
    if (index > count - 1)
        index = count - 1;
    const int32_t eventIndex = static_cast<int32_t>(event);
    // With three sounds, drawing 2 again for the same event gives 0. A lone sound still repeats,
    // since (0 + 1) % 1 is 0.
    if (eventIndex == lastSoundEvent_ && index == lastSoundIndex_)
        index = (index + 1) % count;
    lastSoundIndex_ = index;
    lastSoundEvent_ = eventIndex;
    return index;
}

void IUnitSound::PlayEventSound(OrderAcknowledgementType event)
{
    const int32_t index = ChooseSound(event, GetCore().PresentationRandom());
    if (index >= 0)
        GetSoundSystem().PlayEffect(definition_.GetSounds(event)[index].name.View());
}

} // namespace Tarv
