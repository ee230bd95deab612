/*
 * Maintains the rolling history of both price shifts: samples are pushed at the new end, read by
 * their distance from the oldest, and cleared of non-finite values after a load.
 */
#include "galaxy/market/MarketStats.h"

#include "archive/SavedRange.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(MarketStats::StatValues)
TARV_ARCHIVED_RECORD_MADE_HERE(MarketStats)

namespace {

constexpr std::u16string_view kStatsRecord = u"MarketStats";

} // namespace

void MarketStats::StatValues::KeepSavedValuesSound()
{
    for (float& shift : shifts)
        KeepSavedFloatFinite(kStatsRecord, u"marketStat", shift, 0.0f);
}

void MarketStats::KeepSavedValuesSound()
{
    KeepSavedFloatFinite(kStatsRecord, u"firstSampleTime", firstSampleTime, 0.0f);
}

void MarketStats::Reset()
{
    firstSampleTime = 0.0f;
    sampledStats.Clear();
}

void MarketStats::Sample(float metalShift, float crystalShift)
{
    StatValues sample;
    sample.shifts[kMetalColumn] = metalShift;
    sample.shifts[kCrystalColumn] = crystalShift;
    // PushBack reports true when the full ring drops its oldest sample. The 51st sample thus moves
    // the start time from 0 to 5, and sample k stays at firstSampleTime + 5 * k.
    if (sampledStats.PushBack(sample))
        firstSampleTime += kSampleInterval;
}

float MarketStats::GetSample(int32_t k, int32_t column) const
{
    if (column != kMetalColumn && column != kCrystalColumn)
        return 0.0f;
    return sampledStats.AtOrZero(k).shifts[column];
}

} // namespace Tarv
