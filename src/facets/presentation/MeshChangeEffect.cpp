/*
 * Starts a one-shot effect attached at the entity's local origin, pointing along the third row of
 * the given orientation in absolute space.
 */
#include "facets/presentation/MeshChangeEffect.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "particles/effects/AttachedEffect.h"

namespace Tarv {

void StartMeshChangeEffect(Entity& entity, const Matrix3& orientation, const ParticleSimulationDefinitionRef& effect)
{
    // The galaxy must be tested before it is asked about removal; an entity about to leave it gets
    // no new effect.
    if (effect.name.View().empty() || !entity.galaxy || entity.galaxy->IsEntityPendingRemoval(&entity))
        return;
    AttachedEffectSpawn spawn;
    InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, Vector3{}),
                             AttachedEffect::kOneShot, const_cast<ParticleSimulationDefinitionRef*>(&effect), &entity,
                             GalaxyOrientation::ConstructFromDirection(GalaxyOrientation::kAbsoluteSpace,
                                                                       orientation.Row(2)),
                             u"");
    AttachedEffect::CreateBuffEffect(0.0f, nullptr, spawn);
}

} // namespace Tarv
