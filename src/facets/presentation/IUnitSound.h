#pragma once
// The unit-sound facet: the voice-like sounds an entity answers events
// with (an attack order, its creation, another order, being selected, a
// phase jump). Each event picks one sound of its list at random, but never
// the sound it played last for that same event, so a list of two
// alternates; a list of one repeats. Only the last (event, sound) pair is
// remembered, shared by all events. The pick draws from the presentation
// stream: what is only heard never moves the simulation's draws.

#include "entity/model/DefinitionEnums.h"
#include "facets/presentation/IUnitSoundDefinition.h"

#include <cstdint>

namespace Tarv {

class RandomStream;

class IUnitSound {
public:
    explicit IUnitSound(const IUnitSoundDefinition& definition) : definition_(definition) {}
    virtual ~IUnitSound() = default;

    // Plays one of the event's sounds as a stereo effect; nothing for an
    // event without sounds.
    void PlayEventSound(OrderAcknowledgementType event);
    // The index of the event's list that would play, remembered as played.
    // -1 when the list is empty.
    int32_t ChooseSound(OrderAcknowledgementType event, RandomStream& random);

    const IUnitSoundDefinition& GetUnitSoundDefinition() const { return definition_; }
    int32_t LastSoundIndex() const { return lastSoundIndex_; }
    int32_t LastSoundEvent() const { return lastSoundEvent_; }

private:
    const IUnitSoundDefinition& definition_;
    int32_t lastSoundIndex_ = -1;
    int32_t lastSoundEvent_ = -1;
};

} // namespace Tarv
