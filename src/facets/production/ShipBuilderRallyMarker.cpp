/*
 * Attaches the rally-point effect to a target and plays the interface sound; the held effect is
 * what marks the marker as shown.
 */
#include "facets/production/ShipBuilderRallyMarker.h"

#include "entity/model/Entity.h"
#include "entity/model/EntityGalaxyCallback.h"
#include "facets/constants/GameplayConstants.h"
#include "media/sound/SoundSystem.h"
#include "foundation/space/GalaxyOrientation.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "particles/effects/AttachedEffect.h"

namespace Tarv {

void ShipBuilderRallyMarker::Show(Entity* target)
{
    // The null test comes first because the last one reads the target. While a marker is held the
    // call does nothing, so moving it to another target means removing it first.
    if (!target || IsShown() || (target->galaxy && target->galaxy->IsEntityPendingRemoval(target)))
        return;
    AttachedEffectSpawn spawn;
    const Vector3 offset = noOffset_ ? Vector3() : offset_;
    GalaxyOrientation orientation;
    orientation.space = GalaxyOrientation::kRelativeSpace;
    InitAttachedEffectParams(spawn, GalaxyPositionOffset(GalaxyPositionOffset::kLocalSpace, offset),
                             AttachedEffect::kKeptAlive, &GetGameplayConstants().effects.rallyPointEffect, target,
                             orientation, u"");
    effect_.Hold(AttachedEffect::CreateBuffEffect(0.0f, nullptr, spawn));
    GetSoundSystem().PlayEffect(kShowSound);
}

} // namespace Tarv
