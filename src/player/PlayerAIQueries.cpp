/*
 * Answers what the AI planners need to know about a player from its facet, setup slot and saved AI
 * record. The bounty draw builds on the style and moves the synchronised stream on with each call;
 * the other queries draw nothing.
 */
#include "player/PlayerAIQueries.h"

#include "facets/PerNormalPlayerArray.h"
#include "facets/constants/GameplayConstants.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "player/PlayerFacet.h"
#include "player/knowledge/PlayerSensorInfo.h"
#include "player/setup/PlayerSetup.h"

#include <algorithm>

namespace Tarv {

AIStyle GetPlayerAIStyle(const PlayerFacet& player)
{
    constexpr int32_t kStyleCount = PlayerAISharedDef::kStyleCount;
    if (!IsNormalPlayerIndex(player.index))
        return AIStyle::Aggressive;
    const PlayerSetupSlot* slot = player.GetSetupSlot();
    if (slot && slot->aiStyle > 0 && slot->aiStyle < kStyleCount)
        return static_cast<AIStyle>(slot->aiStyle);
    // Adding the count before the second modulo brings a negative remainder into range: with six
    // styles, -1 becomes 5. A result of 0 becomes 1, since 0 is not accepted as a style above
    // either.
    const int32_t wrapped = ((player.ai.aiStyleRandomOffset % kStyleCount) + kStyleCount) % kStyleCount;
    return static_cast<AIStyle>(wrapped == 0 ? 1 : wrapped);
}

int32_t DrawBountyBidCount(const PlayerFacet& player)
{
    const int32_t count =
        GetGameplayConstants().playerAISharedDef.GetCount(GetPlayerAIStyle(player), AIBuildType::MaxBountyBidCount);
    const int32_t most = IsNormalPlayerIndex(player.index) ? std::max(count, 1) : 1;
    // With most at 3, a draw of 0.5 gives 1.5, cut to 1, plus 1, so 2. The minimum keeps a draw
    // that rounds up to 1 from giving 4. The draw is made even if most is 1.
    const float r = GetCore().SynchronisedRandom().NextFloat();
    return std::min(static_cast<int32_t>(r * static_cast<float>(most)) + 1, most);
}

bool HasPlayerReachedPlanetCount(const PlayerFacet& player, int32_t n, float minutes)
{
    if (player.entities.maxOwnedPlanetsCount >= n)
        return true;
    if (player.entities.maxOwnedPlanetsCount == 0) {
        const AllPlayerSensorInfo& sensors = player.ai.sensors;
        for (int32_t index = 0; index < kNormalPlayerCount; ++index) {
            const PlayerSensorInfo* record = sensors.GetRecord(index);
            if (record && record->ownedPlanetCount >= n)
                return true;
        }
    }
    // Ten minutes compare as 600 seconds, and exactly 600 is not yet enough.
    return GetGameTime() > static_cast<double>(minutes) * 60.0;
}

KnownPlayerIndices CollectKnownPlayerIndices(PlayerFacet& player)
{
    KnownPlayerIndices known;
    const AllPlayerSensorInfo* sensors = player.GetSensorInfo();
    for (int32_t index = 0; index < sensors->RecordCount() && !known.IsFull(); ++index) {
        if (sensors->GetRecord(index)->isDiscovered)
            known.PushBack(index);
    }
    return known;
}

} // namespace Tarv
