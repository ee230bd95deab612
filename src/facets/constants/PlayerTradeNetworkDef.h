#pragma once
// The tuning of every player's trade network: how much each jump of the
// longest route between a player's trade ports adds to their income. One
// instance, the "playerTradeNetworkDef" block of the gameplay constants,
// serves all players.

#include "archive/ArchiveFields.h"

namespace Tarv {

class PlayerTradeNetworkDef final : public ArchivedRecord<PlayerTradeNetworkDef> {
public:
    float incomeRateBonusPerLongestNodeDistanceNode = 0.0f;

private:
    friend ArchivedRecord<PlayerTradeNetworkDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"incomeRateBonusPerLongestNodeDistanceNode", incomeRateBonusPerLongestNodeDistanceNode);
    }
};
// Read and Write are made in PlayerTradeNetworkDef.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(PlayerTradeNetworkDef)

} // namespace Tarv
