#pragma once
// The computer player's switches as the rest of the player reads them:
// whether the computer plays the player and commands its units, and
// whether the player is the pirate raider or a rebel. They lead the
// computer player's saved record; its missions, knowledge of the other
// players, diplomacy and build planning follow them in that record when the
// computer players are built.

#include "archive/ArchiveFields.h"
#include "player/PlayerMissionList.h"

#include <cstdint>

namespace Tarv {

class AllPlayerSensorInfo;

class PlayerAI final : public ArchivedRecord<PlayerAI> {
public:
    bool isPlayerAIControlActive = false;
    bool isUnitAIControlActive = false;
    bool isPirateRaider = false;
    bool isRebel = false;
    float averageShipSpeed = 0.0f;
    PlayerMissionList missionList;
    // The computer player's view of the other players (PlayerSensorInfo.h),
    // which the computer player holds once it is built; null until then.
    AllPlayerSensorInfo* sensorInfo = nullptr;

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
    }
};

} // namespace Tarv
