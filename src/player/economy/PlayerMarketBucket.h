#pragma once
// A player's own metal and crystal offered at the galaxy's market, one
// bucket per tradable resource, each with the share of the way from the
// market's sell price to its buy price that the player asks (0 to 1).
// Putting stock in takes it from the player's economy; taking it out gives
// it back only when asked: a purchase served from the bucket takes it for
// good, and the market pays the owner.
//
// Amounts arrive from commands and the computer players: every market
// operation takes only a finite amount of at most kLargestMarketAmount
// units, and reports any other and changes nothing. Saved buckets are
// outside data too: their amounts are held to 0 up to that bound and their
// shares to 0 to 1.

#include "archive/ArchiveFields.h"

#include <cstdint>
#include <string_view>

namespace Tarv {

class PlayerEconomy;

// The most units one market operation moves, and one bucket holds.
constexpr float kLargestMarketAmount = 1.0e9f;

// Whether the amount of a market operation is a finite number of at most
// kLargestMarketAmount units, not below 0 unless it may be negative;
// otherwise it is reported as refused, naming the operation.
bool CheckMarketAmount(float amount, bool mayBeNegative, std::u16string_view operation);

class PlayerMarketBucket final : public ArchivedRecord<PlayerMarketBucket> {
public:
    class ResourceBucket final : public ArchivedRecord<ResourceBucket> {
    public:
        float pricePerc = 0.5f;
        float amount = 0.0f;

    private:
        friend ArchivedRecord<ResourceBucket>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            fields(u"pricePerc", pricePerc);
            fields(u"amount", amount);
            if constexpr (Fields::kReading)
                KeepSavedValuesSound();
        }
        void KeepSavedValuesSound();
    };

    explicit PlayerMarketBucket(PlayerEconomy& economy) : economy_(economy) {}

    // The bucket of metal or crystal; null for another resource number.
    ResourceBucket* GetBucket(int32_t resource);
    const ResourceBucket* GetBucket(int32_t resource) const;
    // The units offered; 0 for another resource number.
    float GetAmount(int32_t resource) const;
    // A positive amount moves up to the player's stock into the bucket; a
    // negative one takes up to the bucket's amount out, back into the stock
    // only with refund. Both are recorded as "LostToStockMarketBucket".
    void AdjustAmount(int32_t resource, float amount, bool refund);
    // The asked share moves by the step, held to 0 to 1.
    void AdjustPricePerc(int32_t resource, float step);

    ResourceBucket metal;
    ResourceBucket crystal;

private:
    friend ArchivedRecord<PlayerMarketBucket>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"metalResourceBucket", metal);
        fields(u"crystalResourceBucket", crystal);
    }

    PlayerEconomy& economy_;
};
// Read and Write are made in PlayerMarketBucket.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerMarketBucket::ResourceBucket)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerMarketBucket)

} // namespace Tarv
