#pragma once
// The definition part of an entity with voice-like unit sounds: for each
// event (attack order, creation, other order, selection, phase jump) a list
// of up to six sounds, one of which plays when the event happens.
//
// Each list is "NumSoundsFor:<event>" and then its sounds under "SoundID".
// Reading checks every name against the sound data and reports the ones
// it does not hold; the names are kept as they are.

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedVector.h"
#include "media/sound/SoundID.h"

#include <cstdint>

namespace Tarv {

class IUnitSoundDefinition : public ArchivedRecord<IUnitSoundDefinition> {
public:
    static constexpr int32_t kEventCount = EnumCount<OrderAcknowledgementType>();
    static constexpr int32_t kMaxSoundsPerEvent = 6;
    using SoundList = FixedVector<SoundID, kMaxSoundsPerEvent>;

    virtual ~IUnitSoundDefinition() = default;

    // The list of an event; an empty list for a value that is no event.
    const SoundList& GetSounds(OrderAcknowledgementType event) const;

    FixedArray<SoundList, kEventCount> sounds;

private:
    friend ArchivedRecord<IUnitSoundDefinition>;
    static void CheckSoundsExist(const SoundList& list);

    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        for (int32_t event = 0; event < kEventCount; ++event) {
            const auto countLabel = EnumValueLabel(u"NumSoundsFor:", static_cast<OrderAcknowledgementType>(event));
            fields(countLabel.View(), u"SoundID", sounds[event]);
            if constexpr (Fields::kReading)
                CheckSoundsExist(sounds[event]);
        }
    }
};
// Read and Write are made in IUnitSoundDefinition.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(IUnitSoundDefinition)

} // namespace Tarv
