#pragma once
// The computer player's saved record: whether the computer plays the
// player and commands its units, whether the player is the pirate raider
// or a rebel, its missions, its view of the other players and the offset
// that picks its style when the lobby left it to chance. The computer
// player itself (src/ai) works on this record. Its sum, part of the
// player's, counts the build planning's and the diplomacy's records too.

#include "archive/ArchiveFields.h"
#include "player/PlayerBuildAI.h"
#include "player/PlayerDiplomacyRecord.h"
#include "player/PlayerMissionList.h"
#include "player/knowledge/PlayerSensorInfo.h"

#include <cstdint>

namespace Tarv {

class PlayerAI final : public ArchivedRecord<PlayerAI> {
public:
    bool isPlayerAIControlActive = false;
    bool isUnitAIControlActive = false;
    bool isPirateRaider = false;
    bool isRebel = false;
    float averageShipSpeed = 0.0f;
    PlayerMissionList missionList;
    // Bound to its player when the player facet hands it out.
    AllPlayerSensorInfo sensors{nullptr, -1};
    // The build planning's record.
    PlayerBuildAI build;
    // 0 to 5, drawn when the game starts.
    int32_t aiStyleRandomOffset = 0;
    // Happiness, treaty offers, taunts, quests and the ally request.
    PlayerDiplomacyRecord diplomacy;
    // 0 to 4, the computer player's judgement of its fights at its last
    // update; not saved.
    int32_t combatState = 0;

    // The build planning's and the diplomacy's part of the sum: what the
    // computer playing the player changed in them since they were made
    // (an untouched record adds 0, so a game that no computer plays sums
    // as it did before they counted); 0 while no computer plays it.
    int32_t PlanningCheckSum() const;

private:
    friend ArchivedRecord<PlayerAI>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"isPlayerAIControlActive", isPlayerAIControlActive);
        fields(u"isUnitAIControlActive", isUnitAIControlActive);
        fields(u"isPirateRaider", isPirateRaider);
        fields(u"isRebel", isRebel);
        fields(u"averageShipSpeed", averageShipSpeed);
        fields(u"missionManagement", missionList);
        fields.SummedAs(u"allPlayerSensorInfo", sensors, [this] { return sensors.ComputeCheckSum(); });
        // Saved without labels of their own.
        fields.Unsummed()(build);
        fields.Unsummed()(diplomacy);
        fields.SumTerm(u"planning", [this] { return PlanningCheckSum(); });
        // A saved offset outside 0 to 5 is taken modulo the styles anyway.
        fields(u"aiStyleRandomOffset", aiStyleRandomOffset);
    }
};
// Read and Write are made in PlayerAI.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerAI)

} // namespace Tarv
