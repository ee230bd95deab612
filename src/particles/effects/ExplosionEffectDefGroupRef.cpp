/*
 * Caches a name lookup in the explosion data and repeats it only when the data's generation number
 * has changed.
 */
#include "particles/effects/ExplosionEffectDefGroupRef.h"

#include "foundation/ErrorReport.h"
#include "particles/effects/ExplosionData.h"

namespace Tarv {

ExplosionEffectDefGroup* ExplosionEffectDefGroupRef::Resolve()
{
    ExplosionData& data = GetExplosionData();
    if (generation == data.generation)
        return group;
    group = data.FindGroup(name.View());
    if (!group) {
        ReportError(u"ExplosionEffectGroup '%s' not found.", name);
        return nullptr;
    }
    // Stored only on success, so a failed lookup is tried and reported again at the next call.
    generation = data.generation;
    return group;
}

} // namespace Tarv
