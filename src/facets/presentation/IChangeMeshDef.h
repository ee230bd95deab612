#pragma once
// The definition part of an entity whose look follows its progress: up to
// twelve mesh choices, each a mesh with the condition under which it shows
// (research, star-base upgrade levels, or always), and the effects played
// when the entity steps up or down to another choice. The entity shows the
// last choice whose condition holds.
//
// N is the capacity of the per-mesh point lists of a choice, so the number
// of flair effects one entity can run: 10 for ships and modules, 25 for
// star bases. A choice stores its research only for the "Research"
// condition and its levels only for "StarBaseUpgradeLevel".

#include "archive/ArchiveFields.h"
#include "entity/model/DefinitionEnums.h"
#include "facets/ResearchPrerequisite.h"
#include "facets/StarBaseLevelRequirements.h"
#include "facets/presentation/FlairEffects.h"
#include "foundation/containers/FixedVector.h"
#include "foundation/text/FixedString.h"
#include "particles/simulation/ParticleSimulationDefinitionRef.h"

#include <cstdint>

namespace Tarv {

template <int32_t N>
class MeshNameInfo final : public ArchivedRecord<MeshNameInfo<N>> {
public:
    static constexpr int32_t kPointCapacity = N;

    MeshCriteriaType criteriaType = MeshCriteriaType::Invalid;
    FixedString<256> meshName;
    ResearchPrerequisites prerequisites;
    StarBaseLevelRequirements levelRequirements;
    // Found in the mesh the first time an entity of the definition takes
    // it; not part of the file.
    mutable FlairPointCache<N> flairPoints;

private:
    friend ArchivedRecord<MeshNameInfo<N>>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"meshName", meshName);
        fields(u"criteriaType", criteriaType);
        if (criteriaType == MeshCriteriaType::Research)
            fields(u"prerequisites", prerequisites);
        if (criteriaType == MeshCriteriaType::StarBaseUpgradeLevel)
            fields(u"levelRequirements", levelRequirements);
    }
};

template <int32_t N>
class IChangeMeshDef : public ArchivedRecord<IChangeMeshDef<N>> {
public:
    static constexpr int32_t kMaxMeshNameInfos = 12;

    virtual ~IChangeMeshDef() = default;

    FixedVector<MeshNameInfo<N>, kMaxMeshNameInfos> meshNameInfos;
    ParticleSimulationDefinitionRef meshNameIncreasedEffectName;
    ParticleSimulationDefinitionRef meshNameDecreasedEffectName;

private:
    friend ArchivedRecord<IChangeMeshDef<N>>;
    template <class Fields>
    void ArchiveFields(Fields& fields)
    {
        fields(u"MeshNameInfoCount", u"MeshNameInfo", meshNameInfos);
        fields(u"meshNameIncreasedEffectName", meshNameIncreasedEffectName);
        fields(u"meshNameDecreasedEffectName", meshNameDecreasedEffectName);
    }
};

} // namespace Tarv
