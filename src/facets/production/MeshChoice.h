#pragma once
// Which of its definition's meshes an entity shows: the last entry whose
// condition it meets (its owner's research, its star-base upgrade levels,
// or none at all), or the first when none is met.

#include "facets/presentation/IChangeMeshDef.h"

#include <cstdint>

namespace Tarv {

class Entity;

// The entity's owning player exists and its research has the levels.
bool IsResearchMet(const Entity& entity, const ResearchPrerequisites& prerequisites);
// The entity is a star base whose upgrades reach the levels.
bool AreStarBaseLevelsMet(const Entity& entity, const StarBaseLevelRequirements& requirements);

template <int32_t N>
int32_t ChooseMeshNameIndex(const FixedVector<MeshNameInfo<N>, IChangeMeshDef<N>::kMaxMeshNameInfos>& infos,
                            const Entity& entity)
{
    int32_t chosen = 0;
    for (int32_t i = 0; i < infos.Count(); ++i) {
        const MeshNameInfo<N>& info = infos[i];
        bool met = false;
        switch (info.criteriaType) {
        case MeshCriteriaType::Research:
            met = IsResearchMet(entity, info.prerequisites);
            break;
        case MeshCriteriaType::StarBaseUpgradeLevel:
            met = AreStarBaseLevelsMet(entity, info.levelRequirements);
            break;
        case MeshCriteriaType::None:
            met = true;
            break;
        default:
            break;
        }
        if (met)
            chosen = i;
    }
    return chosen;
}

} // namespace Tarv
