#pragma once
// A player's research labs for one research field: how many lab modules of
// the field's kinds it has finished, and counting those still being built,
// and the highest research tier each count reaches (-1 for none). Research
// subjects ask it whether their tier's labs exist.

#include "archive/ArchiveFields.h"

#include <cstdint>

namespace Tarv {

class ResearchFieldInfo final : public ArchivedRecord<ResearchFieldInfo> {
public:
    int32_t builtModuleCount = 0;
    int32_t builtAndQueuedModuleCount = 0;
    int32_t currentTier = -1;
    int32_t futureTier = -1;

private:
    friend ArchivedRecord<ResearchFieldInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"builtModuleCount", builtModuleCount);
        fields(u"builtAndQueuedModuleCount", builtAndQueuedModuleCount);
        fields(u"currentTier", currentTier);
        fields(u"futureTier", futureTier);
    }
};

} // namespace Tarv
