#pragma once
// The actions that address no unit: trading on the resource market,
// raising the bounty on an enemy player, pausing, and pinning the selected
// entities in the empire window. The market and bounty steps are the NPC
// screen's amounts, so its buttons and the keys of the same actions change
// the same amounts; the modifier takes each pair's second value.

#include "input/actions/ActionContext.h"

#include <cstdint>

namespace Tarv {

class GlobalActions {
public:
    // ChangeMarketCommand's actions.
    enum MarketAction : int32_t { kBucketAmount = 0, kBucketPrice = 1, kSell = 2, kBuy = 3 };

    explicit GlobalActions(ActionContext& context) : context_(context) {}

    // Resources 1 metal, 2 crystal.
    void BuyResource(int32_t resource);
    void SellResource(int32_t resource);
    void ChangeMarketBucketAmount(int32_t resource, bool raise);
    void ChangeMarketBucketPrice(int32_t resource, bool raise);
    // The enemy whose bounty is highest, the pirates' current target
    // winning among those without one; -1 for none.
    int32_t FindHighestBountyEnemy() const;
    void RaiseBounty(int32_t playerIndex);
    void TogglePaused();
    void TogglePinned();

private:
    float AmountOf(ActionAmountKind kind) const;
    void SendMarket(int32_t action, int32_t resource, float value);
    bool IsBountyCandidate(int32_t playerIndex) const;

    ActionContext& context_;
};

} // namespace Tarv
