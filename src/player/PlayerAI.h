#pragma once
// The computer player's saved record: whether the computer plays the
// player and commands its units, whether the player is the pirate raider
// or a rebel, its missions, its view of the other players and the offset
// that picks its style when the lobby left it to chance. The computer
// player itself (src/ai) works on this record; its build planning joins
// the record when it is built. The diplomacy's record is saved here but
// kept out of the player's checksum for now: every pinned trace of the
// galaxy would move with it, so it joins the sum together with the build
// planning's record.

#include "archive/ArchiveFields.h"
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
        fields.Unsummed()(diplomacy);
        // A saved offset outside 0 to 5 is taken modulo the styles anyway.
        fields(u"aiStyleRandomOffset", aiStyleRandomOffset);
    }
};

} // namespace Tarv
