#pragma once
// The computer player's missions as its saved record keeps them: the
// mission entities in the order its mission management runs them. The
// management (src/ai/missions) works on this list; the record saves it as
// "missionManagement" holding the references "Missions".

#include "archive/ArchiveFields.h"
#include "facets/EntityReferences.h"
#include "foundation/containers/ListKinds.h"

#include <cstdint>

namespace Tarv {

class Entity;

class PlayerMissionList final : public ArchivedRecord<PlayerMissionList> {
public:

    // After a load: saved ids are outside data, so an entry that names no
    // mission of the player, or names one again, leaves the list.
    void DropEntriesNamingNoMission(int32_t playerIndex);
    // A mission leaving the galaxy leaves the list; a ship leaves the
    // rosters it is on, and a target the missions aimed at it.
    void OnEntityRemoved(const Entity& entity);
    // A target that left the game (phased out) is no mission's target.
    void OnTargetRemoved(const Entity& entity);

    EntityList missions;

private:
    friend ArchivedRecord<PlayerMissionList>;
    // "Missions"; the checksum counts them.
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        if constexpr (Fields::kReading)
            missions.Clear();
        if constexpr (Fields::kSumming)
            fields.SumTerm(u"Missions", [this] { return missions.Count(); });
        else
            ArchiveEntityReferences(fields, u"Missions", missions);
    }
};
// Read and Write are made in PlayerMissionList.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerMissionList)

} // namespace Tarv
