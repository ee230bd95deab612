/*
 * Moves units between a player's economy and that player's metal and crystal buckets, and shifts
 * the share of the price asked for them. Each change first looks up the bucket by resource number
 * and does nothing for a number without one. What passes is then clamped, so a bucket stays within
 * the same bounds that a read from an archive enforces.
 */
#include "player/economy/PlayerMarketBucket.h"

#include "archive/SavedRange.h"
#include "facets/ResourceChangeContext.h"
#include "foundation/ErrorReport.h"
#include "player/economy/PlayerEconomy.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlayerMarketBucket::ResourceBucket)
TARV_ARCHIVED_RECORD_MADE_HERE(PlayerMarketBucket)

bool CheckMarketAmount(float amount, bool mayBeNegative, std::u16string_view operation)
{
    const float low = mayBeNegative ? -kLargestMarketAmount : 0.0f;
    if (std::isfinite(amount) && amount >= low && amount <= kLargestMarketAmount)
        return true;
    ReportError(u"Market: %s of %g units is refused; the market takes %g to %g units\n", operation, amount, low,
                kLargestMarketAmount);
    return false;
}

void PlayerMarketBucket::ResourceBucket::KeepSavedValuesSound()
{
    // The last argument of each call is the value the field starts with in a fresh bucket.
    KeepSavedFloatWithin(u"PlayerMarketBucket", u"pricePerc", pricePerc, 0.0f, 1.0f, 0.5f);
    KeepSavedFloatWithin(u"PlayerMarketBucket", u"amount", amount, 0.0f, kLargestMarketAmount, 0.0f);
}

PlayerMarketBucket::ResourceBucket* PlayerMarketBucket::GetBucket(int32_t resource)
{
    // std::as_const selects the const overload; without it this method would call itself without
    // end. Casting const away is sound because this object is not const here.
    return const_cast<ResourceBucket*>(std::as_const(*this).GetBucket(resource));
}

const PlayerMarketBucket::ResourceBucket* PlayerMarketBucket::GetBucket(int32_t resource) const
{
    switch (resource) {
    case kResourceMetal: return &metal;
    case kResourceCrystal: return &crystal;
    default: return nullptr;
    }
}

float PlayerMarketBucket::GetAmount(int32_t resource) const
{
    const ResourceBucket* bucket = GetBucket(resource);
    return bucket ? bucket->amount : 0.0f;
}

void PlayerMarketBucket::AdjustAmount(int32_t resource, float amount, bool refund)
{
    ResourceBucket* bucket = GetBucket(resource);
    if (!bucket || !CheckMarketAmount(amount, true, u"a change of a market bucket"))
        return;
    // Asked for 500 with 200 in stock and 100 in the bucket, 200 move and the bucket holds 300.
    // The outer max keeps a negative stock from turning the move round.
    if (amount > 0.0f) {
        // Never more than is held, nor beyond what a bucket holds.
        const float moved = std::max(
            0.0f, std::min({amount, economy_.GetResource(resource, false), kLargestMarketAmount - bucket->amount}));
        bucket->amount += moved;
        economy_.AddResource(resource, ResourceChangeContext::LostToStockMarketBucket, -moved);
        return;
    }
    // The amount is 0 or below here, so -50 against 30 held takes 30.
    const float taken = std::min(-amount, bucket->amount);
    bucket->amount -= taken;
    if (refund)
        economy_.AddResource(resource, ResourceChangeContext::LostToStockMarketBucket, taken);
}

void PlayerMarketBucket::AdjustPricePerc(int32_t resource, float step)
{
    ResourceBucket* bucket = GetBucket(resource);
    // A NaN step would pass through std::clamp and stay in the share for good.
    if (bucket && std::isfinite(step))
        bucket->pricePerc = std::clamp(bucket->pricePerc + step, 0.0f, 1.0f);
}

} // namespace Tarv
