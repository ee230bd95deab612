#pragma once
// The tuning of the galaxy's resource market, shared by metal and crystal:
// prices, how the price shift drifts, and when trading turns into a boom or
// a crash. The market keeps no built-in values: every field is 0 until the
// gameplay constants are read.

#include "archive/ArchiveFields.h"

namespace Tarv {

class MarketDef final : public ArchivedRecord<MarketDef> {
public:
    float sellPrice = 0.0f;
    float buyPrice = 0.0f;
    float priceIncreaseAtMaxShift = 0.0f;
    float minTimeForMarketChange = 0.0f;
    float maxTimeForMarketChange = 0.0f;
    float minTimeToCrashOrBoom = 0.0f;
    float maxTimeToCrashOrBoom = 0.0f;
    float minLengthOfCrashOrBoom = 0.0f;
    float maxLengthOfCrashOrBoom = 0.0f;
    float normalMarketMinShift = 0.0f;
    float normalMarketMaxShift = 0.0f;
    float boomThresholdPerPlayer = 0.0f;
    float crashThresholdPerPlayer = 0.0f;
    float boomMinShift = 0.0f;
    float crashMaxShift = 0.0f;
    float netChangeForCrash = 0.0f;
    float netChangeForBoom = 0.0f;

private:
    friend ArchivedRecord<MarketDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"sellPrice", sellPrice);
        fields(u"buyPrice", buyPrice);
        fields(u"priceIncreaseAtMaxShift", priceIncreaseAtMaxShift);
        fields(u"minTimeForMarketChange", minTimeForMarketChange);
        fields(u"maxTimeForMarketChange", maxTimeForMarketChange);
        fields(u"minTimeToCrashOrBoom", minTimeToCrashOrBoom);
        fields(u"maxTimeToCrashOrBoom", maxTimeToCrashOrBoom);
        fields(u"minLengthOfCrashOrBoom", minLengthOfCrashOrBoom);
        fields(u"maxLengthOfCrashOrBoom", maxLengthOfCrashOrBoom);
        fields(u"normalMarketMinShift", normalMarketMinShift);
        fields(u"normalMarketMaxShift", normalMarketMaxShift);
        fields(u"boomThresholdPerPlayer", boomThresholdPerPlayer);
        fields(u"crashThresholdPerPlayer", crashThresholdPerPlayer);
        fields(u"boomMinShift", boomMinShift);
        fields(u"crashMaxShift", crashMaxShift);
        fields(u"netChangeForCrash", netChangeForCrash);
        fields(u"netChangeForBoom", netChangeForBoom);
    }
};
// Read and Write are made in MarketDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(MarketDef)

} // namespace Tarv
