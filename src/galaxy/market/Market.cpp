/*
 * Runs the market prices of metal and crystal. Each resource has a shift from 0 to 1 that scales
 * its buy and sell price; Update moves it along timed legs towards randomly drawn targets. Trades
 * add to or take from a net change, and when that passes a threshold a boom or crash begins, which
 * alters the range of later targets. Purchases are served first from other players' buckets,
 * cheapest ask first. The draws come from the synchronised random stream, so their number and
 * order must be the same on every peer.
 */
#include "galaxy/market/Market.h"

#include "archive/SavedRange.h"
#include "entity/model/Entity.h"
#include "foundation/math/FloatMath.h"
#include "facets/ResearchEnums.h"
#include "facets/ResourceChangeContext.h"
#include "facets/constants/MarketDef.h"
#include "facets/events/GameEvent.h"
#include "facets/events/GameEventPostCallback.h"
#include "facets/events/GameMessage.h"
#include "files/StringSystem.h"
#include "foundation/Core.h"
#include "foundation/GameClock.h"
#include "foundation/RandomStream.h"
#include "player/PlayerFacet.h"
#include "player/PlayerSystem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(Market::ResourceState)
TARV_ARCHIVED_RECORD_MADE_HERE(Market)

namespace {

constexpr std::u16string_view kMarketRecord = u"Market";

// Each call advances the shared stream, so a draw made on one peer alone would put the peers out
// of step.
float NextMarketDraw()
{
    return GetCore().SynchronisedRandom().NextFloat();
}

// Anything other than metal or crystal falls through to the credits name.
const char16_t* ResourceNameId(int32_t resource)
{
    switch (resource) {
    case kResourceMetal: return u"IDS_RESOURCENAME_METAL";
    case kResourceCrystal: return u"IDS_RESOURCENAME_CRYSTAL";
    default: return u"IDS_RESOURCENAME_CREDITS";
    }
}

// Passes a missing player on as a null bucket, so callers need a single test for both.
PlayerMarketBucket::ResourceBucket* BucketOf(PlayerFacet* player, int32_t resource)
{
    return player ? player->economy.marketBucket.GetBucket(resource) : nullptr;
}

} // namespace

// --- One resource ------------------------------------------------------------------

Market::ResourceState::ResourceState(const MarketDef& definition, PlayerSystem& players, int32_t resource)
    : timeOfLerpEnd(GetGameTimeFloat()), stateStartTime(GetGameTimeFloat()), definition_(definition),
      players_(players), resource_(resource)
{
}

// Puts the shift in the middle and ends the leg now, so the next Update finds it over and draws
// the first real one. A state end of -1 lies before any game time, so no swing is pending.
void Market::ResourceState::ResetForNewGame()
{
    const float now = GetGameTimeFloat();
    shift = shiftAtLerpStart = shiftAtLerpEnd = 0.5f;
    timeOfLerpStart = -1.0f;
    timeOfLerpEnd = now;
    netChange = 0.0f;
    totalAvailable = 0.0f;
    stateStartTime = now;
    stateEndTime = -1.0f;
    marketState = MarketState::Normal;
}

// The order matters: the total must be fresh before the thresholds read it, a swing must begin
// before the leg check so that its first leg starts in the same call, and the shift is read off
// the leg last. That last step replaces whatever trades did to the shift since the previous call.
void Market::ResourceState::Update()
{
    const float now = GetGameTimeFloat();
    totalAvailable = ComputeTotalAvailable();
    float minLeg = definition_.minTimeForMarketChange;
    float maxLeg = definition_.maxTimeForMarketChange;
    // The comparisons are strict, so with no players and nothing available, when both thresholds
    // are 0, a net change of 0 starts no swing. A swing can also begin while another runs; it then
    // gets a new end time.
    const bool boom = netChange > GetBoomThreshold();
    if (boom || netChange < GetCrashThreshold()) {
        BeginSwing(boom ? MarketState::Boom : MarketState::Crash, now);
        minLeg = definition_.minTimeToCrashOrBoom;
        maxLeg = definition_.maxTimeToCrashOrBoom;
    } else if (stateEndTime < now && marketState != MarketState::Normal) {
        // This changes the state but not the leg under way, which still runs to its old target.
        // The normal range applies from the next leg on.
        marketState = MarketState::Normal;
    }
    // Written as a negation so that an end time equal to now counts as over, which is what
    // BeginSwing and ResetForNewGame rely on.
    if (!(timeOfLerpEnd > now))
        StartLeg(now, minLeg, maxLeg);
    shift = ShiftAlongLeg(now);
}

// Adds what players hold to what they have put up for sale in their buckets. Empty slots and
// players out of the game do not count, so the thresholds shrink as players drop out.
float Market::ResourceState::ComputeTotalAvailable() const
{
    float total = 0.0f;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* player = GetPlayerFacet(players_.GetNormalPlayer(slot));
        if (player && players_.IsSlotOccupied(slot) && !player->IsOutOfGame())
            total += player->economy.GetResource(resource_, false) + player->economy.marketBucket.GetAmount(resource_);
    }
    return total;
}

// Makes one draw, for the length of the swing; the two draws of the new leg follow when Update
// calls StartLeg.
void Market::ResourceState::BeginSwing(MarketState state, float now)
{
    marketState = state;
    stateStartTime = now;
    const float minLength = definition_.minLengthOfCrashOrBoom;
    const float maxLength = definition_.maxLengthOfCrashOrBoom;
    // With lengths from 60 to 120 and a draw of 0.25, the swing lasts 75.
    stateEndTime = now + minLength + NextMarketDraw() * (maxLength - minLength);
    // Cuts the current leg short so that Update draws one within the boom or crash range at once.
    timeOfLerpEnd = now;
    // Cleared so that the trades which set off this swing do not set off another on the next
    // Update.
    netChange = 0.0f;
    const bool boom = state == MarketState::Boom;
    const GameEvent::Text text =
        FormatGameMessage(boom ? u"IDS_GAMEMESSAGE_MARKETBOOM" : u"IDS_GAMEMESSAGE_MARKETCRASH",
                          std::u16string_view(GetStringSystem().GetString(ResourceNameId(resource_))));
    PostGameEvent(GameEvent::ConstructWithFocusAction(boom ? GameEventType::MarketBoom : GameEventType::MarketCrash,
                                                      text.View(), GameEventFocusActionType::OpenMarketWindow, -1,
                                                      ResearchField::Invalid));
}

void Market::ResourceState::StartLeg(float now, float minDuration, float maxDuration)
{
    // No draws for a leg that cannot last: the shift would be undefined.
    if (!(std::max(minDuration, maxDuration) > 0.0f))
        return;
    // The state picks the range of the target: a boom draws from its minimum up to 1, a crash from
    // 0 up to its maximum, and the normal state between its two settings.
    float low = definition_.normalMarketMinShift;
    float high = definition_.normalMarketMaxShift;
    if (marketState == MarketState::Boom) {
        low = definition_.boomMinShift;
        high = 1.0f;
    } else if (marketState == MarketState::Crash) {
        low = 0.0f;
        high = definition_.crashMaxShift;
    }
    timeOfLerpStart = now;
    // The duration is drawn before the target. Swapping the two draws would give other values from
    // the same stream.
    timeOfLerpEnd = now + minDuration + NextMarketDraw() * (maxDuration - minDuration);
    // The new leg starts from the last leg's target, not from the current shift. A leg from 0.4 to
    // 0.6 that is cut off at 0.5 is followed by one starting at 0.6.
    shiftAtLerpStart = shiftAtLerpEnd;
    shiftAtLerpEnd = low + NextMarketDraw() * (high - low);
}

// Computes the shift from the clock alone and keeps no running value, so it does not depend on how
// often it is called.
float Market::ResourceState::ShiftAlongLeg(float now) const
{
    // A leg over (none drawn after it) or lasting no time holds its
    // target; a loaded leg that starts later holds the shift to 0 to 1.
    const float duration = timeOfLerpEnd - timeOfLerpStart;
    if (!(duration > 0.0f) || !(now < timeOfLerpEnd))
        return shiftAtLerpEnd;
    const float slope = (shiftAtLerpEnd - shiftAtLerpStart) / duration;
    // A leg too short for its slope to be a number is as good as over: its
    // shift would be none.
    if (!std::isfinite(slope))
        return shiftAtLerpEnd;
    // The line through the leg's end point: from 0.4 at time 100 to 0.6 at time 120 the slope is
    // 0.01, so at 110 the shift is 1.1 + (0.6 - 1.2) = 0.5.
    return std::clamp(now * slope + (shiftAtLerpEnd - slope * timeOfLerpEnd), 0.0f, 1.0f);
}

// Brings loaded values back to what the leg and price formulas assume. The fallbacks match a new
// game where they can: 0.5 for a shift, -1 for a time, 0 for the amounts.
void Market::ResourceState::KeepSavedValuesSound()
{
    const std::pair<std::u16string_view, float*> shifts[] = {
        {u"shift", &shift}, {u"shiftAtLerpStart", &shiftAtLerpStart}, {u"shiftAtLerpEnd", &shiftAtLerpEnd}};
    for (const auto& [label, value] : shifts)
        KeepSavedFloatWithin(kMarketRecord, label, *value, 0.0f, 1.0f, 0.5f);
    // A leg or a swing whose time is no number is over.
    const std::pair<std::u16string_view, float*> times[] = {{u"timeOfLerpStart", &timeOfLerpStart},
                                                            {u"timeOfLerpEnd", &timeOfLerpEnd},
                                                            {u"stateStartTime", &stateStartTime},
                                                            {u"stateEndTime", &stateEndTime}};
    for (const auto& [label, value] : times)
        KeepSavedFloatFinite(kMarketRecord, label, *value, -1.0f);
    KeepSavedFloatFinite(kMarketRecord, u"netChange", netChange, 0.0f);
    KeepSavedFloatFinite(kMarketRecord, u"totalAvailable", totalAvailable, 0.0f);
    // Checked as a plain number, because a saved value need not name any of the enumerators.
    const auto state = static_cast<int32_t>(marketState);
    if (state < 0 || state >= EnumCount<MarketState>()) {
        ReportError(u"%s: the saved \"marketState\" is none of Normal, Boom and Crash; it reads Normal\n", kMarketRecord);
        marketState = MarketState::Normal;
    }
}

// The research adjustment is negated, so a positive one becomes a negative modifier on the price;
// without a player it is 0. With a buy price of 400, an increase of 200 and a shift of 0.5, the
// price before the modifier is 500.
Market::ResourceState::PriceAndModifier Market::ResourceState::GetPriceAndPlayerModifier(int32_t playerIndex) const
{
    const PlayerFacet* player = GetPlayerFacet(players_.GetPlayer(playerIndex));
    const float modifier =
        player ? -player->GetResearchFloatModifier(ResearchFloatModifier::BlackMarketBuyPriceAdjustment) : 0.0f;
    return {definition_.buyPrice + definition_.priceIncreaseAtMaxShift * shift, modifier};
}

float Market::ResourceState::GetBuyPrice(int32_t playerIndex) const
{
    const PriceAndModifier price = GetPriceAndPlayerModifier(playerIndex);
    return ApplyBonusModifier(price.price, price.modifier);
}

float Market::ResourceState::GetSellPrice() const
{
    // Without a buy price the sell price does not rise with the shift.
    const float sell = definition_.sellPrice;
    // Scales the increase so that sell and buy price keep their ratio at any shift. With prices
    // 400 and 300, an increase of 200 and a shift of 0.5, the sell price is 300 + 0.75 * 200 * 0.5
    // = 375 against a buy price of 500.
    const float ratio = definition_.buyPrice != 0.0f ? sell / definition_.buyPrice : 0.0f;
    return sell + ratio * definition_.priceIncreaseAtMaxShift * shift;
}

// Places a seller's ask between the two market prices: 0 gives the sell price and 1 the buy price
// asked for player -1. Between 375 and 500, an ask of 0.2 gives 400.
float Market::ResourceState::GetBucketUnitPrice(float pricePerc) const
{
    const float sell = GetSellPrice();
    return sell + (GetBuyPrice(-1) - sell) * pricePerc;
}

// The larger of the two limits counts: at 1000 per player with 4 players, and a share of 0.1 of
// 50000 available, the threshold is 5000 rather than 4000.
float Market::ResourceState::GetBoomThreshold() const
{
    const auto players = static_cast<float>(players_.CountPlayersStillInGame());
    return std::max(definition_.boomThresholdPerPlayer * players, definition_.netChangeForBoom * totalAvailable);
}

// The mirror of the boom threshold for a falling net change. With negative settings the min picks
// the limit further from 0, so -5000 wins over -4000.
float Market::ResourceState::GetCrashThreshold() const
{
    const auto players = static_cast<float>(players_.CountPlayersStillInGame());
    return std::min(definition_.crashThresholdPerPlayer * players, definition_.netChangeForCrash * totalAvailable);
}

// Expects an amount already checked by Market::Buy. The buyer pays the market price for the whole
// purchase, wherever the units come from; what bucket owners receive is worked out separately at
// their own asks.
void Market::ResourceState::Buy(PlayerFacet& buyer, float amount)
{
    PlayerEconomy& economy = buyer.economy;
    const float unitPrice = GetBuyPrice(buyer.index);
    // Credits below 0 cover nothing.
    const float spend = std::max(0.0f, std::min(economy.GetResource(kResourceCredits, false), unitPrice * amount));
    // A buyer short of credits gets what they cover: at a price of 5, with 300 credits and 100
    // units asked for, 60 are bought. A price of 0 or less would make the division meaningless, so
    // the full amount is granted and nothing is spent.
    const float units = unitPrice > 0.0f ? spend / unitPrice : amount;
    economy.AddResource(kResourceCredits, ResourceChangeContext::LostToStockMarketPurchase, -spend);
    economy.AddResource(resource_, ResourceChangeContext::GainedFromStockMarketPurchase, units);
    const float remaining = ServeFromBuckets(buyer.index, units);
    // Just the units no bucket supplied raise the shift. This holds until the next Update, which
    // reads it off the leg again.
    shift = std::clamp(shift + remaining, 0.0f, 1.0f);
    // Counts the whole purchase, units out of buckets included, towards a boom.
    netChange += units;
}

// Takes the units from other players' buckets and pays their owners, then returns what is still
// uncovered. The buyer's own bucket, empty ones and those of players out of the game are left out.
float Market::ResourceState::ServeFromBuckets(int32_t buyerIndex, float units)
{
    std::array<int32_t, kNormalPlayerCount> sellers{};
    int32_t count = 0;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        PlayerFacet* player = GetPlayerFacet(players_.GetNormalPlayer(slot));
        const PlayerMarketBucket::ResourceBucket* bucket = BucketOf(player, resource_);
        if (slot != buyerIndex && bucket && bucket->amount > 0.0f && !player->IsOutOfGame())
            sellers[static_cast<size_t>(count++)] = slot;
    }
    // The bucket is used without a null test because the loop above lists just the slots that have
    // one.
    const auto askOf = [this](int32_t slot) {
        return BucketOf(GetPlayerFacet(players_.GetNormalPlayer(slot)), resource_)->pricePerc;
    };
    // Stable, so sellers with equal asks are served in slot order and every peer pays the same
    // ones.
    std::stable_sort(sellers.begin(), sellers.begin() + count,
                     [&askOf](int32_t a, int32_t b) { return askOf(a) < askOf(b); });
    float remaining = units;
    for (int32_t i = 0; i < count; ++i) {
        PlayerFacet& seller = *GetPlayerFacet(players_.GetNormalPlayer(sellers[static_cast<size_t>(i)]));
        PlayerMarketBucket& bucket = seller.economy.marketBucket;
        const float take = std::min(remaining, bucket.GetAmount(resource_));
        // The shift changes after this method returns, so one purchase prices all its bucket sales
        // from the same market state.
        const float gained = GetBucketUnitPrice(bucket.GetBucket(resource_)->pricePerc) * take;
        bucket.AdjustAmount(resource_, -take, false);
        seller.economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromStockMarketBucketPurchase,
                                   gained);
        remaining -= take;
        if (remaining <= 0.0f)
            return remaining;
    }
    return remaining;
}

void Market::ResourceState::Sell(PlayerFacet& seller, float amount)
{
    PlayerEconomy& economy = seller.economy;
    // Limits the sale to what the seller holds and to no less than 0: with 80 in stock, an order
    // for 100 sells 80.
    const float sold = std::max(0.0f, std::min(amount, economy.GetResource(resource_, false)));
    const float gained = ApplyBonusModifier(GetSellPrice(), 0.0f) * sold;
    economy.AddResource(kResourceCredits, ResourceChangeContext::GainedFromStockMarketPurchase, gained);
    economy.AddResource(resource_, ResourceChangeContext::LostToStockMarketPurchase, -sold);
    shift = std::clamp(shift + sold, 0.0f, 1.0f);
    // Sales pull the net change down, towards the crash threshold, and so cancel out earlier
    // purchases.
    netChange -= sold;
}

void Market::ResourceState::AppendDebugText(DebugTextRender::StringList& lines) const
{
    const float now = GetGameTimeFloat();
    const char16_t* state = EnumNameOrNull<MarketState>(static_cast<int32_t>(marketState));
    DebugTextRender::Print(lines, u"Resource: %s State: %s Shift: %.2f",
                           resource_ == kResourceMetal ? u"Metal" : u"Crystal", state ? state : u"", shift);
    // The remaining time turns negative once a swing is over, and also when none has begun, as its
    // end is then -1.
    DebugTextRender::Print(lines, u"NetChange: %.2f TotalAvailable: %.2f RemainingTimeInState: %.2f", netChange,
                           totalAvailable, stateEndTime - now);
    DebugTextRender::Print(lines, u"Boom Threshold: %.2f Crash Threshold: %.2f", GetBoomThreshold(),
                           GetCrashThreshold());
    DebugTextRender::Print(lines, u"RemainingTime: %.2f ShiftAtLerpStart: %.2f ShiftAtLerpEnd: %.2f",
                           timeOfLerpEnd - now, shiftAtLerpStart, shiftAtLerpEnd);
}

// --- The market ----------------------------------------------------------------------

Market::Market(const MarketDef& definition, PlayerSystem& players)
    : metal(definition, players, kResourceMetal), crystal(definition, players, kResourceCrystal), players_(players)
{
}

// Both resources draw from the same stream, so metal must stay ahead of crystal for the draws to
// fall to the same resource on every peer.
void Market::Update()
{
    metal.Update();
    crystal.Update();
}

void Market::ResetForNewGame()
{
    metal.ResetForNewGame();
    crystal.ResetForNewGame();
}

// Shares the lookup of the const overload. The cast is allowed because this overload runs on a
// market that is not const.
Market::ResourceState* Market::GetState(int32_t resource)
{
    return const_cast<ResourceState*>(std::as_const(*this).GetState(resource));
}

// Null marks a resource the market does not trade, credits among them; Buy, Sell and
// GetBucketUnitPrice turn it into no action or a price of 0.
const Market::ResourceState* Market::GetState(int32_t resource) const
{
    switch (resource) {
    case kResourceMetal: return &metal;
    case kResourceCrystal: return &crystal;
    default: return nullptr;
    }
}

// Treats a player who is out of the game like one who does not exist, so neither can trade.
PlayerFacet* Market::TradingPlayer(int32_t playerIndex) const
{
    PlayerFacet* player = GetPlayerFacet(players_.GetPlayer(playerIndex));
    return player && !player->IsOutOfGame() ? player : nullptr;
}

void Market::Buy(int32_t playerIndex, int32_t resource, float amount)
{
    PlayerFacet* player = TradingPlayer(playerIndex);
    ResourceState* state = GetState(resource);
    // The amount is checked last, once the player and the resource are known to be tradable.
    if (player && state && CheckMarketAmount(amount, false, u"a purchase"))
        state->Buy(*player, amount);
}

void Market::Sell(int32_t playerIndex, int32_t resource, float amount)
{
    PlayerFacet* player = TradingPlayer(playerIndex);
    ResourceState* state = GetState(resource);
    if (player && state && CheckMarketAmount(amount, false, u"a sale"))
        state->Sell(*player, amount);
}

float Market::GetBucketUnitPrice(int32_t resource, float pricePerc) const
{
    const ResourceState* state = GetState(resource);
    return state ? state->GetBucketUnitPrice(pricePerc) : 0.0f;
}

// Null when no bucket holds anything. Asks are compared as unit prices, and the strict comparison
// leaves a tie with the lower slot.
Entity* Market::FindCheapestBucketOwner(int32_t resource) const
{
    Entity* cheapest = nullptr;
    float lowest = 0.0f;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        Entity* entity = players_.GetNormalPlayer(slot);
        const PlayerMarketBucket::ResourceBucket* bucket = BucketOf(GetPlayerFacet(entity), resource);
        if (!bucket || !(bucket->amount > 0.0f))
            continue;
        const float price = GetBucketUnitPrice(resource, bucket->pricePerc);
        if (!cheapest || price < lowest) {
            cheapest = entity;
            lowest = price;
        }
    }
    return cheapest;
}

// Buckets of players who are out of the game are left out, as they are when a purchase is served.
float Market::GetTotalBucketAmount(int32_t resource) const
{
    float total = 0.0f;
    for (int32_t slot = 0; slot < kNormalPlayerCount; ++slot) {
        const PlayerFacet* player = GetPlayerFacet(players_.GetNormalPlayer(slot));
        if (player && !player->IsOutOfGame())
            total += player->economy.marketBucket.GetAmount(resource);
    }
    return total;
}

void Market::AppendDebugText(DebugTextRender::StringList& lines) const
{
    metal.AppendDebugText(lines);
    crystal.AppendDebugText(lines);
}

void Market::DrawDebugText() const
{
    DebugTextRender::StringList lines;
    AppendDebugText(lines);
    // Anchored 5 in from the right edge of the screen and right-aligned, so lines of any length
    // grow to the left.
    DebugTextRender::DrawStrings(Point{GetCore().width - 5, 30}, lines, DebugTextRender::kAlignRight, false, u' ');
}

} // namespace Tarv
