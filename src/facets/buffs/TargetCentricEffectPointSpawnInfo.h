#pragma once
// Where a weapon-like buff effect that starts at its target begins: at a
// distance between two radii from the target, in any direction or within
// an angle of the up axis of the target's orbit body.

#include "archive/AngleInDegrees.h"
#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"

namespace Tarv {

class TargetCentricEffectPointSpawnInfo final : public ArchivedRecord<TargetCentricEffectPointSpawnInfo> {
public:
    EffectPointSpawnType spawnType = EffectPointSpawnType::Invalid;
    float minRadius = 0.0f;
    float maxRadius = 0.0f;
    AngleInDegrees angleVariance;

private:
    friend ArchivedRecord<TargetCentricEffectPointSpawnInfo>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"spawnType", spawnType);
        if (spawnType != EffectPointSpawnType::CompletelyRandom && spawnType != EffectPointSpawnType::RandomFromUp)
            return;
        fields(u"minRadius", minRadius);
        fields(u"maxRadius", maxRadius);
        if (spawnType == EffectPointSpawnType::RandomFromUp)
            fields(u"angleVariance", angleVariance);
    }
};
// Read and Write are made in TargetCentricEffectPointSpawnInfo.cpp, not in every source that includes this.
TARV_ARCHIVED_RECORD_MADE_ELSEWHERE(TargetCentricEffectPointSpawnInfo)

} // namespace Tarv
