#pragma once
// The market's price history for the interface: every 500 frames (5
// seconds) the galaxy samples both shifts into a ring of the latest 50
// samples, and the time of the oldest sample moves on by 5 seconds with
// each sample dropped. Saved with the galaxy; no part of the checksum.
// Saved samples are outside data: a shift that is no number reads 0, and a
// first sample time that is no finite number reads 0.

#include "archive/ArchiveFields.h"
#include "foundation/containers/FixedArray.h"
#include "foundation/containers/FixedLoopVector.h"

#include <cstdint>

namespace Tarv {

class MarketStats final : public ArchivedRecord<MarketStats> {
public:
    static constexpr float kSampleInterval = 5.0f;
    static constexpr int32_t kSamplePeriod = 500;
    static constexpr int32_t kSampleCount = 50;
    // The columns of a sample.
    static constexpr int32_t kMetalColumn = 0;
    static constexpr int32_t kCrystalColumn = 1;

    // The metal and the crystal shift at sampling time, each under
    // "marketStat".
    class StatValues final : public ArchivedRecord<StatValues> {
    public:
        FixedArray<float, 2> shifts;

    private:
        friend ArchivedRecord<StatValues>;
        template <class Fields>
        void ArchiveFields(Fields& fields)
        {
            for (float& shift : shifts)
                fields(u"marketStat", shift);
            if constexpr (Fields::kReading)
                KeepSavedValuesSound();
        }
        void KeepSavedValuesSound();
    };

    // Whether the frame is one the galaxy samples on.
    static bool IsSampleFrame(int32_t frame) { return frame % kSamplePeriod == 0; }

    // A new game: no samples, the first at time 0.
    void Reset();
    void Sample(float metalShift, float crystalShift);
    // The shift of the column in sample k from the oldest; 0 past the
    // samples held or for another column.
    float GetSample(int32_t k, int32_t column) const;

    float firstSampleTime = 0.0f;
    FixedLoopVector<StatValues, kSampleCount> sampledStats;

private:
    friend ArchivedRecord<MarketStats>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"firstSampleTime", firstSampleTime);
        fields(u"sampledStats", sampledStats);
        if constexpr (Fields::kReading)
            KeepSavedValuesSound();
    }
    void KeepSavedValuesSound();
};
// Read and Write are made in MarketStats.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(MarketStats::StatValues)
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(MarketStats)

} // namespace Tarv
