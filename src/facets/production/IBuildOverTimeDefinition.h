#pragma once
// The definition part of a structure that is built where it stands: the
// seconds its construction takes and the effect shown while it is built.

#include "archive/ArchiveFields.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

namespace Tarv {

class IBuildOverTimeDefinition : public ArchivedRecord<IBuildOverTimeDefinition> {
public:
    virtual ~IBuildOverTimeDefinition() = default;

    float baseBuildTime = 0.0f;
    ParticleSimulationDefinitionRef buildEffectName;

private:
    friend ArchivedRecord<IBuildOverTimeDefinition>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"baseBuildTime", baseBuildTime);
        fields(u"buildEffectName", buildEffectName);
    }
};

} // namespace Tarv
