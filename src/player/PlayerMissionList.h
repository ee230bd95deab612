#pragma once
// The computer player's missions as its saved record keeps them: the
// mission entities in the order its mission management runs them. The
// management (src/ai/missions) works on this list; the record saves it as
// "missionManagement" holding the references "Missions".

#include "archive/Archivable.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class PlayerMissionList final : public Archivable {
public:
    void Read(Archive& archive) override;
    void Write(Archive& archive) override;

    // After a load: saved ids are outside data, so an entry that names no
    // mission of the player, or names one again, leaves the list.
    void DropEntriesNamingNoMission(int32_t playerIndex);
    // A mission leaving the galaxy leaves the list.
    void OnEntityRemoved(const Entity& entity) { missions.EraseValue(const_cast<Entity*>(&entity)); }

    // The number of missions.
    int32_t ComputeCheckSum() const { return missions.Count(); }

    EntityList missions;
};

} // namespace Tarv
