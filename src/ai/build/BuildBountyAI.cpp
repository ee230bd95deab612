/*
 * Places bounties on rivals while a pirate raid is heading for the planner's own player. The
 * number of bids is drawn into the build record beforehand, and without it neither
 * HasPriorityBuild nor TryBuild acts. One TryBuild call picks a target, sizes the bid, tops up
 * credits and places at most one bounty, lowering the stored count only then.
 */
#include "ai/build/BuildBountyAI.h"

#include "ai/build/BuildAI.h"
#include "ai/build/BuildPlanning.h"
#include "facets/PerNormalPlayerArray.h"
#include "facets/Price.h"
#include "galaxy/Galaxy.h"
#include "player/PlayerAIQueries.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"
#include "player/setup/PlayerSetup.h"

#include <algorithm>
#include <cmath>

namespace Tarv {

namespace {

constexpr float kNearTopShare = 0.25f;
constexpr float kNearTopMinimum = 500.0f;
constexpr int32_t kRaidUnderWay = 2;

bool SameTeam(const PlayerFacet& a, const PlayerFacet& b)
{
    const PlayerSetupSlot* slotA = a.GetSetupSlot();
    const PlayerSetupSlot* slotB = b.GetSetupSlot();
    // A negative team index means no team, so two players who both have -1 are not team mates.
    return slotA && slotB && slotA->teamIndex >= 0 && slotA->teamIndex == slotB->teamIndex;
}

} // namespace

bool& BuildBountyAI::StateSkipped()
{
    return ai_.Record().buildBountyAI.stateSkipped;
}

int32_t& BuildBountyAI::BidCount()
{
    return ai_.Record().buildBountyAI.bidCount;
}

void BuildBountyAI::DrawBidCount()
{
    BidCount() = DrawBountyBidCount(ai_.Player());
}

bool BuildBountyAI::IsRaidTargetingPlayer() const
{
    auto* galaxy = dynamic_cast<Galaxy*>(ai_.Player().Self().galaxy);
    return galaxy && galaxy->PirateRaids().state == kRaidUnderWay &&
           galaxy->PirateRaids().currentTargetPlayer == &ai_.Player().Self();
}

bool BuildBountyAI::HasPriorityBuild()
{
    return BidCount() > 0 && IsRaidTargetingPlayer();
}

BuildBountyAI::Target BuildBountyAI::ChooseTarget()
{
    PlayerFacet& player = ai_.Player();
    const PlayerSystem* system = player.System();
    if (!system || player.IsOutOfGame())
        return {};
    struct Candidate {
        int32_t index;
        float bounty;
    };
    Candidate candidates[kNormalPlayerCount];
    int32_t count = 0;
    float top = 0.0f;
    for (int32_t index : CollectKnownPlayerIndices(player)) {
        const PlayerFacet* other = player.GetOtherPlayer(index);
        if (!other || index == player.index || !IsNormalPlayerIndex(index) || other->IsOutOfGame() ||
            SameTeam(player, *other) || (other->ai.isPlayerAIControlActive && player.IsFriendlyToPlayerIndex(index)))
            continue;
        const float bounty = system->GetTotalBountyOnPlayer(index, false);
        // The first candidate sets the top outright; later ones can only raise it.
        top = count == 0 ? bounty : std::max(top, bounty);
        candidates[count++] = {index, bounty};
    }
    // With a top bounty of 4000 the window is 1000, so players at 3000 or more stay in the draw;
    // with a top of 1000 the minimum of 500 applies.
    const float window = std::max(top * kNearTopShare, kNearTopMinimum);
    Candidate kept[kNormalPlayerCount];
    int32_t keptCount = 0;
    for (int32_t i = 0; i < count; ++i)
        if (top - candidates[i].bounty <= window)
            kept[keptCount++] = candidates[i];
    if (keptCount == 0)
        return {};
    const Candidate& chosen = kept[BuildPlanning::DrawIndex(keptCount)];
    return {chosen.index, chosen.bounty};
}

float BuildBountyAI::ComputeBid(float targetBounty) const
{
    const PlayerFacet& player = ai_.Player();
    const PlayerSystem* system = player.System();
    const float own = system ? system->GetTotalBountyOnPlayer(player.index, false) : 0.0f;
    const float difference = own - targetBounty;
    if (difference < 0.0f)
        return 0.0f;
    const float credits = player.economy.credits.value;
    // With a difference of 300 and 400 credits in hand, all 400 are bid, since a full step is out
    // of reach.
    if (credits >= difference && credits < kBountyStep)
        return credits;
    // A difference of 700 gives two steps, 1000 credits; a difference of 0 still gives one step,
    // 500.
    return kBountyStep * std::max(std::ceil(difference / kBountyStep), 1.0f);
}

bool BuildBountyAI::TryBuild()
{
    if (BidCount() <= 0 || !IsRaidTargetingPlayer())
        return true;
    const Target target = ChooseTarget();
    if (target.playerIndex < 0)
        return true;
    const float amount = ComputeBid(target.totalBounty);
    if (!(amount > 0.0f))
        return true;
    // The top-up has to come before the credit check, so that credits it raises count. If they
    // still fall short, false keeps the turn and the next call draws a target afresh.
    ai_.TopUpResourcesForPrice(Price(amount, 0.0f, 0.0f));
    PlayerFacet& player = ai_.Player();
    if (player.economy.credits.value < amount)
        return false;
    player.economy.PlaceBounty(target.playerIndex, amount, true);
    ai_.AddSpending(AISpendingType::Bounty, amount);
    --BidCount();
    return true;
}

} // namespace Tarv
