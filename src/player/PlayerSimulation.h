#pragma once
// The player's simulation bookkeeping: what the network layer last
// reported of the peer that plays it. Not saved with the player.

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

// The client state a peer reports; carried by the command that reports it.
class PlayerClientInfo final : public ArchivedRecord<PlayerClientInfo> {
public:
    bool isLagging = false;
    bool isMigrating = false;
    float averageTickUpdateTime = 0.0f;
    float latency = 0.0f;
    int32_t lastKnownTick = -1;
    float userActionCount = 0.0f;

private:
    friend ArchivedRecord<PlayerClientInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"isLagging", isLagging);
        fields(u"isMigrating", isMigrating);
        fields(u"averageTickUpdateTime", averageTickUpdateTime);
        fields(u"latency", latency);
        fields(u"lastKnownTick", lastKnownTick);
        fields(u"userActionCount", userActionCount);
    }
};

class PlayerSimulation {
public:
    int32_t lastReportedTick = -1;
    int32_t ticksBehind = 0;
    float averageTickTime = 0.0f;
    bool isLagging = false;
    // The user actions the peer last reported.
    float userActionCount = 0.0f;
    PlayerClientInfo clientInfo;
};

} // namespace Tarv
