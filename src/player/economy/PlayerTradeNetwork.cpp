/*
 * Finds the longest route between a player's trade ports and turns its length into trade income.
 * Rebuild stores the route in longestPath, and the jump count is worked out from that list on each
 * request, so a change to the path shows in the income at once. The modifier adds research and the
 * partners' jumps, and the multiplier is derived from it. The path itself is archived, so a load
 * brings it back without a search.
 */
#include "player/economy/PlayerTradeNetwork.h"

#include "archive/CheckSumFields.h"
#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "entity/model/EntityLists.h"
#include "facets/EntityReferences.h"
#include "facets/ModifierRule.h"
#include "facets/constants/GameplayConstants.h"
#include "facets/movement/OrbitBodyFindPathRequest.h"
#include "player/PlayerFacet.h"

#include <algorithm>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerTradeNetwork)

namespace {

constexpr std::u16string_view kLongestPathLabel = u"longestPath";

int32_t JumpsOf(const PlayerTradeNetwork& network)
{
    // Four stops make 3 jumps; an empty path would give -1 and is lifted to 0.
    return std::max(0, static_cast<int32_t>(network.longestPath.Count()) - 1);
}

} // namespace

void PlayerTradeNetwork::Rebuild()
{
    EntityGalaxyCallback* galaxy = player_.Self().galaxy;
    // This return must stay ahead of the Clear, or a call outside an active galaxy would wipe the
    // path.
    if (!galaxy || !galaxy->IsActive())
        return;
    longestPath.Clear();
    const EntityList& bodies = player_.entities.ownedTradePortOrbitBodies;
    EntityList route;
    for (Entity* start : bodies) {
        for (Entity* goal : bodies) {
            if (goal == start)
                continue;
            OrbitBodyFindPathRequest request;
            request.start = start;
            request.goal = goal;
            request.player = &player_.Self();
            request.costModel = OrbitBodyFindPathRequest::kTravelTime;
            request.allowPhaseGateJumps = false;
            request.ApplyPlayerTravelFlags();
            request.tradePortBodiesOnly = true;
            // One list serves all the searches, so stops from the previous pair must not be
            // counted again.
            route.Clear();
            galaxy->FindOrbitBodyPath(&route, request);
            const int32_t length = static_cast<int32_t>(route.Count());
            // The route is counted without its start, hence the 1 added: a route of 3 bodies makes
            // 4 stops and replaces a path of 3 but not one of 4. An empty route means no path for
            // this pair.
            if (length > 0 && static_cast<int32_t>(longestPath.Count()) < length + 1) {
                longestPath.Clear();
                longestPath.PushBack(start);
                for (Entity* body : route)
                    longestPath.PushBack(body);
            }
        }
    }
}

int32_t PlayerTradeNetwork::GetJumpCount() const
{
    return JumpsOf(*this);
}

float PlayerTradeNetwork::GetIncomeModifier() const
{
    const float bonus = GetGameplayConstants().playerTradeNetworkDef.incomeRateBonusPerLongestNodeDistanceNode;
    // With a bonus of 0.05, 3 own jumps and a partner's 2 give 0.25 before research.
    float modifier = static_cast<float>(GetJumpCount()) * bonus +
                     player_.GetResearchFloatModifier(ResearchFloatModifier::CargoShipCapacityAdjustment) +
                     player_.GetResearchFloatModifier(ResearchFloatModifier::TradeGoodsValueAdjustment);
    for (Entity* partner : player_.alliance.tradePartnerPlayers) {
        // Only the partner's jumps are taken, not its modifier: two players who are each other's
        // partners would otherwise call one another without end.
        if (const PlayerFacet* other = GetPlayerFacet(partner))
            modifier += static_cast<float>(other->tradeNetwork.GetJumpCount()) * bonus;
    }
    return modifier;
}

void PlayerTradeNetwork::ForgetStopsThatAreNoOrbitBody()
{
    // Null stops go as well. Each stop lost shortens the path, so 5 stops with one dropped count 3
    // jumps.
    KeepEntities(longestPath, [](const Entity* stop) { return stop && stop->GetIOrbitBody(); });
}

float PlayerTradeNetwork::GetIncomeMultiplier() const
{
    return ModifierToMultiplier(GetIncomeModifier());
}

template <class Fields>
void PlayerTradeNetwork::ArchiveFields(Fields& fields)
{
    // Clearing first keeps stops already held from mixing with the saved ones.
    if constexpr (Fields::kReading)
        longestPath.Clear();
    ArchiveEntityReferences(fields, kLongestPathLabel, longestPath);
}

// The template's body is visible only in this source, so each kind of Fields used from elsewhere
// needs its own line here to link.
template void PlayerTradeNetwork::ArchiveFields<FieldReader>(FieldReader&);
template void PlayerTradeNetwork::ArchiveFields<FieldWriter>(FieldWriter&);
template void PlayerTradeNetwork::ArchiveFields<SumFields>(SumFields&);

} // namespace Tarv
