/*
 * Turns a structure by writing straight into the orientation of its spatial facet, and does
 * nothing for an owner without one. The two facing methods work out a direction and pass it to
 * TurnToward, which takes one limited step and runs the rotate sound; the constant spin goes its
 * own way without sound. The callers have to call again each step, since no target is stored.
 */
#include "facets/movement/IAutoRotate.h"

#include "entity/model/DefinitionEnums.h"
#include "entity/model/Entity.h"
#include "facets/movement/IAutoRotateDef.h"
#include "facets/movement/ISpatial.h"
#include "facets/movement/SpatialQueries.h"
#include "facets/planets/IPlanetModule.h"
#include "foundation/math/Matrix3.h"
#include "foundation/math/Quaternion.h"
#include "foundation/space/GalaxyPositionOffset.h"
#include "media/sound/SoundDataPool.h"
#include "media/sound/SoundSystem.h"
#include "particles/effects/EffectSounds.h"

namespace Tarv {

IAutoRotate::IAutoRotate(Entity& owner, const IAutoRotateDef& definition) : owner_(owner), definition_(definition)
{
    // Without a name the data stays unset, which TurnToward takes as a silent turn.
    if (!definition_.rotateSoundName.View().empty())
        sound_.data = GetSoundDataPool().FindSound(definition_.rotateSoundName.View(), true);
}

IAutoRotate::~IAutoRotate()
{
    // The sound member ends with this object, so a voice it still holds is released to fade first.
    if (sound_.HoldsVoice())
        GetSoundSystem().FadeOutDetached(sound_);
}

void IAutoRotate::TurnToward(Vector3 direction, float dt, float speed, const Vector3& up)
{
    // A shield generator turns its back to what it shields against.
    const IPlanetModule* module = owner_.GetIPlanetModule();
    if (module && module->GetPlanetModuleType() == PlanetModuleRoleType::SHIELDGENERATOR)
        direction = direction * -1.0f;
    ISpatialModification* spatial = owner_.GetISpatialModification();
    if (!spatial)
        return;
    Matrix3& orientation = spatial->GetModifiableBasis().orientation;
    const Matrix3 target = MakeBasisFromForwardUp(direction, up);
    // The step is capped by angle: 0.1 seconds at 0.5 radians per second turns at most 0.05
    // radians.
    const bool reached = RotateBasisTowards(target, orientation, dt * speed);
    // Rounding adds up over many small turns and would slowly skew or scale the axes.
    OrthonormalizeBasis(orientation);
    if (reached) {
        if (sound_.HoldsVoice())
            GetSoundSystem().FadeOutDetached(sound_);
    } else if (sound_.data) {
        // Repeated on each unfinished step, so the sound stays at the owner.
        UpdateEffectSoundAtEntity(owner_, sound_, GalaxyPositionOffset());
    }
}

void IAutoRotate::RotateTowardsPosition(float dt, const GalaxyPosition& position, float speed)
{
    ISpatialModification* spatial = owner_.GetISpatialModification();
    if (!spatial)
        return;
    // The structure's present up axis serves as the reference for the new facing.
    const Vector3 up = spatial->GetModifiableBasis().orientation.Row(1);
    TurnToward(GetEntityOffsetToPosition(owner_, position), dt, speed, up);
}

void IAutoRotate::RotateRelativeToOrbitBody(const Entity& body, float dt)
{
    ISpatialModification* spatial = owner_.GetISpatialModification();
    if (!spatial || definition_.rotateFacingType == RotateFacingType::None)
        return;
    Vector3 direction;
    if (definition_.rotateFacingType == RotateFacingType::TowardsOrbitBody)
        direction = GetEntityOffset(owner_, body);
    else if (definition_.rotateFacingType == RotateFacingType::AwayFromOrbitBody)
        direction = GetEntityOffset(body, owner_);
    TurnToward(direction, dt, definition_.angularSpeed.radians, spatial->GetModifiableBasis().orientation.Row(1));
}

void IAutoRotate::RotateConstantly(float dt, const Vector3& axis, float speed)
{
    ISpatialModification* spatial = owner_.GetISpatialModification();
    if (!spatial)
        return;
    Matrix3& orientation = spatial->GetModifiableBasis().orientation;
    Matrix3 spin;
    // There is no target to reach, so the whole angle is applied each time.
    MakeAxisAngleMatrix(spin, axis, dt * speed);
    MultiplyMatrix3InPlace(orientation, spin);
    OrthonormalizeBasis(orientation);
}

} // namespace Tarv
