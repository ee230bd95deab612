#pragma once
// The galaxy-wide market where players trade metal and crystal for credits.
// Each of the two resources has its own price state: a price shift between
// 0 and 1 that drifts along straight legs drawn from the synchronised
// random stream, and a Normal, Boom or Crash state driven by the units
// bought minus those sold. A boom or a crash starts a new leg at once,
// aimed at the high or the low end of the shift, and the legs keep to that
// end until it is over. A trade moves the shift by its unscaled unit count
// until the next update recomputes the shift from its leg, so a second
// purchase in the same frame pays more.
//
// Players may also offer their own stock in their market bucket
// (player/economy/PlayerMarketBucket.h) at a price between the market's sell and
// buy prices: purchases are served from the cheapest buckets of the other
// players first. The buyer pays the market price for every unit, and the
// market pays each bucket's owner its own price.
//
// Amounts that are no finite number, negative or beyond the market's
// bound are refused (PlayerMarketBucket.h). A leg that would last no time
// (a definition without leg durations) is not drawn: the shift holds where
// the last leg left it. Saved states are outside data: their shifts are
// held to 0 to 1, their times and sums to finite numbers, and a state
// named neither Normal, Boom nor Crash reads as Normal.

#include "archive/ArchiveFields.h"
#include "archive/EnumNameField.h"
#include "foundation/DebugTextRender.h"

#include <cstdint>

namespace Tarv {

class Entity;
class MarketDef;
class PlayerFacet;
class PlayerSystem;

#define TARV_MARKET_STATE_NAMES(X) X(Normal) X(Boom) X(Crash)
TARV_NAMED_ENUM(MarketState, TARV_MARKET_STATE_NAMES)

class Market final : public ArchivedRecord<Market> {
public:
    class ResourceState final : public ArchivedRecord<ResourceState> {
    public:
        struct PriceAndModifier {
            float price = 0.0f;
            float modifier = 0.0f;
        };

        // The construction column: no leg, the shift at 0, now as the
        // leg's end and the state's start.
        ResourceState(const MarketDef& definition, PlayerSystem& players, int32_t resource);

        int32_t Resource() const { return resource_; }

        // One market step (every frame).
        void Update();
        // A new game's state: the shift at 0.5 on a leg that ends now.
        void ResetForNewGame();

        // The buy price at the current shift and minus the player's
        // BlackMarketBuyPriceAdjustment (0 for -1).
        PriceAndModifier GetPriceAndPlayerModifier(int32_t playerIndex) const;
        // What the player pays for one unit now.
        float GetBuyPrice(int32_t playerIndex) const;
        // What one unit sold brings now.
        float GetSellPrice() const;
        // The price of a bucket asking the share p of the way from the sell
        // to the buy price, both without a player's research.
        float GetBucketUnitPrice(float pricePerc) const;
        // With n the players still in the game.
        float GetBoomThreshold() const;
        float GetCrashThreshold() const;

        // What the credits cover of the amount, served from the other
        // players' buckets first.
        void Buy(PlayerFacet& buyer, float amount);
        // Up to the stock held.
        void Sell(PlayerFacet& seller, float amount);

        void AppendDebugText(DebugTextRender::StringList& lines) const;

        float shift = 0.0f;
        float shiftAtLerpStart = 0.0f;
        float timeOfLerpStart = -1.0f;
        float shiftAtLerpEnd = 0.0f;
        float timeOfLerpEnd = 0.0f;
        float netChange = 0.0f;
        float totalAvailable = 0.0f;
        float stateStartTime = 0.0f;
        float stateEndTime = -1.0f;
        MarketState marketState = MarketState::Normal;

    private:
        friend ArchivedRecord<ResourceState>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"shift", shift);
            fields(u"shiftAtLerpStart", shiftAtLerpStart);
            fields(u"timeOfLerpStart", timeOfLerpStart);
            fields(u"shiftAtLerpEnd", shiftAtLerpEnd);
            fields(u"timeOfLerpEnd", timeOfLerpEnd);
            fields(u"netChange", netChange);
            fields(u"totalAvailable", totalAvailable);
            fields(u"stateStartTime", stateStartTime);
            fields(u"stateEndTime", stateEndTime);
            fields(u"marketState", marketState);
            if constexpr (Fields::kReading)
                KeepSavedValuesSound();
        }
        void KeepSavedValuesSound();

        // The stock and bucket of every player still in the game.
        float ComputeTotalAvailable() const;
        // A boom or crash begins now: its length drawn, the leg ended, the
        // net change cleared and the local view told.
        void BeginSwing(MarketState state, float now);
        // A leg from now, its duration and then its target drawn; none
        // when its duration range holds no time.
        void StartLeg(float now, float minDuration, float maxDuration);
        // The leg's shift at the time, 0 to 1; its target once the leg is
        // over or when it lasts no time.
        float ShiftAlongLeg(float now) const;
        // What is left of the units once the other players' buckets have
        // served them, cheapest first.
        float ServeFromBuckets(int32_t buyerIndex, float units);

        const MarketDef& definition_;
        PlayerSystem& players_;
        int32_t resource_;
    };

    Market(const MarketDef& definition, PlayerSystem& players);

    // Metal, then crystal.
    void Update();
    void ResetForNewGame();

    // The state of metal or crystal; null for another resource number.
    ResourceState* GetState(int32_t resource);
    const ResourceState* GetState(int32_t resource) const;

    // A trade of a player still in the game; nothing for another player,
    // resource or amount.
    void Buy(int32_t playerIndex, int32_t resource, float amount);
    void Sell(int32_t playerIndex, int32_t resource, float amount);
    // 0 for another resource number.
    float GetBucketUnitPrice(int32_t resource, float pricePerc) const;
    // The normal player whose non-empty bucket of the resource asks the
    // lowest price (the lowest index of equal prices, players out of the
    // game included); null when every bucket is empty.
    Entity* FindCheapestBucketOwner(int32_t resource) const;
    // The buckets of the normal players not out of the game.
    float GetTotalBucketAmount(int32_t resource) const;

    // Four lines a resource, metal first.
    void AppendDebugText(DebugTextRender::StringList& lines) const;
    // The lines as one block at the top right of the screen.
    void DrawDebugText() const;

    ResourceState metal;
    ResourceState crystal;

private:
    friend ArchivedRecord<Market>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"metalState", metal);
        fields(u"crystalState", crystal);
    }

    PlayerFacet* TradingPlayer(int32_t playerIndex) const;

    PlayerSystem& players_;
};
// Read and Write are made in Market.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Market::ResourceState)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(Market)

} // namespace Tarv
