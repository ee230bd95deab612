#pragma once
// What a sync check found: the tick on which two peers' checksums first
// differed, and the two players whose reports differed. It travels in the
// sync-error command and heads the dump every peer writes then.

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

class SyncErrorInfo final : public ArchivedRecord<SyncErrorInfo> {
public:
    bool isDetected = false;
    // The player whose checksum was recorded first for the slot, and the
    // one whose checksum differed.
    int32_t playerIndexA = -1;
    int32_t playerIndexB = -1;
    int32_t tick = -1;

private:
    friend ArchivedRecord<SyncErrorInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"isDetected", isDetected);
        fields(u"playerIndexA", playerIndexA);
        fields(u"playerIndexB", playerIndexB);
        fields(u"tick", tick);
    }
};

} // namespace Tarv
