#pragma once
// The tutorial's record of what happened in the game since its last look:
// one flag per kind of event, with the player and the definition the last
// event named. The galaxy keeps it (not saved: a tutorial game is never
// saved with its progress); the entity code notes events in it, and the
// tutorial's steps read it once a tick and clear it.

#include "entity/model/EntityDefName.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "foundation/containers/FixedArray.h"

#include <cstdint>

namespace Tarv {

enum class TutorialEvent : int32_t {
    PlanetBombed = 0,
    CameraFocused = 1,
    SquadRequested = 11,
    ShipCreated = 12,
    ModuleCompleted = 16,
    ModuleCreated = 17,
    RallyPointSet = 21,
};

class TutorialEvents {
public:
    static constexpr int32_t kEventCount = 27;

    TutorialEvents() { ClearEvents(); }

    // The event's flag, with the definition (text and cached index) and the
    // player it names.
    void RecordEvent(TutorialEvent event, const EntityDefName& name, int32_t playerIndex)
    {
        SetFlag(event);
        lastEventEntityDefName = name;
        lastEventPlayerIndex = playerIndex;
    }
    // The flag alone.
    void SetFlag(TutorialEvent event) { eventFlags[static_cast<int32_t>(event)] = true; }
    bool IsSet(TutorialEvent event) const { return eventFlags[static_cast<int32_t>(event)]; }
    void ClearEvents()
    {
        for (bool& flag : eventFlags)
            flag = false;
        lastEventPlayerIndex = -1;
        lastEventEntityDefName = EntityDefName();
        lastUserInputAction = -1;
    }

    // What the player did with the camera, kept apart from the events:
    // turned it, moved it sideways, zoomed, and zoomed at once to each of
    // the three levels.
    struct CameraFlags {
        bool rotated = false;
        bool strafed = false;
        bool zoomed = false;
        FixedArray<bool, 3> zoomedToLevel{};
    };

    FixedArray<bool, kEventCount> eventFlags;
    CameraFlags camera;
    int32_t lastEventPlayerIndex = -1;
    EntityDefName lastEventEntityDefName;
    int32_t lastUserInputAction = -1;
};

// The galaxy's camera flags; null outside a galaxy.
inline TutorialEvents::CameraFlags* GetTutorialCameraFlags(EntityGalaxyCallback* galaxy)
{
    TutorialEvents* events = galaxy ? galaxy->GetTutorialEvents() : nullptr;
    return events ? &events->camera : nullptr;
}

// Notes the event in the galaxy's record; nothing outside a galaxy.
inline void RecordTutorialEvent(EntityGalaxyCallback* galaxy, TutorialEvent event, const EntityDefName& name,
                                int32_t playerIndex)
{
    if (TutorialEvents* events = galaxy ? galaxy->GetTutorialEvents() : nullptr)
        events->RecordEvent(event, name, playerIndex);
}

} // namespace Tarv
