#pragma once
// The flourish of a change between mesh choices: the "increased" effect
// for a step up the list, the "decreased" one for a step down, none for the
// first choice an entity takes. It plays attached to the entity, facing
// along the entity's forward axis, unless the entity is outside a galaxy
// or on its way out of one.

#include "facets/presentation/IChangeMeshDef.h"
#include "foundation/math/Matrix3.h"

#include <cstdint>

namespace Tarv {

class Entity;

// Starts the effect of the reference (nothing for an empty one).
void StartMeshChangeEffect(Entity& entity, const Matrix3& orientation, const ParticleSimulationDefinitionRef& effect);

// Which effect a change from previous to chosen plays; null for none.
template <int32_t N>
const ParticleSimulationDefinitionRef* GetMeshChangeEffect(const IChangeMeshDef<N>& definition, int32_t previous,
                                                           int32_t chosen)
{
    if (previous == -1 || previous == chosen)
        return nullptr;
    return chosen > previous ? &definition.meshNameIncreasedEffectName : &definition.meshNameDecreasedEffectName;
}

template <int32_t N>
void PlayMeshChangeEffect(Entity& entity, const Matrix3& orientation, const IChangeMeshDef<N>& definition,
                          int32_t previous, int32_t chosen)
{
    if (const ParticleSimulationDefinitionRef* effect = GetMeshChangeEffect(definition, previous, chosen))
        StartMeshChangeEffect(entity, orientation, *effect);
}

} // namespace Tarv
