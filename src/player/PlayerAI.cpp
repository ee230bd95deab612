#include "archive/CheckSumFields.h"
#include "player/PlayerAI.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerAI)

int32_t PlayerAI::PlanningCheckSum() const
{
    if (!isPlayerAIControlActive)
        return 0;
    // A fresh diplomacy record sums its player records one by one, so one
    // made for this game's players adds one untouched record's sum each.
    static const uint32_t untouchedBuild = static_cast<uint32_t>(PlayerBuildAI().ComputeCheckSum());
    static const uint32_t untouchedDiplomacy = static_cast<uint32_t>(PlayerDiplomacyRecord().ComputeCheckSum());
    static const uint32_t untouchedPlayerInfo = static_cast<uint32_t>(DiplomacyPlayerInfo().ComputeCheckSum());
    const uint32_t untouched = untouchedBuild + untouchedDiplomacy +
                               untouchedPlayerInfo * static_cast<uint32_t>(diplomacy.playerInfos.Count());
    const uint32_t sum = static_cast<uint32_t>(build.ComputeCheckSum()) + static_cast<uint32_t>(diplomacy.ComputeCheckSum());
    return static_cast<int32_t>(sum - untouched);
}

} // namespace Tarv
