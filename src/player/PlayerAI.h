#pragma once
// The computer player's saved record: whether the computer plays the
// player and commands its units, whether the player is the pirate raider
// or a rebel, its missions, its view of the other players and the offset
// that picks its style when the lobby left it to chance. The computer
// player itself (src/ai) works on this record. The build planning's and
// the diplomacy's records are saved here but kept out of the player's
// checksum for now: every pinned trace of a galaxy with players would move
// with them, so they join the sum together, in one re-pinning.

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
    // The build planning's record. Its checksum is printed in the sync log
    // but kept out of the player's sum for now: counted there, it would move
    // every pinned trace of a galaxy with players.
    PlayerBuildAI build;
    // 0 to 5, drawn when the game starts.
    int32_t aiStyleRandomOffset = 0;
    // Happiness, treaty offers, taunts, quests and the ally request.
    PlayerDiplomacyRecord diplomacy;
    // 0 to 4, the computer player's judgement of its fights at its last
    // update; not saved.
    int32_t combatState = 0;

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
        fields.Unsummed()(build);
        fields.Unsummed()(diplomacy);
        // A saved offset outside 0 to 5 is taken modulo the styles anyway.
        fields(u"aiStyleRandomOffset", aiStyleRandomOffset);
    }
};

} // namespace Tarv
