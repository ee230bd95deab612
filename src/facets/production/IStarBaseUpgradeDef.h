#pragma once
// The definition part of a star-base upgrade line: its stages, at most ten.
// Stage 0 is where a new upgrade stands; stage k is reached by the k-th
// upgrade step.

#include "archive/ArchiveFields.h"
#include "facets/production/StarBaseUpgradeStageDef.h"
#include "foundation/containers/FixedVector.h"

#include <cstdint>

namespace Tarv {

class IStarBaseUpgradeDef : public ArchivedRecord<IStarBaseUpgradeDef> {
public:
    static constexpr int32_t kMaxStages = 10;

    virtual ~IStarBaseUpgradeDef() = default;

    FixedVector<StarBaseUpgradeStageDef, kMaxStages> stages;

private:
    friend ArchivedRecord<IStarBaseUpgradeDef>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"stageCount", u"stage", stages);
    }
};

} // namespace Tarv
