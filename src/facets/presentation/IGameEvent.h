#pragma once
// The game-event facet of planets and stars: for each of the 158 event
// types the game time at which it was last raised here, which spaces out
// the events raised about one place. Saved with the planet or star; the
// sync-error dump, which leaves out the interface state, writes zeros.

#include "archive/ArchiveFields.h"
#include "entity/model/PresentationState.h"
#include "facets/FacetState.h"
#include "facets/events/GameEventType.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

class IGameEvent : public ArchivedFacetState<IGameEvent> {
public:
    static constexpr int32_t kTypeCount = EnumCount<GameEventType>();
    static constexpr float kNeverRaised = -10000.0f;
    using Times = FixedArray<float, kTypeCount>;

    IGameEvent()
    {
        for (float& time : lastGameEventTimes.items)
            time = kNeverRaised;
    }
    virtual ~IGameEvent() = default;

    // kNeverRaised for a value that is no type.
    float GetLastEventTime(GameEventType type) const
    {
        const int32_t index = static_cast<int32_t>(type);
        return index >= 0 && index < kTypeCount ? lastGameEventTimes[index] : kNeverRaised;
    }
    void SetLastEventTime(GameEventType type, float time)
    {
        const int32_t index = static_cast<int32_t>(type);
        if (index >= 0 && index < kTypeCount)
            lastGameEventTimes[index] = time;
    }

    Times lastGameEventTimes;

private:
    friend ArchivedFacetState<IGameEvent>;
    // "lastGameEventTimeCount" (always the capacity), then the times.
    template <class Fields>
    void ArchiveState(Fields& fields)
    {
        if constexpr (!Fields::kReading) {
            if (!IsPresentationStateIncluded()) {
                Times zeros; // zero-filled
                fields(u"lastGameEventTimeCount", u"lastGameEventTime", zeros);
                return;
            }
        }
        fields(u"lastGameEventTimeCount", u"lastGameEventTime", lastGameEventTimes);
    }
};

} // namespace Tarv
