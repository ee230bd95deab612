/*
 * Arms, runs down and stores a planet's ruin countdowns. Start arms one slot, Update burns down
 * the armed slots and tells the host about each one that runs out, and one field list serves
 * loading, saving and the checksum.
 */
#include "facets/planets/features/PlanetRuin.h"

#include "archive/CheckSumFields.h"
#include "facets/planets/features/PlanetFeatureHost.h"
#include "foundation/CheckSum.h"

namespace Tarv {

TARV_ARCHIVED_RECORD_MADE_HERE(PlanetRuin::ProgressInfo)

void PlanetRuin::Start(int32_t ruinType, float seconds)
{
    if (ruinType < 0 || ruinType >= kRuinTypeCount)
        return;
    progress[ruinType].isStarted = true;
    progress[ruinType].timeRemaining = seconds;
}

void PlanetRuin::Update(float dt)
{
    for (int32_t i = 0; i < kRuinTypeCount; ++i) {
        ProgressInfo& entry = progress[i];
        if (!entry.isStarted)
            continue;
        entry.timeRemaining -= dt;
        // The flag falls before the host hears of it, so a slot fires once. With 0.3 left and a dt
        // of 0.5 it reaches -0.2 and fires here.
        if (entry.timeRemaining <= 0.0f) {
            entry.isStarted = false;
            currRuinType = i;
            host_.BecomeRuined(i);
        }
    }
}

template <class Fields>
void PlanetRuin::ArchiveFields(Fields& fields)
{
    if constexpr (Fields::kReading) {
        fields.IntOrInvalid(u"currRuinType", currRuinType);
        if (currRuinType < -1 || currRuinType >= kRuinTypeCount)
            currRuinType = -1;
    } else {
        fields(u"currRuinType", currRuinType);
    }
    fields(u"numProgressInfo", u"progressInfo", progress);
}

TARV_ARCHIVE_FIELDS_READ_WRITE_SUM(PlanetRuin)

} // namespace Tarv
