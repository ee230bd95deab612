#pragma once
// What a star base or planet module lets go of as it breaks up at the end
// of its death explosion (or at once, when it dies without one): nothing
// it showed may outlive it.

#include "facets/buffs/IBuffContainer.h"
#include "facets/combat/IDamage.h"
#include "facets/presentation/FlairEffects.h"
#include "facets/production/IBuildOverTime.h"

namespace Tarv {

// The damage effects, the flair, the buffs' effects and the build effect
// stop.
inline void StopStructureEffects(IDamage& damage, FlairEffectsBase& flair, IBuffContainer& buffs,
                                 IBuildOverTime& build)
{
    damage.StopPersistentDamageEffects(true);
    flair.Stop();
    buffs.StopBuffEffects();
    build.StopBuildEffect();
}

} // namespace Tarv
