#pragma once
// The bounty planner: when a pirate raid is about to strike its player, it
// raises the bounty on another player past its own, so that the pirates
// turn elsewhere. It pre-empts the rotation while it has bids to place.

#include "ai/build/BuildAIUpdater.h"

#include <cstdint>

namespace Tarv {

class BuildAI;
class PlayerFacet;

class BuildBountyAI final : public BuildAIUpdater {
public:
    // Bids are whole multiples of this many credits. A constant of the
    // simulation, so that every peer bids alike whatever its interface
    // files say.
    static constexpr float kBountyStep = 500.0f;

    struct Target {
        int32_t playerIndex = -1;
        float totalBounty = 0.0f;
    };

    explicit BuildBountyAI(BuildAI& ai) : ai_(ai) {}

    void RefreshBuildLists() override {}
    bool HasPriorityBuild() override;
    bool TryBuild() override;
    // Draws the bids to place in this raid.
    void RefillWhenEmpty() override { DrawBidCount(); }
    bool& StateSkipped() override;

    void DrawBidCount();
    // The raid is under way against this player.
    bool IsRaidTargetingPlayer() const;
    // One of the players whose bounty is near the top, drawn; none when no
    // other player may take one.
    Target ChooseTarget();
    // What raises the target's bounty past this player's: whole steps, or
    // all the credits when they cover the difference but not a step.
    float ComputeBid(float targetBounty) const;

private:
    int32_t& BidCount();

    BuildAI& ai_;
};

} // namespace Tarv
